#include "monitor/ModemCommandMenu.h"

#include "monitor/MenuItems.h"

#include <QMenu>

namespace {

constexpr const char* Caption = "mnOrderToModemClick";
constexpr const char* Fixed = "btnModemStrCmdClick";
constexpr const char* Escape = "mnPPPClick";

void addGroup(QMenu* menu, const char* title, std::initializer_list<MenuItems::Item> entries) {
    MenuItems::addItems(menu->addMenu(QString::fromUtf8(title)), entries);
}

} // namespace

void buildModemCommandMenu(QMenu* menu) {
    // Captions show the full-width "＆": a plain ampersand would mark a hot key.
    addGroup(menu, "( &I) 초기화",
             {{"&0) ATZ", 3, Caption},
              {"&1) AT＆C1X3", 0, Fixed},
              {"&2) AT＆F      - 공장 출하 상태로", 1, Fixed},
              {"&3) AT$LDR=1 - PCS 모뎀 초기화", 8, Caption}});
    addGroup(menu, "(&H) 수화기",
             {{"&0) ATH0 - 전화 끊기", 4, Caption}, {"&1) ATH1 - 수화기 들기", 4, Caption}});
    // A group without entries: choosing it does nothing.
    menu->addAction(QStringLiteral("(&D) 전화 걸기"));
    addGroup(menu, "(&A) 전화 받기",
             {{"&0) ATA     - 바로 전화 받기", 3, Caption},
              {"&1) ATS0=1 - 링 한번", 6, Caption},
              {"&2) ATS0=2 - 링 두번", 6, Caption},
              {"&3) ATS0=3 - 링 세번", 6, Caption},
              {"&4) ATS0=4 - 링 네번", 6, Caption},
              {"&5) ATS0=5 - 링 다섯번", 6, Caption},
              {"&6) ATS0=6 - 링 여섯번", 6, Caption}});
    addGroup(menu, "(&N) 접속시 교섭",
             {{"&0) ATW0 - DTE 와 DCE 간의 속도로 결정", 4, Caption},
              {"&1) ATW1 - 교섭(Negotiation)  수행", 4, Caption},
              {"&2) ATW2 - 자국과 타국모뎀의 속도", 4, Caption}});
    addGroup(menu, "(&G) 연결중에...",
             {{"&0) +++   명령모드로 전환", 3, Escape}, {"&1) ATO 연결모드로 전환", 3, Caption}});
    menu->addSeparator();
    addGroup(
        menu, "(&M) 모뎀 관련",
        {{"&0) ATI     - 모뎀 정보", 3, Caption}, {"&1) AT＆V - 파라메터와 S 레지스터값 보기", 2, Fixed}});
    addGroup(menu, "(&S) 스피커 소리제어",
             {{"&0) ATM0 - 스피커 끄기", 4, Caption},
              {"&1) ATM1 - 전화를 걸때 만", 4, Caption},
              {"&2) ATM2 - 계속 켜기", 4, Caption},
              {"-"},
              {"&3) ATL0 - 스피커 소리를 작게", 4, Caption},
              {"&4) ATL1 - 스피커 소리를 중간으로", 4, Caption},
              {"&5) ATL2 - 스피커 소리를 가장 크게", 4, Caption}});
    addGroup(menu, "(&E) 에코 제어",
             {{"&0) ATE0 - 입력하는 명령어가 화면에 출력하지 않음", 4, Caption},
              {"&1) ATE1 - 입력하는 명령어를 화면에 출력", 4, Caption}});
    addGroup(menu, "(&R) 결과코드",
             {{"&0) ATQ0 - 결과 코드를 출력하지 않음", 4, Caption},
              {"&1) ATQ1 - 결과 코들 출력함", 4, Caption},
              {"&2) ATV0 - 모뎀이 숫자로 응답", 4, Caption},
              {"&3) ATV1 - 모뎀이 문자로 응답", 4, Caption}});
    addGroup(menu, "(&C) 결과 코드 제어",
             {{"&0) ATX0 - OK, CONNECT, RING, NO CARRIER, ERROR", 4, Caption},
              {"&1) ATX1 - 접속속도 추가(CONNECT 19200)", 4, Caption},
              {"&2) ATX2 - DIALTONE 추가", 4, Caption},
              {"&3) ATX3 - BUSY 추가", 4, Caption},
              {"&4) ATX4 - 모든 정보 출력", 4, Caption}});
    addGroup(menu, "(&L) 선로 선택",
             {{"&0) AT＆L0 - 일반 전화망", 3, Fixed}, {"&1) AT＆L1 - 전용선", 4, Fixed}});
}
