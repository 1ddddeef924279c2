/*
 * Lays out a two-level menu of modem commands from tables written in the code. Each table goes
 * through one helper, which creates the submenu, translates the captions and makes one entry per
 * command with the bytes to send. Nothing is sent or connected here: the entries only name the
 * panel member that serves them, and they do nothing until MenuTable::connectEntries has walked
 * the finished menu, submenus included.
 */
#include "monitor/ModemCommandMenu.h"

#include "monitor/MenuTable.h"
#include "monitor/monitor.h"

#include <QMenu>

namespace {

// An entry of the board: its caption (a translation source, "-" for a separator) and the bytes
// it sends, which a translated caption can never change.
struct ModemCommand {
    const char* caption;
    // Only a view: the tables point it at string literals, and MenuEntry takes its own copy, so
    // the temporary table may go once the group is built.
    QByteArrayView bytes = {};
};

// Appends one submenu to the menu, in call order. Its entries all share one handler, which tells
// them apart by their bytes; the tag of -1 therefore leaves data() unset, and tag() would read 0
// for each of them.
void addGroup(QMenu* menu, const char* title, std::initializer_list<ModemCommand> commands) {
    QMenu* group = menu->addMenu(MenuTable::translated(title));
    for (const ModemCommand& command : commands) {
        // The test is on the untranslated caption, so a translation cannot turn a command into a
        // separator or the reverse.
        if (qstrcmp(command.caption, "-") == 0)
            group->addSeparator();
        else
            MenuTable::addEntry(group, MenuTable::translated(command.caption),
                                &TfrmMonitor::mnOrderToModemClick, -1, command.bytes);
    }
}

} // namespace

// Expects an empty menu, since a second call would append every group again. The letter after the
// ampersand in a group title is its hot key; the letters differ from group to group, and a new
// group or a translation should keep them so.
void buildModemCommandMenu(QMenu* menu) {
    // Captions show the full-width "＆": a plain ampersand would mark a hot key.
    addGroup(menu, QT_TRANSLATE_NOOP("TfrmMonitor", "( &I) 초기화"),
             {{QT_TRANSLATE_NOOP("TfrmMonitor", "&0) ATZ"), "ATZ\r\n"},
              {QT_TRANSLATE_NOOP("TfrmMonitor", "&1) AT＆C1X3"), "AT&C1X3\r\n"},
              {QT_TRANSLATE_NOOP("TfrmMonitor", "&2) AT＆F      - 공장 출하 상태로"), "AT&F\r\n"},
              {QT_TRANSLATE_NOOP("TfrmMonitor", "&3) AT$LDR=1 - PCS 모뎀 초기화"), "AT$LDR=1\r\n"}});
    addGroup(menu, QT_TRANSLATE_NOOP("TfrmMonitor", "(&H) 수화기"),
             {{QT_TRANSLATE_NOOP("TfrmMonitor", "&0) ATH0 - 전화 끊기"), "ATH0\r\n"},
              {QT_TRANSLATE_NOOP("TfrmMonitor", "&1) ATH1 - 수화기 들기"), "ATH1\r\n"}});
    // A group without entries: choosing it does nothing.
    menu->addAction(MenuTable::translated(QT_TRANSLATE_NOOP("TfrmMonitor", "(&D) 전화 걸기")));
    // The digit after S0= is the number of rings before the modem answers, while the hot key is
    // just the position in the list. Choosing the entry with hot key 3 sends ATS0=3 with CR LF, 8
    // bytes in all.
    addGroup(menu, QT_TRANSLATE_NOOP("TfrmMonitor", "(&A) 전화 받기"),
             {{QT_TRANSLATE_NOOP("TfrmMonitor", "&0) ATA     - 바로 전화 받기"), "ATA\r\n"},
              {QT_TRANSLATE_NOOP("TfrmMonitor", "&1) ATS0=1 - 링 한번"), "ATS0=1\r\n"},
              {QT_TRANSLATE_NOOP("TfrmMonitor", "&2) ATS0=2 - 링 두번"), "ATS0=2\r\n"},
              {QT_TRANSLATE_NOOP("TfrmMonitor", "&3) ATS0=3 - 링 세번"), "ATS0=3\r\n"},
              {QT_TRANSLATE_NOOP("TfrmMonitor", "&4) ATS0=4 - 링 네번"), "ATS0=4\r\n"},
              {QT_TRANSLATE_NOOP("TfrmMonitor", "&5) ATS0=5 - 링 다섯번"), "ATS0=5\r\n"},
              {QT_TRANSLATE_NOOP("TfrmMonitor", "&6) ATS0=6 - 링 여섯번"), "ATS0=6\r\n"}});
    addGroup(menu, QT_TRANSLATE_NOOP("TfrmMonitor", "(&N) 접속시 교섭"),
             {{QT_TRANSLATE_NOOP("TfrmMonitor", "&0) ATW0 - DTE 와 DCE 간의 속도로 결정"), "ATW0\r\n"},
              {QT_TRANSLATE_NOOP("TfrmMonitor", "&1) ATW1 - 교섭(Negotiation)  수행"), "ATW1\r\n"},
              {QT_TRANSLATE_NOOP("TfrmMonitor", "&2) ATW2 - 자국과 타국모뎀의 속도"), "ATW2\r\n"}});
    // The escape to command mode goes alone, without a line end.
    addGroup(menu, QT_TRANSLATE_NOOP("TfrmMonitor", "(&G) 연결중에..."),
             {{QT_TRANSLATE_NOOP("TfrmMonitor", "&0) +++   명령모드로 전환"), "+++"},
              {QT_TRANSLATE_NOOP("TfrmMonitor", "&1) ATO 연결모드로 전환"), "ATO\r\n"}});
    // Divides the board itself, unlike the "-" row in the speaker group below, which draws a line
    // inside that submenu.
    menu->addSeparator();
    addGroup(menu, QT_TRANSLATE_NOOP("TfrmMonitor", "(&M) 모뎀 관련"),
             {{QT_TRANSLATE_NOOP("TfrmMonitor", "&0) ATI     - 모뎀 정보"), "ATI\r\n"},
              {QT_TRANSLATE_NOOP("TfrmMonitor", "&1) AT＆V - 파라메터와 S 레지스터값 보기"), "AT&V\r\n"}});
    addGroup(menu, QT_TRANSLATE_NOOP("TfrmMonitor", "(&S) 스피커 소리제어"),
             {{QT_TRANSLATE_NOOP("TfrmMonitor", "&0) ATM0 - 스피커 끄기"), "ATM0\r\n"},
              {QT_TRANSLATE_NOOP("TfrmMonitor", "&1) ATM1 - 전화를 걸때 만"), "ATM1\r\n"},
              {QT_TRANSLATE_NOOP("TfrmMonitor", "&2) ATM2 - 계속 켜기"), "ATM2\r\n"},
              {"-"},
              {QT_TRANSLATE_NOOP("TfrmMonitor", "&3) ATL0 - 스피커 소리를 작게"), "ATL0\r\n"},
              {QT_TRANSLATE_NOOP("TfrmMonitor", "&4) ATL1 - 스피커 소리를 중간으로"), "ATL1\r\n"},
              {QT_TRANSLATE_NOOP("TfrmMonitor", "&5) ATL2 - 스피커 소리를 가장 크게"), "ATL2\r\n"}});
    addGroup(
        menu, QT_TRANSLATE_NOOP("TfrmMonitor", "(&E) 에코 제어"),
        {{QT_TRANSLATE_NOOP("TfrmMonitor", "&0) ATE0 - 입력하는 명령어가 화면에 출력하지 않음"), "ATE0\r\n"},
         {QT_TRANSLATE_NOOP("TfrmMonitor", "&1) ATE1 - 입력하는 명령어를 화면에 출력"), "ATE1\r\n"}});
    addGroup(menu, QT_TRANSLATE_NOOP("TfrmMonitor", "(&R) 결과코드"),
             {{QT_TRANSLATE_NOOP("TfrmMonitor", "&0) ATQ0 - 결과 코드를 출력하지 않음"), "ATQ0\r\n"},
              {QT_TRANSLATE_NOOP("TfrmMonitor", "&1) ATQ1 - 결과 코들 출력함"), "ATQ1\r\n"},
              {QT_TRANSLATE_NOOP("TfrmMonitor", "&2) ATV0 - 모뎀이 숫자로 응답"), "ATV0\r\n"},
              {QT_TRANSLATE_NOOP("TfrmMonitor", "&3) ATV1 - 모뎀이 문자로 응답"), "ATV1\r\n"}});
    addGroup(
        menu, QT_TRANSLATE_NOOP("TfrmMonitor", "(&C) 결과 코드 제어"),
        {{QT_TRANSLATE_NOOP("TfrmMonitor", "&0) ATX0 - OK, CONNECT, RING, NO CARRIER, ERROR"), "ATX0\r\n"},
         {QT_TRANSLATE_NOOP("TfrmMonitor", "&1) ATX1 - 접속속도 추가(CONNECT 19200)"), "ATX1\r\n"},
         {QT_TRANSLATE_NOOP("TfrmMonitor", "&2) ATX2 - DIALTONE 추가"), "ATX2\r\n"},
         {QT_TRANSLATE_NOOP("TfrmMonitor", "&3) ATX3 - BUSY 추가"), "ATX3\r\n"},
         {QT_TRANSLATE_NOOP("TfrmMonitor", "&4) ATX4 - 모든 정보 출력"), "ATX4\r\n"}});
    // The caption and the bytes differ on purpose: the caption has the full-width sign, the bytes
    // the ASCII ampersand that the modem understands.
    addGroup(menu, QT_TRANSLATE_NOOP("TfrmMonitor", "(&L) 선로 선택"),
             {{QT_TRANSLATE_NOOP("TfrmMonitor", "&0) AT＆L0 - 일반 전화망"), "AT&L0\r\n"},
              {QT_TRANSLATE_NOOP("TfrmMonitor", "&1) AT＆L1 - 전용선"), "AT&L1\r\n"}});
}
