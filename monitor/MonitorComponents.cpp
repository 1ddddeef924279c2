/*
 * Creates the panel's menus, timer, image list and colour sets in one constructor, then fills
 * them. The menus are made empty in the initializer list, so the builder functions called from the
 * body can rely on every menu pointer being set. Each builder writes its entries as table rows
 * that pair a caption with a panel member and a tag, the value the member reads back when the
 * entry is chosen. Connecting the entries and starting the timer are left to the code that uses
 * these parts.
 */
#include "monitor/MonitorComponents.h"

#include "controls/ImageList.h"
#include "controls/ksGradiClrs.h"
#include "forms/FormImages.h"
#include "monitor/MenuTable.h"
#include "monitor/ModemCommandMenu.h"
#include "monitor/monitor.h"

#include <QActionGroup>
#include <QMenu>
#include <QTimer>

namespace {

// The panel as parent both deletes the menu and makes it findable: MonitorLayout looks for direct
// children by object name, so the name here must match the one in the form's "popupMenu" property.
QMenu* newMenu(QWidget* panel, const char* name) {
    auto* menu = new QMenu(panel);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// The rates the form lists, then those of USB adapters. Each entry's tag is its rate.
constexpr qint32 baudRates[] = {150,     300,     600,     1200,    2400,   4800,   9600,
                                19200,   38400,   57600,   115200,  230400, 460800, 921600,
                                1000000, 1500000, 2000000, 3000000, 4000000};

// The auto-send interval at start.
constexpr int startIntervalMs = 1000;

// Fills the menus for speed, data bits, parity, stop bits and flow control. In each, one handler
// serves all the fixed choices and the tag carries the value: choosing "7 Bit" calls
// mnDataBitClick with an entry whose tag() is 7.
void buildPortSettingMenus(MonitorComponents& parts) {
    for (const qint32 rate : baudRates)
        MenuTable::addEntry(parts.popBaudRate, QString::number(rate), &TfrmMonitor::mnBaudClick, rate);
    // The entry for another speed has its own handler and no tag, because its rate is not known
    // when the menu is built.
    MenuTable::addRows(parts.popBaudRate, {{"-"},
                                           {QT_TRANSLATE_NOOP("TfrmMonitor", "다른 속도..."),
                                            &TfrmMonitor::mnAnyBaudClick, -1, "mnAnyBaud"}});
    MenuTable::addRows(parts.popDataBits,
                       {{QT_TRANSLATE_NOOP("TfrmMonitor", "5 Bit"), &TfrmMonitor::mnDataBitClick, 5},
                        {QT_TRANSLATE_NOOP("TfrmMonitor", "6 Bit"), &TfrmMonitor::mnDataBitClick, 6},
                        {QT_TRANSLATE_NOOP("TfrmMonitor", "7 Bit"), &TfrmMonitor::mnDataBitClick, 7},
                        {QT_TRANSLATE_NOOP("TfrmMonitor", "8 Bit"), &TfrmMonitor::mnDataBitClick, 8}});
    MenuTable::addRows(parts.popParity,
                       {{QT_TRANSLATE_NOOP("TfrmMonitor", "None"), &TfrmMonitor::mnParityClick, 0},
                        {QT_TRANSLATE_NOOP("TfrmMonitor", "Odd"), &TfrmMonitor::mnParityClick, 1},
                        {QT_TRANSLATE_NOOP("TfrmMonitor", "Even"), &TfrmMonitor::mnParityClick, 2},
                        {QT_TRANSLATE_NOOP("TfrmMonitor", "Mark"), &TfrmMonitor::mnParityClick, 3},
                        {QT_TRANSLATE_NOOP("TfrmMonitor", "Space"), &TfrmMonitor::mnParityClick, 4}});
    // A tag is a whole number, so 1.5 stop bits is given as 5; code that reads this tag must not
    // take it for a count.
    MenuTable::addRows(parts.popStopBits,
                       {{QT_TRANSLATE_NOOP("TfrmMonitor", "1 Stop bit"), &TfrmMonitor::mnStopBitClick, 1},
                        {QT_TRANSLATE_NOOP("TfrmMonitor", "2 Stop bit"), &TfrmMonitor::mnStopBitClick, 2},
                        {QT_TRANSLATE_NOOP("TfrmMonitor", "1.5 Stop bit"), &TfrmMonitor::mnStopBitClick, 5}});
    MenuTable::addRows(parts.popFlowCtrl,
                       {{QT_TRANSLATE_NOOP("TfrmMonitor", "None"), &TfrmMonitor::OnFlowCtrlClick, 0},
                        {QT_TRANSLATE_NOOP("TfrmMonitor", "XON/XOFF"), &TfrmMonitor::OnFlowCtrlClick, 1},
                        {QT_TRANSLATE_NOOP("TfrmMonitor", "RTS/CTS"), &TfrmMonitor::OnFlowCtrlClick, 2},
                        {QT_TRANSLATE_NOOP("TfrmMonitor", "DSR/DTR"), &TfrmMonitor::OnFlowCtrlClick, 3}});
}

// The tags are intervals in milliseconds, so "0.1초" carries 100 and "60초" carries 60000. One row
// must have the tag startIntervalMs: it becomes parts.mn1sec, which stays null without such a row
// and is used right after the loop.
void buildAutoSendMenu(MonitorComponents& parts) {
    constexpr MenuHandler interval = &TfrmMonitor::popAutoSendClick;
    const QList<MenuEntry*> intervals = MenuTable::addRows(
        parts.popAutoSend, {{QT_TRANSLATE_NOOP("TfrmMonitor", "0.1초"), interval, 100, "N14"},
                            {QT_TRANSLATE_NOOP("TfrmMonitor", "0.2초"), interval, 200, "N021"},
                            {QT_TRANSLATE_NOOP("TfrmMonitor", "0.5초"), interval, 500, "N051"},
                            {QT_TRANSLATE_NOOP("TfrmMonitor", "1초"), interval, 1000, "mn1sec"},
                            {QT_TRANSLATE_NOOP("TfrmMonitor", "2초"), interval, 2000, "MenuItem1"},
                            {QT_TRANSLATE_NOOP("TfrmMonitor", "5초"), interval, 5000, "N51"},
                            {QT_TRANSLATE_NOOP("TfrmMonitor", "10초"), interval, 10000, "N101"},
                            {QT_TRANSLATE_NOOP("TfrmMonitor", "20초"), interval, 20000, "N201"},
                            {QT_TRANSLATE_NOOP("TfrmMonitor", "30초"), interval, 30000, "N301"},
                            {QT_TRANSLATE_NOOP("TfrmMonitor", "60초"), interval, 60000, "N601"}});
    // Exactly one interval is checked at any time.
    auto* group = new QActionGroup(parts.popAutoSend);
    // QActionGroup is exclusive by default, so checking one entry clears the one before. The
    // entries must be checkable for the mark to show and for a choice to move it.
    for (MenuEntry* entry : intervals) {
        entry->setCheckable(true);
        group->addAction(entry);
        if (entry->tag() == startIntervalMs)
            parts.mn1sec = entry;
    }
    // Done once all entries are in the group. The timer's first interval comes from the same
    // constant, so the mark and the timer agree at start.
    parts.mn1sec->setChecked(true);
}

// Two kinds of entry share this menu. The escapes carry their text in bytes and all have tag 0, so
// choosing the four-digit year hands on ":Y". The test strings carry no bytes and are told apart
// by tags 0 to 3. A null handler makes connectEntries pass over the entry.
void buildSpecialCharMenu(QMenu* menu) {
    constexpr MenuHandler escape = &TfrmMonitor::mnInsertDateClick;
    constexpr MenuHandler testString = &TfrmMonitor::mnInsertTestStrClick;
    // "Enter 키" and the two Hex Code entries are reminders only: they insert nothing.
    MenuTable::addRows(
        menu, {{QT_TRANSLATE_NOOP("TfrmMonitor", ":Y  4자리 年"), escape, 0, "Y41", ":Y"},
               {QT_TRANSLATE_NOOP("TfrmMonitor", ":y  2자리 年"), escape, 0, "y21", ":y"},
               {QT_TRANSLATE_NOOP("TfrmMonitor", ":M  2자리 月"), escape, 0, "M21", ":M"},
               {QT_TRANSLATE_NOOP("TfrmMonitor", ":D  2자리 日"), escape, 0, "D21", ":D"},
               {QT_TRANSLATE_NOOP("TfrmMonitor", ":H  2자리 時"), escape, 0, "H21", ":H"},
               {QT_TRANSLATE_NOOP("TfrmMonitor", ":N  2자리 分"), escape, 0, "N21", ":N"},
               {QT_TRANSLATE_NOOP("TfrmMonitor", ":S  2자리 秒"), escape, 0, "S21", ":S"},
               {QT_TRANSLATE_NOOP("TfrmMonitor", ":Z  1/100초"), escape, 0, "menZsec", ":Z"},
               {QT_TRANSLATE_NOOP("TfrmMonitor", ":c  2자리 카운터"), escape, 0, "menShortCount", ":c"},
               {QT_TRANSLATE_NOOP("TfrmMonitor", ":C  4자리 카운터"), escape, 0, "C41", ":C"},
               {QT_TRANSLATE_NOOP("TfrmMonitor", "Enter 키"), nullptr, 0, "Enter1"},
               {QT_TRANSLATE_NOOP("TfrmMonitor", "~ Hex Code 하나"), nullptr, 0, "HexCode1"},
               {QT_TRANSLATE_NOOP("TfrmMonitor", "{ } Hex Code 여러 개"), nullptr, 0, "HexCode2"},
               {"-", nullptr, 0, "N4"},
               {QT_TRANSLATE_NOOP("TfrmMonitor", "123..."), testString, 0, "N1231"},
               {QT_TRANSLATE_NOOP("TfrmMonitor", "ABC..."), testString, 1, "ABC2"},
               {QT_TRANSLATE_NOOP("TfrmMonitor", "abc..."), testString, 2, "abc1"},
               {QT_TRANSLATE_NOOP("TfrmMonitor", "$01 $02 $03..."), testString, 3, "N0102031"}});
}

// Pictures are added in index order, so their order in FormImages is the order in the list;
// buttons that pick a picture by number depend on it. Each is rendered at 16 by 16.
ImageList* newMenuImages(QWidget* panel) {
    auto* images = new ImageList(panel);
    images->setObjectName(QStringLiteral("ImgsMenu"));
    for (int index = 0; index < FormImages::MenuImageCount; ++index)
        images->add(FormImages::menuImage(index).pixmap(16, 16));
    return images;
}

// The object name is what a button's "colors" property refers to, so renaming a set means changing
// the form too.
TksGradiColors* newColours(QWidget* panel, const char* name) {
    auto* colours = new TksGradiColors(panel);
    colours->setObjectName(QString::fromLatin1(name));
    return colours;
}

} // namespace

// The order of the body matters little among the builders, but all of it needs the initializer
// list finished. mn1sec starts as null and gets its value in buildAutoSendMenu. popComNumber is
// the one menu no builder touches.
MonitorComponents::MonitorComponents(QWidget* panel)
    : popComNumber(newMenu(panel, "popComNumber"))
    , popBaudRate(newMenu(panel, "popBaudRate"))
    , popParity(newMenu(panel, "popParity"))
    , popDataBits(newMenu(panel, "popDataBits"))
    , popStopBits(newMenu(panel, "popStopBits"))
    , popFlowCtrl(newMenu(panel, "popFlowCtrl"))
    , popModemCmd(newMenu(panel, "popModemCmd"))
    , popSpecialChar(newMenu(panel, "popSpecialChar"))
    , popAutoSend(newMenu(panel, "popAutoSend"))
    , mn1sec(nullptr)
    , tmrAutoSend(new QTimer(panel))
    , dlgSave(panel)
    , ImgsMenu(newMenuImages(panel))
    , ksGradiColors2(newColours(panel, "ksGradiColors2"))
    , ksGradiColors3(newColours(panel, "ksGradiColors3")) {
    buildPortSettingMenus(*this);
    buildModemCommandMenu(popModemCmd);
    buildSpecialCharMenu(popSpecialChar);
    buildAutoSendMenu(*this);

    tmrAutoSend->setObjectName(QStringLiteral("tmrAutoSend"));
    // Sets the interval without starting the timer, so nothing is sent automatically until other
    // code starts it.
    tmrAutoSend->setInterval(startIntervalMs);

    // A light set: a nearly flat gradient from white to a very pale grey, with black outlines and
    // a dark grey mark. The text colour is not set here and keeps the class's own default.
    ksGradiColors2->setClrBegin(QColor(0xFF, 0xFF, 0xFF));
    ksGradiColors2->setClrEnd(QColor(0xF6, 0xF6, 0xF6));
    ksGradiColors2->setClrOutBright(QColor(0x00, 0x00, 0x00));
    ksGradiColors2->setClrOutShadow(QColor(0x00, 0x00, 0x00));
    ksGradiColors2->setClrOutBorder(QColor(0x00, 0x00, 0x00));
    ksGradiColors2->setClrMarkFace(QColor(0x45, 0x45, 0x45));

    // A dark set: grey running down to black, with light grey text to stay readable on it. Here it
    // is the mark colour that keeps its default.
    ksGradiColors3->setClrBegin(QColor(0x5A, 0x5A, 0x5A));
    ksGradiColors3->setClrEnd(QColor(0x00, 0x00, 0x00));
    ksGradiColors3->setClrOutBright(QColor(0x3D, 0x3D, 0x3D));
    ksGradiColors3->setClrOutShadow(QColor(0x3C, 0x3C, 0x3C));
    ksGradiColors3->setClrOutBorder(QColor(0x00, 0x00, 0x00));
    ksGradiColors3->setClrText(QColor(0xD2, 0xD2, 0xD2));
}
