/*
 * Tests the menu of modem commands that buildModemCommandMenu fills: the order of its groups, and
 * for each group the captions, bytes and handler of its entries. Groups are addressed by their
 * position in the top menu, so the order checked first is what the other tests rest on. A command
 * is a MenuEntry that carries its own bytes, which are compared apart from its caption. Separators
 * and the dial group are plain actions without bytes.
 */
#include "monitor/MenuTable.h"
#include "monitor/ModemCommandMenu.h"
#include "monitor/monitor.h"

#include <QAction>
#include <QMenu>
#include <QTest>

class tst_ModemCommandMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void groupsInOrder();
    void entries_data();
    void entries();
    void groupWithoutEntriesDoesNothing();
};

void tst_ModemCommandMenu::groupsInOrder() {
    QMenu menu;
    buildModemCommandMenu(&menu);
    QStringList groups;
    // Separators are listed too, since they take up a position: the one after the sixth group
    // makes the modem group number 7 and not 6.
    for (const QAction* action : menu.actions())
        groups.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(groups, QStringList({"( &I) 초기화", "(&H) 수화기", "(&D) 전화 걸기", "(&A) 전화 받기",
                                  "(&N) 접속시 교섭", "(&G) 연결중에...", "-", "(&M) 모뎀 관련",
                                  "(&S) 스피커 소리제어", "(&E) 에코 제어", "(&R) 결과코드",
                                  "(&C) 결과 코드 제어", "(&L) 선로 선택"}));
}

// The bytes each entry sends are those the board sent when it still cut the commands out of
// its captions, taken on the wire from that build.
void tst_ModemCommandMenu::entries_data() {
    // The position in the top menu, as groupsInOrder lists it. Rows for 2 and 6 are absent,
    // because the dial group has no submenu and 6 is the separator.
    QTest::addColumn<int>("group");
    QTest::addColumn<QStringList>("captions");
    // One item for each caption at the same index, with an empty one where the caption is a
    // separator.
    QTest::addColumn<QList<QByteArray>>("bytes");
    // The captions show a full-width ampersand where the command has a plain one, because a plain
    // one in a menu text marks the shortcut letter. The bytes must hold the plain one, as in AT&F,
    // and none of the remarks after the command.
    QTest::newRow("init") << 0
                          << QStringList{"&0) ATZ", "&1) AT＆C1X3", "&2) AT＆F      - 공장 출하 상태로",
                                         "&3) AT$LDR=1 - PCS 모뎀 초기화"}
                          << QList<QByteArray>{"ATZ\r\n", "AT&C1X3\r\n", "AT&F\r\n", "AT$LDR=1\r\n"};
    QTest::newRow("hook") << 1 << QStringList{"&0) ATH0 - 전화 끊기", "&1) ATH1 - 수화기 들기"}
                          << QList<QByteArray>{"ATH0\r\n", "ATH1\r\n"};
    QTest::newRow("answer") << 3 << QStringList{"&0) ATA     - 바로 전화 받기", "&1) ATS0=1 - 링 한번",
                                                "&2) ATS0=2 - 링 두번",         "&3) ATS0=3 - 링 세번",
                                                "&4) ATS0=4 - 링 네번",         "&5) ATS0=5 - 링 다섯번",
                                                "&6) ATS0=6 - 링 여섯번"}
                            << QList<QByteArray>{"ATA\r\n",    "ATS0=1\r\n", "ATS0=2\r\n", "ATS0=3\r\n",
                                                 "ATS0=4\r\n", "ATS0=5\r\n", "ATS0=6\r\n"};
    QTest::newRow("negotiation") << 4
                                 << QStringList{"&0) ATW0 - DTE 와 DCE 간의 속도로 결정",
                                                "&1) ATW1 - 교섭(Negotiation)  수행",
                                                "&2) ATW2 - 자국과 타국모뎀의 속도"}
                                 << QList<QByteArray>{"ATW0\r\n", "ATW1\r\n", "ATW2\r\n"};
    // The escape to command mode goes out as three bare plus signs with no line end, unlike every
    // other command here. Adding CR and LF to all entries alike would break it.
    QTest::newRow("connected") << 5 << QStringList{"&0) +++   명령모드로 전환", "&1) ATO 연결모드로 전환"}
                               << QList<QByteArray>{"+++", "ATO\r\n"};
    QTest::newRow("modem") << 7
                           << QStringList{"&0) ATI     - 모뎀 정보",
                                          "&1) AT＆V - 파라메터와 S 레지스터값 보기"}
                           << QList<QByteArray>{"ATI\r\n", "AT&V\r\n"};
    // The separator stands at index 3 in both lists, so the ATL commands sit one place further on
    // than the digits in their captions: &3 is at index 4.
    QTest::newRow("speaker") << 8
                             << QStringList{"&0) ATM0 - 스피커 끄기",
                                            "&1) ATM1 - 전화를 걸때 만",
                                            "&2) ATM2 - 계속 켜기",
                                            "-",
                                            "&3) ATL0 - 스피커 소리를 작게",
                                            "&4) ATL1 - 스피커 소리를 중간으로",
                                            "&5) ATL2 - 스피커 소리를 가장 크게"}
                             << QList<QByteArray>{"ATM0\r\n", "ATM1\r\n", "ATM2\r\n", "",
                                                  "ATL0\r\n", "ATL1\r\n", "ATL2\r\n"};
    QTest::newRow("echo") << 9
                          << QStringList{"&0) ATE0 - 입력하는 명령어가 화면에 출력하지 않음",
                                         "&1) ATE1 - 입력하는 명령어를 화면에 출력"}
                          << QList<QByteArray>{"ATE0\r\n", "ATE1\r\n"};
    QTest::newRow("result") << 10
                            << QStringList{"&0) ATQ0 - 결과 코드를 출력하지 않음",
                                           "&1) ATQ1 - 결과 코들 출력함", "&2) ATV0 - 모뎀이 숫자로 응답",
                                           "&3) ATV1 - 모뎀이 문자로 응답"}
                            << QList<QByteArray>{"ATQ0\r\n", "ATQ1\r\n", "ATV0\r\n", "ATV1\r\n"};
    // The commas and the bracketed speed belong to the caption alone; the bytes stay at ATX0 to
    // ATX4.
    QTest::newRow("result codes") << 11
                                  << QStringList{"&0) ATX0 - OK, CONNECT, RING, NO CARRIER, ERROR",
                                                 "&1) ATX1 - 접속속도 추가(CONNECT 19200)",
                                                 "&2) ATX2 - DIALTONE 추가", "&3) ATX3 - BUSY 추가",
                                                 "&4) ATX4 - 모든 정보 출력"}
                                  << QList<QByteArray>{"ATX0\r\n", "ATX1\r\n", "ATX2\r\n", "ATX3\r\n",
                                                       "ATX4\r\n"};
    QTest::newRow("line") << 12 << QStringList{"&0) AT＆L0 - 일반 전화망", "&1) AT＆L1 - 전용선"}
                          << QList<QByteArray>{"AT&L0\r\n", "AT&L1\r\n"};
}

void tst_ModemCommandMenu::entries() {
    QFETCH(int, group);
    QFETCH(QStringList, captions);
    QFETCH(QList<QByteArray>, bytes);
    QMenu menu;
    buildModemCommandMenu(&menu);
    // A position past the end would stop in at(), and a group that is no submenu gives null, which
    // the next check catches before it is used.
    const QMenu* submenu = menu.actions().at(group)->menu();
    QVERIFY(submenu);
    const QList<QAction*> entries = submenu->actions();
    // A failed comparison leaves the function, so the loop below can index captions safely with
    // the positions of the entries.
    QCOMPARE(entries.size(), captions.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QAction* action = entries[i];
        QCOMPARE(action->isSeparator() ? QStringLiteral("-") : action->text(), captions[i]);
        // The cast gives null for an action that is not a MenuEntry, and this is how a separator
        // is told from a command below.
        const auto* entry = qobject_cast<const MenuEntry*>(action);
        // A separator sends nothing; every command is served by the one handler that sends its bytes.
        QCOMPARE(entry != nullptr, !action->isSeparator());
        QCOMPARE(entry ? entry->bytes() : QByteArray(), bytes[i]);
        // Compared as a member function pointer, so an entry with the right bytes but another
        // handler fails as well.
        if (entry)
            QVERIFY(entry->handler() == &TfrmMonitor::mnOrderToModemClick);
    }
}

void tst_ModemCommandMenu::groupWithoutEntriesDoesNothing() {
    QMenu menu;
    buildModemCommandMenu(&menu);
    const QAction* dial = menu.actions().at(2);
    // With neither a submenu nor a MenuEntry behind it, choosing the group has no bytes to send
    // and no handler to call.
    QCOMPARE(dial->menu(), nullptr);
    QCOMPARE(qobject_cast<const MenuEntry*>(dial), nullptr);
}

// Menus are widgets and need a QApplication, so the main function without a GUI would not do here.
QTEST_MAIN(tst_ModemCommandMenu)
#include "tst_ModemCommandMenu.moc"
