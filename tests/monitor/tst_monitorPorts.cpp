#include "FarEnd.h"
#include "IdleTurn.h"
#include "IoTimeout.h"
#include "MonitorFixture.h"
#include "links/SerialLink.h"
#include "links/TcpLink.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QSerialPort>
#include <QTest>
#include <QWindow>
#include <array>
#include <climits>
#include <optional>

namespace {

// The menu lists the ports from COM1 upwards, so port 3 is at index 2. The number must lie between
// 1 and 30, as at() does not accept an index outside the list.
QAction* portEntry(const TfrmMonitor& panel, int number) {
    return panel.components().popComNumber->actions().at(number - 1);
}

// Relies on the closing entry being the last one in the port menu.
QAction* closePortEntry(const TfrmMonitor& panel) {
    return panel.components().popComNumber->actions().constLast();
}

// The port menu as it stands when it opens.
void aboutToShowPortMenu(const TfrmMonitor& panel) {
    // Sends the menu's own signal without showing it. Tests call this before they read the
    // entries' enabled state or tooltips.
    Q_EMIT panel.components().popComNumber->aboutToShow();
}

// Looks through the top level only, without entering submenus, and returns null if no caption is
// equal.
QAction* entryCaptioned(const QMenu* menu, const QString& caption) {
    for (QAction* entry : menu->actions()) {
        if (entry->text() == caption)
            return entry;
    }
    return nullptr;
}

} // namespace

class tst_monitorPorts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStartWritesTheDefaults();
    void choosingAPortMovesTheLinkAndTheDisabledEntries();
    void portThatCannotOpenIsForgottenQuietly_data();
    void portThatCannotOpenIsForgottenQuietly();
    void closePortForgetsThePort();
    void savedPortNumber_data();
    void savedPortNumber();
    void savedLineSettings_data();
    void savedLineSettings();
    void valueRefusedByAnOpenPortIsReported();
    void savedPortOpensOnTheSavedLine();
    void savedLineTheDriverRefusesIsReportedOnTheOpenPort();
    void menuChoiceThatCannotBeSavedIsReportedOnce();
    void menuEntrySetsItsValue_data();
    void anyRateIsAskedForAndSet();
    void anyRateDialogCancelledChangesNothing();
    void menuEntrySetsItsValue();
    void leftPressOpensTheLabelsMenu_data();
    void leftPressOpensTheLabelsMenu();
    void everyKeyOutOfRange_data();
    void everyKeyOutOfRange();
};

void tst_monitorPorts::firstStartWritesTheDefaults() {
    // Nothing is written to the INI beforehand, so the values found after init() are the panel's
    // own defaults.
    MonitorFixture fixture;
    fixture.init();
    const IniFile ini = fixture.ini();
    const QList<QPair<QByteArray, QByteArray>> defaults{{"Port num", "0"},  {"Baud rate", "115200"},
                                                        {"Data bits", "8"}, {"Parity", "0"},
                                                        {"Stop bits", "1"}, {"Flow Control", "0"}};
    // Both panels must have written their full set, each into its own section.
    for (const QByteArray& section : {QByteArray("comport0"), QByteArray("comport1")}) {
        for (const auto& [key, value] : defaults)
            QCOMPARE(ini.readString(section, key), value);
    }
    for (Ui::TfrmMonitor* ui : {&fixture.a(), &fixture.b()}) {
        // X is what the label shows when no port is chosen. The open button and the modem button
        // are disabled in that state.
        QCOMPARE(ui->labPortNumber->text(), QStringLiteral("X"));
        QCOMPARE(ui->labBaudRate->text(), QStringLiteral("115200"));
        QCOMPARE(ui->labDataBits->text(), QStringLiteral("8"));
        QCOMPARE(ui->labParities->text(), QStringLiteral("none"));
        QCOMPARE(ui->labStopBits->text(), QStringLiteral("1"));
        QCOMPARE(ui->labFlowCtrl->text(), QStringLiteral("None"));
        QVERIFY(!ui->btnOpen->isEnabled());
        QVERIFY(!ui->btnOpen->isChecked());
        QVERIFY(!ui->btnModemCmd->isEnabled());
    }
    QCOMPARE(fixture.panelA.serialPort()->Baud(), 115200);
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorPorts::choosingAPortMovesTheLinkAndTheDisabledEntries() {
    PtyPair line3;
    PtyPair line5;
    QVERIFY(line3.isValid() && line5.isValid());
    MonitorFixture fixture;
    fixture.writeIni("[comport0]\r\nPort num=3\r\n");
    fixture.mapPort(3, line3);
    fixture.mapPort(5, line5);
    fixture.init();
    SerialLink* com = fixture.panelA.serialPort();
    QVERIFY(com->isOpen());
    QCOMPARE(fixture.a().labPortNumber->text(), QStringLiteral("3"));

    for (const TfrmMonitor* panel : {&fixture.panelA, &fixture.panelB}) {
        aboutToShowPortMenu(*panel);
        QVERIFY(!portEntry(*panel, 3)->isEnabled());
        QVERIFY(portEntry(*panel, 5)->isEnabled());
        // The entries name their devices; captions stay plain.
        QCOMPARE(portEntry(*panel, 3)->toolTip(), line3.slavePath());
        QCOMPARE(portEntry(*panel, 5)->text(), QStringLiteral("COM5"));
        QCOMPARE(portEntry(*panel, 1)->toolTip(), QStringLiteral("/dev/ttyS0"));
    }

    portEntry(fixture.panelA, 5)->trigger();
    QVERIFY(com->isOpen());
    QCOMPARE(com->ComNumber(), 5);
    QCOMPARE(fixture.a().labPortNumber->text(), QStringLiteral("5"));
    QCOMPARE(fixture.ini().readString("comport0", "Port num"), QByteArray("5"));
    com->write("on five");
    QCOMPARE(receiveAtFarEnd(line5, 7), QByteArray("on five"));
    QVERIFY(receiveAtFarEnd(line3, 1, 200).isEmpty());

    for (const TfrmMonitor* panel : {&fixture.panelA, &fixture.panelB}) {
        aboutToShowPortMenu(*panel);
        QVERIFY(portEntry(*panel, 3)->isEnabled());
        QVERIFY(!portEntry(*panel, 5)->isEnabled());
        QVERIFY(closePortEntry(*panel)->isEnabled());
    }
    // Port 3 is free again: the other panel can take it.
    portEntry(fixture.panelB, 3)->trigger();
    QVERIFY(fixture.panelB.serialPort()->isOpen());
    QCOMPARE(fixture.b().labPortNumber->text(), QStringLiteral("3"));
    QCOMPARE(fixture.ini().readString("comport1", "Port num"), QByteArray("3"));
    QCOMPARE(fixture.ini().readString("comport0", "Port num"), QByteArray("5"));
    QVERIFY(fixture.errors.messages().isEmpty());
}

// Two ways for an open to fail: the device path does not exist, or the device exists but is
// already open elsewhere.
void tst_monitorPorts::portThatCannotOpenIsForgottenQuietly_data() {
    QTest::addColumn<bool>("mapped");
    QTest::addColumn<bool>("held");
    QTest::newRow("missing device") << false << false;
    QTest::newRow("held by another opener") << true << true;
}

void tst_monitorPorts::portThatCannotOpenIsForgottenQuietly() {
    QFETCH(bool, mapped);
    QFETCH(bool, held);
    PtyPair line3;
    PtyPair line6;
    QVERIFY(line3.isValid() && line6.isValid());
    MonitorFixture fixture;
    fixture.writeIni("[comport0]\r\nPort num=3\r\n");
    fixture.mapPort(3, line3);
    if (mapped)
        fixture.mapPort(6, line6);
    else
        fixture.ini().writeString("Ports", "COM6",
                                  fixture.folder.filePath(QStringLiteral("no-such-tty")).toLocal8Bit());
    QSerialPort holder(line6.slavePath());
    if (held)
        QVERIFY(holder.open(QIODevice::ReadWrite));
    fixture.init();
    QVERIFY(fixture.panelA.serialPort()->isOpen());

    portEntry(fixture.panelA, 6)->trigger();
    SerialLink* com = fixture.panelA.serialPort();
    QVERIFY(!com->isOpen());
    QCOMPARE(com->ComNumber(), 0);
    QCOMPARE(fixture.a().labPortNumber->text(), QStringLiteral("X"));
    QCOMPARE(fixture.ini().readString("comport0", "Port num"), QByteArray("0"));
    QVERIFY(!fixture.a().btnOpen->isEnabled());
    QVERIFY(!fixture.a().btnOpen->isChecked());
    QVERIFY(!fixture.a().btnModemCmd->isEnabled());
    QVERIFY(fixture.errors.messages().isEmpty());
    // The "X" says why, naming the device.
    const QString device =
        mapped ? line6.slavePath() : fixture.folder.filePath(QStringLiteral("no-such-tty"));
    const QString reason = fixture.a().labPortNumber->toolTip();
    QVERIFY2(reason.startsWith(QStringLiteral("Cannot open COM6: ") + device), qPrintable(reason));
    QVERIFY(reason.contains(mapped ? QStringLiteral(" is busy") : QStringLiteral(" does not exist")));
    // The menu shows a device that is not there as missing.
    aboutToShowPortMenu(fixture.panelA);
    QCOMPARE(portEntry(fixture.panelA, 6)->toolTip(), mapped ? device : device + QStringLiteral(" (없음)"));
}

void tst_monitorPorts::closePortForgetsThePort() {
    PtyPair line;
    QVERIFY(line.isValid());
    MonitorFixture fixture;
    fixture.initOnCom3(line);
    QVERIFY(fixture.a().btnOpen->isEnabled() && fixture.a().btnOpen->isChecked());

    closePortEntry(fixture.panelA)->trigger();
    SerialLink* com = fixture.panelA.serialPort();
    QVERIFY(!com->isOpen());
    QCOMPARE(com->ComNumber(), 0);
    QCOMPARE(fixture.a().labPortNumber->text(), QStringLiteral("X"));
    QCOMPARE(fixture.ini().readString("comport0", "Port num"), QByteArray("0"));
    QVERIFY(!fixture.a().btnOpen->isEnabled());
    QVERIFY(!fixture.a().btnOpen->isChecked());
    aboutToShowPortMenu(fixture.panelB);
    QVERIFY(portEntry(fixture.panelB, 3)->isEnabled());
    QVERIFY(fixture.errors.messages().isEmpty());
}

// For each saved text, the label that must be shown and the number that must stand in the INI
// after the start.
void tst_monitorPorts::savedPortNumber_data() {
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("mapped") << QByteArray("3") << "3" << QByteArray("3");
    QTest::newRow("none") << QByteArray("0") << "X" << QByteArray("0");
    // The menu ends at 30. A larger number finds no device to open and is replaced by 0, like any
    // other failed open.
    QTest::newRow("beyond the menu") << QByteArray("31") << "X" << QByteArray("0");
    QTest::newRow("far beyond") << QByteArray("999") << "X" << QByteArray("0");
    // Below 1 no open is tried, so nothing fails and the number stays as it was.
    QTest::newRow("negative") << QByteArray("-1") << "X" << QByteArray("-1");
    // Text that is no number is read as the default 0, and that default is written back.
    QTest::newRow("not a number") << QByteArray("three") << "X" << QByteArray("0");
}

void tst_monitorPorts::savedPortNumber() {
    QFETCH(QByteArray, saved);
    QFETCH(QString, label);
    QFETCH(QByteArray, written);
    PtyPair line;
    QVERIFY(line.isValid());
    MonitorFixture fixture;
    fixture.writeIni("[comport0]\r\nPort num=" + saved + "\r\n");
    fixture.mapPort(3, line);
    fixture.init();
    QCOMPARE(fixture.a().labPortNumber->text(), label);
    QCOMPARE(fixture.ini().readString("comport0", "Port num"), written);
    // The label decides the other expectations: anything but X means that the port is open and its
    // button enabled.
    QCOMPARE(fixture.panelA.serialPort()->isOpen(), label != u"X");
    QCOMPARE(fixture.a().btnOpen->isEnabled(), label != u"X");
    aboutToShowPortMenu(fixture.panelA);
    // With label 3 only the third entry may be disabled. With X no number is equal to the label,
    // so all thirty must be enabled.
    for (int number = 1; number <= 30; ++number)
        QCOMPARE(portEntry(fixture.panelA, number)->isEnabled(), QString::number(number) != label);
    QVERIFY(fixture.errors.messages().isEmpty());
}

// Rows hold an INI key with its saved value, the label to look at, the text it must show and the
// value found in the INI afterwards.
void tst_monitorPorts::savedLineSettings_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("written");
    // An unknown parity changes neither the port nor the label, which keeps its layout caption.
    QTest::newRow("parity 7") << QByteArray("Parity") << QByteArray("7") << "labParities"
                              << "" << QByteArray("7");
    QTest::newRow("parity 4") << QByteArray("Parity") << QByteArray("4") << "labParities"
                              << "space" << QByteArray("4");
    // A code above the known ones shows the same text as DSR/DTR, but the INI keeps the 9.
    QTest::newRow("flow 9") << QByteArray("Flow Control") << QByteArray("9") << "labFlowCtrl"
                            << "DSR/DTR" << QByteArray("9");
    QTest::newRow("flow 1") << QByteArray("Flow Control") << QByteArray("1") << "labFlowCtrl"
                            << "XON/XOFF" << QByteArray("1");
    // The codes are not counts: 5 is shown as 1.5.
    QTest::newRow("stop 5") << QByteArray("Stop bits") << QByteArray("5") << "labStopBits"
                            << "1.5" << QByteArray("5");
    // A code without a caption of its own is shown as the bare number.
    QTest::newRow("stop 3") << QByteArray("Stop bits") << QByteArray("3") << "labStopBits"
                            << "3" << QByteArray("3");
    // Text in place of a rate falls back to 115200, and here the INI is rewritten with that
    // default.
    QTest::newRow("baud as text") << QByteArray("Baud rate") << QByteArray("fast") << "labBaudRate"
                                  << "115200" << QByteArray("115200");
    QTest::newRow("baud 9600") << QByteArray("Baud rate") << QByteArray("9600") << "labBaudRate"
                               << "9600" << QByteArray("9600");
    // With the port closed a value the driver would refuse only waits for the next open.
    QTest::newRow("data bits 9") << QByteArray("Data bits") << QByteArray("9") << "labDataBits"
                                 << "9" << QByteArray("9");
}

void tst_monitorPorts::savedLineSettings() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, saved);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    QFETCH(QByteArray, written);
    MonitorFixture fixture;
    fixture.writeIni("[comport1]\r\n" + key + "=" + saved + "\r\n");
    fixture.init();
    QCOMPARE(fixture.panelB.findChild<QLabel*>(label)->text(), shown);
    QCOMPARE(fixture.ini().readString("comport1", key), written);
    QVERIFY(fixture.errors.messages().isEmpty());

    const SerialLink* com = fixture.panelB.serialPort();
    using Port = SerialLink;
    if (key == "Parity")
        QCOMPARE(com->Parity(), saved == "7" ? Port::pNone : Port::pSpace);
    if (key == "Flow Control") {
        QCOMPARE(com->SWFlowOptions(), saved == "1" ? Port::swfBoth : Port::swfNone);
        QCOMPARE(com->HWFlowOptions(),
                 saved == "1" ? Port::HwFlowOptions() : Port::hwfUseRTS | Port::hwfRequireDSR);
    }
    if (key == "Stop bits")
        QCOMPARE(com->StopBits(), StopBitCode(saved.toInt()));
}

void tst_monitorPorts::valueRefusedByAnOpenPortIsReported() {
    PtyPair line;
    QVERIFY(line.isValid());
    MonitorFixture fixture;
    fixture.writeIni("[comport0]\r\nPort num=3\r\nBaud rate=-5\r\n");
    fixture.mapPort(3, line);
    fixture.init();
    SerialLink* com = fixture.panelA.serialPort();
    QVERIFY(com->isOpen());
    QCOMPARE(fixture.errors.messages().size(), 1);
    QVERIFY(fixture.errors.messages().constFirst().contains(QStringLiteral("-5")));
    // The label has taken the value, the port keeps its own, and the load went on.
    QCOMPARE(fixture.a().labBaudRate->text(), QStringLiteral("-5"));
    QCOMPARE(com->Baud(), 19200);
    QCOMPARE(fixture.a().labDataBits->text(), QStringLiteral("8"));
    QCOMPARE(fixture.a().labFlowCtrl->text(), QStringLiteral("None"));
    QCOMPARE(fixture.ini().readString("comport0", "Data bits"), QByteArray("8"));
}

void tst_monitorPorts::savedPortOpensOnTheSavedLine() {
    PtyPair line;
    QVERIFY(line.isValid());
    MonitorFixture fixture;
    // The rate and the stop bits differ from the defaults, so an open on default settings would be
    // noticed.
    fixture.writeIni("[comport0]\r\nPort num=3\r\nBaud rate=57600\r\nStop bits=2\r\n");
    fixture.mapPort(3, line);
    fixture.init();
    QVERIFY(fixture.panelA.serialPort()->isOpen());

    // The log is panel A's own record of its opens, and it shows the settings in force at that
    // moment, which the port object can no longer tell afterwards.
    QFile log(fixture.folder.filePath(QStringLiteral("Left.Log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QList<QByteArray> opens = log.readAll().split('\n');
    // Keeps only the lines about opening COM3. Exactly one may remain: a second would mean that
    // the port was opened on other settings and then opened again.
    opens.removeIf([](const QByteArray& entry) { return !entry.contains("Open COM3"); });
    QCOMPARE(opens.size(), 1);
    // 8N2 means eight data bits, no parity and two stop bits. The line is trimmed first because
    // splitting at LF can leave a CR at its end.
    QVERIFY2(opens.constFirst().trimmed().endsWith(", 57600 8N2"), opens.constFirst().constData());
    QCOMPARE(fixture.a().labBaudRate->text(), QStringLiteral("57600"));
    QCOMPARE(fixture.ini().readString("comport0", "Baud rate"), QByteArray("57600"));
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorPorts::savedLineTheDriverRefusesIsReportedOnTheOpenPort() {
    PtyPair line; // a pseudo-terminal runs 8 data bits only
    QVERIFY(line.isValid());
    MonitorFixture fixture;
    fixture.writeIni("[comport0]\r\nPort num=3\r\nData bits=7\r\n");
    fixture.mapPort(3, line);
    fixture.init();
    QVERIFY(fixture.panelA.serialPort()->isOpen());
    // A refused setting is not a failed open, so the port number stays saved and the link stays
    // up.
    QCOMPARE(fixture.ini().readString("comport0", "Port num"), QByteArray("3"));
    QCOMPARE(fixture.errors.messages().size(), 1);
    QVERIFY(fixture.errors.messages().constFirst().contains(QStringLiteral("Data bits 7")));
    // The refusal stopped the setter before its label.
    QVERIFY(fixture.a().labDataBits->text() != QStringLiteral("7"));
    // The port goes on with the eight bits it had before the refused 7.
    QCOMPARE(fixture.panelA.serialPort()->DataBits(), 8);
}

void tst_monitorPorts::menuChoiceThatCannotBeSavedIsReportedOnce() {
    MonitorFixture fixture;
    // Writes the defaults, which is what creates the INI file that is removed below.
    fixture.init();
    fixture.panelA.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.panelA));
    // The file turns into a folder under our feet: the next write fails.
    QVERIFY(QFile::remove(fixture.folder.iniPath()));
    // A folder at the file's path makes writing fail whatever the user's permissions are, which a
    // read-only file would not do for an administrator.
    QVERIFY(QDir().mkdir(fixture.folder.iniPath()));

    QMenu* menu = fixture.panelA.components().popBaudRate;
    // Goes through real mouse clicks on the label and in the menu, so the failure arises inside
    // event handling, as it would for a user.
    QTest::mouseClick(fixture.a().labBaudRate, Qt::LeftButton, {}, QPoint(3, 4));
    QTRY_VERIFY(menu->isVisible());
    QAction* entry = entryCaptioned(menu, QStringLiteral("9600"));
    QVERIFY(entry);
    // The entry's rectangle is known only once the menu has been laid out, hence the wait for it
    // to be visible.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    QTRY_VERIFY(!menu->isVisible());

    QCOMPARE(fixture.errors.messages().size(), 1);
    QVERIFY(fixture.errors.messages().constFirst().startsWith(QStringLiteral("Unable to write to ")));
    // The failed save does not undo the choice: the label and the port have both taken 9600.
    QCOMPARE(fixture.a().labBaudRate->text(), QStringLiteral("9600"));
    QCOMPARE(fixture.panelA.serialPort()->Baud(), 9600);
    // Settings are not kept for the rest of the session, and nobody is told twice.
    fixture.panelA.SetDataBits(7);
    // The second setting runs into the same obstacle, yet the count must stay at one.
    QCOMPARE(fixture.errors.messages().size(), 1);
}

// The INI holds codes, not captions: Mark is saved as 3, 1.5 Stop bit as 5 and DSR/DTR as 3.
void tst_monitorPorts::menuEntrySetsItsValue_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("baud") << "popBaudRate"
                          << "9600"
                          << "labBaudRate"
                          << "9600" << QByteArray("Baud rate") << QByteArray("9600");
    QTest::newRow("adapter baud") << "popBaudRate"
                                  << "921600"
                                  << "labBaudRate"
                                  << "921600" << QByteArray("Baud rate") << QByteArray("921600");
    QTest::newRow("data bits") << "popDataBits"
                               << "7 Bit"
                               << "labDataBits"
                               << "7" << QByteArray("Data bits") << QByteArray("7");
    QTest::newRow("parity") << "popParity"
                            << "Mark"
                            << "labParities"
                            << "mark" << QByteArray("Parity") << QByteArray("3");
    QTest::newRow("stop bits") << "popStopBits"
                               << "1.5 Stop bit"
                               << "labStopBits"
                               << "1.5" << QByteArray("Stop bits") << QByteArray("5");
    QTest::newRow("flow") << "popFlowCtrl"
                          << "DSR/DTR"
                          << "labFlowCtrl"
                          << "DSR/DTR" << QByteArray("Flow Control") << QByteArray("3");
}

void tst_monitorPorts::menuEntrySetsItsValue() {
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, written);
    MonitorFixture fixture;
    fixture.init();
    // Remembered so that the end of the test can show that panel A's menu left panel B's section
    // alone.
    const QByteArray otherBefore = fixture.ini().readString("comport1", key);

    // The menu is found by its object name and the entry by its caption. A changed caption fails
    // at the check below and is not followed as a null pointer.
    QAction* entry = entryCaptioned(fixture.panelA.findChild<QMenu*>(menu), caption);
    QVERIFY(entry);
    entry->trigger();
    // Label and INI are compared right after the trigger: the value is saved at once, not at
    // shutdown.
    QCOMPARE(fixture.panelA.findChild<QLabel*>(label)->text(), shown);
    QCOMPARE(fixture.ini().readString("comport0", key), written);
    QCOMPARE(fixture.ini().readString("comport1", key), otherBefore);
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorPorts::anyRateIsAskedForAndSet() {
    PtyPair line;
    QVERIFY(line.isValid());
    MonitorFixture fixture;
    fixture.initOnCom3(line);
    QVERIFY(fixture.panelA.serialPort()->isOpen());

    fixture.panelA.findChild<QAction*>(QStringLiteral("mnAnyBaud"))->trigger();
    auto* dialog = fixture.panelA.findChild<QInputDialog*>(QStringLiteral("dlgAnyBaud"));
    QVERIFY(dialog);
    QCOMPARE(dialog->intValue(), 115200);
    dialog->setIntValue(250000);
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);

    QCOMPARE(fixture.a().labBaudRate->text(), QStringLiteral("250000"));
    QCOMPARE(fixture.panelA.serialPort()->Baud(), 250000);
    QCOMPARE(fixture.ini().readString("comport0", "Baud rate"), QByteArray("250000"));
    QVERIFY(fixture.errors.messages().isEmpty());
}

// Uses panel B, whose port is closed, so the dialog is also tried without a link and from the
// second panel.
void tst_monitorPorts::anyRateDialogCancelledChangesNothing() {
    MonitorFixture fixture;
    fixture.init();
    fixture.panelB.findChild<QAction*>(QStringLiteral("mnAnyBaud"))->trigger();
    auto* dialog = fixture.panelB.findChild<QInputDialog*>(QStringLiteral("dlgAnyBaud"));
    QVERIFY(dialog);
    // The value is changed before Cancel; otherwise an unchanged label would prove nothing.
    dialog->setIntValue(250000);
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                      Qt::LeftButton);
    QCOMPARE(fixture.b().labBaudRate->text(), QStringLiteral("115200"));
    QCOMPARE(fixture.ini().readString("comport1", "Baud rate"), QByteArray("115200"));
}

// Each of the six menus belongs to two labels, the setting's caption and its current value, which
// makes twelve rows.
void tst_monitorPorts::leftPressOpensTheLabelsMenu_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("menu");
    const std::pair<const char*, const char*> pairs[] = {
        {"Label4", "popComNumber"},     {"labPortNumber", "popComNumber"}, {"Label5", "popBaudRate"},
        {"labBaudRate", "popBaudRate"}, {"Label6", "popParity"},           {"labParities", "popParity"},
        {"Label7", "popDataBits"},      {"labDataBits", "popDataBits"},    {"Label8", "popStopBits"},
        {"labStopBits", "popStopBits"}, {"Label12", "popFlowCtrl"},        {"labFlowCtrl", "popFlowCtrl"},
    };
    // The columns are declared as QString, so the Latin-1 names must be converted explicitly:
    // QTest checks the type of each value it is given.
    for (const auto& [label, menu] : pairs)
        QTest::newRow(label) << QString::fromLatin1(label) << QString::fromLatin1(menu);
}

void tst_monitorPorts::leftPressOpensTheLabelsMenu() {
    QFETCH(QString, label);
    QFETCH(QString, menu);
    MonitorFixture fixture;
    fixture.init();
    fixture.panelA.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.panelA));
    auto* target = fixture.panelA.findChild<QLabel*>(label);
    auto* popup = fixture.panelA.findChild<QMenu*>(menu);
    QVERIFY(target && popup);

    const QPoint at(3, 4);
    // The middle button must not open the menu, which shows that the handler looks at the button.
    QTest::mousePress(target, Qt::MiddleButton, {}, at);
    QVERIFY(!popup->isVisible());
    QTest::mouseRelease(target, Qt::MiddleButton, {}, at);

    // The right button reaches the label's context menu, which is the same menu.
    QWindow* window = fixture.panelA.windowHandle();
    const QPoint inWindow = target->mapTo(&fixture.panelA, at);
    // Sent to the window and not to the label, because Qt creates the context menu event while
    // handling window input. The position is therefore given in the panel's coordinates.
    QTest::mousePress(window, Qt::RightButton, {}, inWindow);
    QTRY_VERIFY(popup->isVisible());
    // An open popup grabs the mouse, so it is hidden before the button is let go.
    popup->hide();
    QTest::mouseRelease(window, Qt::RightButton, {}, inWindow);

    QTest::mousePress(target, Qt::LeftButton, {}, at);
    QTRY_VERIFY(popup->isVisible());
    // The menu's top left corner must lie exactly where the label was pressed, at (3, 4) inside
    // the label, converted to screen coordinates.
    QCOMPARE(popup->pos(), target->mapToGlobal(at));
    popup->hide();
}

void tst_monitorPorts::everyKeyOutOfRange_data() {
    QTest::addColumn<QByteArray>("saved");
    // An empty optional means that the text does not count as an integer, in which case every key
    // falls back to its own default.
    QTest::addColumn<std::optional<int>>("number"); // as the INI layer reads it
    QTest::newRow("largest int") << QByteArray("2147483647") << std::optional<int>(INT_MAX);
    QTest::newRow("smallest int") << QByteArray("-2147483648") << std::optional<int>(INT_MIN);
    // One more than the largest int, so it is treated as no number at all and does not wrap.
    QTest::newRow("past int") << QByteArray("2147483648") << std::optional<int>();
    // The dollar sign introduces hexadecimal. All 32 bits set come out as -1.
    QTest::newRow("hex all ones") << QByteArray("$FFFFFFFF") << std::optional<int>(-1);
    QTest::newRow("negative") << QByteArray("-7") << std::optional<int>(-7);
    QTest::newRow("just past the menus") << QByteArray("31") << std::optional<int>(31);
    QTest::newRow("empty") << QByteArray() << std::optional<int>();
    QTest::newRow("binary") << QByteArray("\x01\x7F\xFF\xFE[]") << std::optional<int>();
    QTest::newRow("very long") << QByteArray(5000, '9') << std::optional<int>();
}

// Both panels' sections with every key set to the same hostile value: the start shows no error,
// the settings are written back as loaded, the menus still set the port up, and it carries data.
void tst_monitorPorts::everyKeyOutOfRange() {
    QFETCH(QByteArray, saved);
    QFETCH(std::optional<int>, number);
    const QByteArrayList portKeys{"Port num", "Baud rate", "Data bits",
                                  "Parity",   "Stop bits", "Flow Control"};
    const QByteArrayList slotKeys{"1", "2", "3", "4", "5"};
    QByteArray keys;
    for (const QByteArray& key : portKeys + slotKeys + QByteArrayList{"TCP port"})
        keys += key + '=' + saved + "\r\n";
    PtyPair line;
    QVERIFY(line.isValid());
    MonitorFixture fixture;
    fixture.writeIni("[comport0]\r\n" + keys + "[comport1]\r\n" + keys);
    fixture.mapPort(3, line);
    fixture.init();
    QVERIFY(fixture.errors.messages().isEmpty());

    // A port number above 0 names no device here, so its open fails and 0 is saved.
    const int port = number.value_or(0) > 0 ? 0 : number.value_or(0);
    const QList<int> written{port,
                             number.value_or(115200),
                             number.value_or(8),
                             number.value_or(0),
                             number.value_or(1),
                             number.value_or(0)};
    for (const QByteArray section : {"comport0", "comport1"}) {
        for (qsizetype i = 0; i < portKeys.size(); ++i)
            QCOMPARE(fixture.ini().readString(section, portKeys[i]), QByteArray::number(written[i]));
    }
    const bool validTcpPort = number && *number >= 1 && *number <= 65535;
    for (const TfrmMonitor* panel : {&fixture.panelA, &fixture.panelB}) {
        QCOMPARE(panel->socketPort()->wsPort(), validTcpPort ? *number : TcpLink::telnetPort);
        QVERIFY(!panel->serialPort()->isOpen());
    }

    for (const auto& [menu, caption] : {std::pair{"popBaudRate", "9600"},
                                        {"popDataBits", "8 Bit"},
                                        {"popParity", "None"},
                                        {"popStopBits", "1 Stop bit"},
                                        {"popFlowCtrl", "None"}}) {
        QAction* entry = entryCaptioned(fixture.panelA.findChild<QMenu*>(menu), QString::fromLatin1(caption));
        QVERIFY(entry);
        entry->trigger();
    }
    aboutToShowPortMenu(fixture.panelA);
    portEntry(fixture.panelA, 3)->trigger();
    QVERIFY(fixture.panelA.serialPort()->isOpen());
    fixture.a().chkGridMonitor->setChecked(true);
    line.write("in");
    QTRY_COMPARE_WITH_TIMEOUT(fixture.a().grdSnap->Cells(2, 2), QStringLiteral("n"), ioTimeout);
    // Slots out of the list compose nothing, so the frame is set up again as a user would.
    const std::array slots{fixture.a().chk1, fixture.a().chk2, fixture.a().chk3, fixture.a().chk4,
                           fixture.a().chk5};
    for (QComboBox* slot : slots)
        slot->setCurrentIndex(slot == fixture.a().chk1 ? 3 : 0);
    fixture.a().memModify->setPlainText(QStringLiteral("ok"));
    runIdle();
    QVERIFY(fixture.a().actSendData->isEnabled());
    fixture.a().actSendData->trigger();
    QCOMPARE(receiveAtFarEnd(line, 2), QByteArray("ok"));

    // A slot code outside the protocol list shows no selection and is written back as -1.
    fixture.panelB.SaveSettings();
    for (qsizetype i = 0; i < slotKeys.size(); ++i) {
        const int code = number.value_or(i == 0 ? 3 : 0);
        QCOMPARE(fixture.ini().readInteger("comport1", slotKeys[i], 0), code >= 0 && code <= 9 ? code : -1);
    }
    QVERIFY(fixture.errors.messages().isEmpty());
}

QTEST_MAIN(tst_monitorPorts)
#include "tst_monitorPorts.moc"
