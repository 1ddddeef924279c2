#include "monitor/MonitorComponents.h"

#include "controls/ImageList.h"
#include "controls/ksGradiClrs.h"
#include "forms/FormImages.h"
#include "monitor/MenuItems.h"
#include "monitor/ModemCommandMenu.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMenu>
#include <QTimer>

namespace {

QMenu* newMenu(QWidget* panel, const char* name) {
    auto* menu = new QMenu(panel);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

void buildPortSettingMenus(MonitorComponents& parts) {
    MenuItems::addItems(parts.popBaudRate, {{"150", -1, "mnBaudClick"},
                                            {"300", -1, "mnBaudClick"},
                                            {"600", -1, "mnBaudClick"},
                                            {"1200", -1, "mnBaudClick"},
                                            {"2400", -1, "mnBaudClick"},
                                            {"4800", -1, "mnBaudClick"},
                                            {"9600", -1, "mnBaudClick"},
                                            {"19200", -1, "mnBaudClick"},
                                            {"38400", -1, "mnBaudClick"},
                                            {"57600", -1, "mnBaudClick"},
                                            {"115200", -1, "mnBaudClick"},
                                            // The rates of USB adapters, then any rate at all.
                                            {"230400", -1, "mnBaudClick"},
                                            {"460800", -1, "mnBaudClick"},
                                            {"921600", -1, "mnBaudClick"},
                                            {"1000000", -1, "mnBaudClick"},
                                            {"1500000", -1, "mnBaudClick"},
                                            {"2000000", -1, "mnBaudClick"},
                                            {"3000000", -1, "mnBaudClick"},
                                            {"4000000", -1, "mnBaudClick"},
                                            {"-"}});
    MenuItems::addItem(parts.popBaudRate, {"", -1, "mnAnyBaudClick", "mnAnyBaud"})
        ->setText(QCoreApplication::translate("TfrmMonitor", "다른 속도..."));
    MenuItems::addItems(parts.popDataBits, {{"5 Bit", 5, "mnDataBitClick"},
                                            {"6 Bit", 6, "mnDataBitClick"},
                                            {"7 Bit", 7, "mnDataBitClick"},
                                            {"8 Bit", 8, "mnDataBitClick"}});
    MenuItems::addItems(parts.popParity, {{"None", 0, "mnParityClick"},
                                          {"Odd", 1, "mnParityClick"},
                                          {"Even", 2, "mnParityClick"},
                                          {"Mark", 3, "mnParityClick"},
                                          {"Space", 4, "mnParityClick"}});
    MenuItems::addItems(parts.popStopBits, {{"1 Stop bit", 1, "mnStopBitClick"},
                                            {"2 Stop bit", 2, "mnStopBitClick"},
                                            {"1.5 Stop bit", 5, "mnStopBitClick"}});
    MenuItems::addItems(parts.popFlowCtrl, {{"None", 0, "OnFlowCtrlClick"},
                                            {"XON/XOFF", 1, "OnFlowCtrlClick"},
                                            {"RTS/CTS", 2, "OnFlowCtrlClick"},
                                            {"DSR/DTR", 3, "OnFlowCtrlClick"}});
}

void buildAutoSendMenu(MonitorComponents& parts) {
    MenuItems::addItems(parts.popAutoSend, {{"0.1초", 100, "popAutoSendClick", "N14"},
                                            {"0.2초", 200, "popAutoSendClick", "N021"},
                                            {"0.5초", 500, "popAutoSendClick", "N051"},
                                            {"1초", 1000, "popAutoSendClick", "mn1sec"},
                                            {"2초", 2000, "popAutoSendClick", "MenuItem1"},
                                            {"5초", 5000, "popAutoSendClick", "N51"},
                                            {"10초", 10000, "popAutoSendClick", "N101"},
                                            {"20초", 20000, "popAutoSendClick", "N201"},
                                            {"30초", 30000, "popAutoSendClick", "N301"},
                                            {"60초", 60000, "popAutoSendClick", "N601"}});
    // Exactly one interval is checked at any time.
    auto* intervals = new QActionGroup(parts.popAutoSend);
    for (QAction* item : parts.popAutoSend->actions()) {
        item->setCheckable(true);
        intervals->addAction(item);
    }
    parts.mn1sec = parts.popAutoSend->findChild<QAction*>(QStringLiteral("mn1sec"));
    parts.mn1sec->setChecked(true);
}

void buildSpecialCharMenu(QMenu* menu) {
    constexpr const char* Escape = "mnInsertDateClick";
    constexpr const char* TestString = "mnInsertTestStrClick";
    // "Enter 키" and the two Hex Code entries are reminders only: they insert nothing.
    MenuItems::addItems(menu, {{":Y  4자리 年", 0, Escape, "Y41"},
                               {":y  2자리 年", 0, Escape, "y21"},
                               {":M  2자리 月", 0, Escape, "M21"},
                               {":D  2자리 日", 0, Escape, "D21"},
                               {":H  2자리 時", 0, Escape, "H21"},
                               {":N  2자리 分", 0, Escape, "N21"},
                               {":S  2자리 秒", 0, Escape, "S21"},
                               {":Z  1/100초", 0, Escape, "menZsec"},
                               {":c  2자리 카운터", 0, Escape, "menShortCount"},
                               {":C  4자리 카운터", 0, Escape, "C41"},
                               {"Enter 키", 0, "", "Enter1"},
                               {"~ Hex Code 하나", 0, "", "HexCode1"},
                               {"{ } Hex Code 여러 개", 0, "", "HexCode2"},
                               {"-", 0, "", "N4"},
                               {"123...", 0, TestString, "N1231"},
                               {"ABC...", 1, TestString, "ABC2"},
                               {"abc...", 2, TestString, "abc1"},
                               {"$01 $02 $03...", 3, TestString, "N0102031"}});
}

ImageList* newMenuImages(QWidget* panel) {
    auto* images = new ImageList(panel);
    images->setObjectName(QStringLiteral("ImgsMenu"));
    for (int index = 0; index < FormImages::MenuImageCount; ++index)
        images->add(FormImages::menuImage(index).pixmap(16, 16));
    return images;
}

TksGradiColors* newColours(QWidget* panel, const char* name) {
    auto* colours = new TksGradiColors(panel);
    colours->setObjectName(QString::fromLatin1(name));
    return colours;
}

} // namespace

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
    , dlgSave(new QFileDialog(panel))
    , ImgsMenu(newMenuImages(panel))
    , ksGradiColors2(newColours(panel, "ksGradiColors2"))
    , ksGradiColors3(newColours(panel, "ksGradiColors3")) {
    buildPortSettingMenus(*this);
    buildModemCommandMenu(popModemCmd);
    buildSpecialCharMenu(popSpecialChar);
    buildAutoSendMenu(*this);

    tmrAutoSend->setObjectName(QStringLiteral("tmrAutoSend"));
    tmrAutoSend->setInterval(1000);

    dlgSave->setObjectName(QStringLiteral("dlgSave"));
    dlgSave->setAcceptMode(QFileDialog::AcceptSave);
    dlgSave->setDefaultSuffix(QStringLiteral("txt"));

    ksGradiColors2->setClrBegin(QColor(0xFF, 0xFF, 0xFF));
    ksGradiColors2->setClrEnd(QColor(0xF6, 0xF6, 0xF6));
    ksGradiColors2->setClrOutBright(QColor(0x00, 0x00, 0x00));
    ksGradiColors2->setClrOutShadow(QColor(0x00, 0x00, 0x00));
    ksGradiColors2->setClrOutBorder(QColor(0x00, 0x00, 0x00));
    ksGradiColors2->setClrMarkFace(QColor(0x45, 0x45, 0x45));

    ksGradiColors3->setClrBegin(QColor(0x5A, 0x5A, 0x5A));
    ksGradiColors3->setClrEnd(QColor(0x00, 0x00, 0x00));
    ksGradiColors3->setClrOutBright(QColor(0x3D, 0x3D, 0x3D));
    ksGradiColors3->setClrOutShadow(QColor(0x3C, 0x3C, 0x3C));
    ksGradiColors3->setClrOutBorder(QColor(0x00, 0x00, 0x00));
    ksGradiColors3->setClrText(QColor(0xD2, 0xD2, 0xD2));
}
