#include "FormAccess.h"
#include "FreeTcpPort.h"
#include "MonitorFixture.h"
#include "links/TcpLink.h"
#include "views/HexDumpStream.h"

#include <QDir>
#include <QTest>

class tst_monitorCore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStartShowsDefaultsAndSavesBothSections();
    void identitySetsCaptionsKeysAndSection_data();
    void identitySetsCaptionsKeysAndSection();
    void slotOutsideTheListShowsNothingAndIsWrittenBack();
    void failedIniWriteStillInitialisesBothPanels();
    void failedSaveStillSavesTheRestAndKeepsTheDump();
    void clearAllEmptiesTheViewsOnly();
    void startOptionsSetTheViewsAndTheServer_data();
    void startOptionsSetTheViewsAndTheServer();
};

void tst_monitorCore::firstStartShowsDefaultsAndSavesBothSections() {
    MonitorFixture fixture;
    fixture.init();
    QCOMPARE(fixture.a().chk1->currentText(), QStringLiteral("data"));
    for (QComboBox* box : {fixture.a().chk2, fixture.a().chk3, fixture.a().chk4, fixture.a().chk5}) {
        QCOMPARE(box->currentText(), QStringLiteral("-"));
        // The ten classic codes, then Modbus CRC, CCITT CRC and LRC.
        QCOMPARE(box->count(), 13);
        QCOMPARE(box->itemText(12), QStringLiteral("LRC"));
    }
    QCOMPARE(fixture.a().grdCheckSum->Cells(1, 0), QStringLiteral("10 d"));
    QCOMPARE(fixture.a().grdCheckSum->Cells(0, 3), QStringLiteral(" ^"));
    QCOMPARE(fixture.a().grdCheckSum->Cells(1, 6), QStringLiteral("*"));
    QCOMPARE(fixture.a().grdSnap->Cells(500, 0), QStringLiteral("500"));
    QCOMPARE(fixture.a().grdSnap->Cells(0, 2), QStringLiteral("Rcv"));
    QCOMPARE(fixture.a().pnlInterval->caption(), QStringLiteral("1초"));
    QCOMPARE(fixture.panelA.width(), 508);

    fixture.panelA.SaveSettings();
    fixture.panelB.SaveSettings();
    const IniFile ini = fixture.ini();
    for (const char* section : {"comport0", "comport1"}) {
        QCOMPARE(ini.readString(section, "1"), QByteArray("3"));
        for (const char* key : {"2", "3", "4", "5"})
            QCOMPARE(ini.readString(section, key), QByteArray("0"));
    }
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorCore::identitySetsCaptionsKeysAndSection_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("send");
    QTest::addColumn<QKeySequence>("sendKey");
    QTest::addColumn<QKeySequence>("clearKey");
    QTest::addColumn<QString>("sendItem");
    QTest::newRow("A") << 0 << "Monitor A"
                       << "F5" << QKeySequence(Qt::Key_F5) << QKeySequence(Qt::Key_F11) << "SendItem01.txt";
    QTest::newRow("B") << 1 << "Monitor B"
                       << "F7" << QKeySequence(Qt::Key_F7) << QKeySequence(Qt::Key_F12) << "SendItem11.txt";
    QTest::newRow("2") << 2 << "Monitor B"
                       << "F7" << QKeySequence(Qt::Key_F7) << QKeySequence(Qt::Key_F12) << "SendItem21.txt";
}

void tst_monitorCore::identitySetsCaptionsKeysAndSection() {
    QFETCH(int, tag);
    QFETCH(QString, caption);
    QFETCH(QString, send);
    QFETCH(QKeySequence, sendKey);
    QFETCH(QKeySequence, clearKey);
    QFETCH(QString, sendItem);

    MonitorFixture fixture;
    const QByteArray section = "comport" + QByteArray::number(tag);
    fixture.writeIni("[" + section + "]\r\n2=7\r\n");
    fixture.folder.write(sendItem, "hello");
    fixture.panelA.setTag(tag);
    fixture.init();

    Ui::TfrmMonitor& ui = fixture.a();
    QCOMPARE(ui.labCaption->text(), caption);
    QCOMPARE(ui.btnSend->text(), send);
    QCOMPARE(ui.actSendData->shortcut(), sendKey);
    QCOMPARE(ui.actClearData->shortcut(), clearKey);
    QCOMPARE(ui.chk2->currentText(), QStringLiteral("CRC16"));
    QCOMPARE(ui.memModify->toPlainText(), QStringLiteral("hello"));
    // The port settings were written back to this panel's own section.
    QCOMPARE(fixture.ini().readString(section, "Baud rate"), QByteArray("115200"));
}

void tst_monitorCore::slotOutsideTheListShowsNothingAndIsWrittenBack() {
    MonitorFixture fixture;
    fixture.writeIni("[comport0]\r\n1=13\r\n3=-5\r\n");
    fixture.init();
    QCOMPARE(fixture.a().chk1->currentIndex(), -1);
    QCOMPARE(fixture.a().chk3->currentIndex(), -1);
    fixture.panelA.SaveSettings();
    QCOMPARE(fixture.ini().readInteger("comport0", "1", 0), -1);
    QCOMPARE(fixture.ini().readInteger("comport0", "3", 0), -1);
}

void tst_monitorCore::failedIniWriteStillInitialisesBothPanels() {
    MonitorFixture fixture;
    // A folder where the INI file should be: every write fails, as on a read-only disk.
    QVERIFY(QDir(fixture.folder.path()).mkdir(QStringLiteral("Kestrum.ini")));
    fixture.init();

    // One message for the file, however many settings both panels applied.
    QCOMPARE(fixture.errors.messages().size(), 1);
    QVERIFY(fixture.errors.messages().constFirst().startsWith(QStringLiteral("Unable to write to ")));
    for (TfrmMonitor* panel : {&fixture.panelA, &fixture.panelB}) {
        Ui::TfrmMonitor& ui = FormAccess::form(*panel);
        QCOMPARE(ui.labFlowCtrl->text(), QStringLiteral("None"));
        QCOMPARE(ui.labStopBits->text(), QStringLiteral("1"));
        QCOMPARE(ui.chk1->currentText(), QStringLiteral("data"));
        QCOMPARE(ui.grdSnap->Cells(1, 0), QStringLiteral("1"));
    }
    QCOMPARE(fixture.b().labCaption->text(), QStringLiteral("Monitor B"));
    fixture.panelA.SaveSettings();
    fixture.panelB.SaveSettings();
    QCOMPARE(fixture.errors.messages().size(), 1);
}

void tst_monitorCore::failedSaveStillSavesTheRestAndKeepsTheDump() {
    MonitorFixture fixture;
    fixture.init();
    fixture.a().memModify->setPlainText(QStringLiteral("AB"));
    // The send-item file cannot be written (a folder stands in its place); the slots still are.
    QVERIFY(QDir(fixture.folder.path()).mkdir(QStringLiteral("SendItem01.txt")));
    fixture.panelA.SaveSettings();
    QCOMPARE(fixture.errors.messages().size(), 1);
    QCOMPARE(fixture.ini().readInteger("comport0", "1", 0), 3);

    // The panel stays usable: a late block still reaches the HEX view and its dump.
    fixture.a().chkHexMonitor->setChecked(true);
    fixture.panelA.ShowReceived(QByteArray(16, 'x'));
    QCOMPARE(fixture.panelA.hexDump().lineCount(), 1);
}

void tst_monitorCore::clearAllEmptiesTheViewsOnly() {
    MonitorFixture fixture;
    fixture.init();
    Ui::TfrmMonitor& ui = fixture.a();
    ui.memModify->setPlainText(QStringLiteral("12"));
    ui.chkHexMonitor->setChecked(true);
    ui.chkGridMonitor->setChecked(true);
    fixture.panelA.ShowReceived(QByteArray(20, 'z'));
    QCOMPARE(ui.grdSnap->Cells(20, 2), QStringLiteral("z"));

    fixture.panelA.ClearAll();
    QCOMPARE(ui.grdSnap->Cells(1, 2), QString());
    QCOMPARE(ui.grdSnap->Cells(0, 2), QStringLiteral("Rcv"));
    QCOMPARE(ui.crtHex->CursorY(), 0);
    QCOMPARE(fixture.panelA.hexDump().lineCount(), 0);
    QCOMPARE(ui.memModify->toPlainText(), QStringLiteral("12"));
    QCOMPARE(ui.grdCheckSum->Cells(1, 1), QStringLiteral("2"));

    // Received bytes fill the grid from column 1 again.
    fixture.panelA.ShowReceived("Q");
    QCOMPARE(ui.grdSnap->Cells(1, 2), QStringLiteral("Q"));
}

void tst_monitorCore::startOptionsSetTheViewsAndTheServer_data() {
    QTest::addColumn<QByteArray>("options");
    QTest::addColumn<QString>("viewsOn");
    QTest::addColumn<bool>("server");
    QTest::newRow("none: as laid out") << QByteArray() << "A" << false;
    QTest::newRow("all views") << QByteArray("Views at start=ABC\r\n") << "ABC" << false;
    QTest::newRow("letters in any case") << QByteArray("Views at start=cb\r\n") << "BC" << false;
    QTest::newRow("no view") << QByteArray("Views at start=\r\n") << "" << false;
    QTest::newRow("server") << QByteArray("TCP server at start=1\r\n") << "A" << true;
    QTest::newRow("server off") << QByteArray("TCP server at start=0\r\n") << "A" << false;
}

void tst_monitorCore::startOptionsSetTheViewsAndTheServer() {
    QFETCH(QByteArray, options);
    QFETCH(QString, viewsOn);
    QFETCH(bool, server);

    MonitorFixture fixture;
    const quint16 port = freeTcpPort();
    fixture.writeIni("[comport0]\r\nTCP port=" + QByteArray::number(port) + "\r\n" + options);
    fixture.init();
    Ui::TfrmMonitor& ui = fixture.a();
    QCOMPARE(ui.chkTrMonitor->isChecked(), viewsOn.contains(QLatin1Char('A')));
    QCOMPARE(ui.chkHexMonitor->isChecked(), viewsOn.contains(QLatin1Char('B')));
    QCOMPARE(ui.chkGridMonitor->isChecked(), viewsOn.contains(QLatin1Char('C')));
    QCOMPARE(ui.radWinSock->isChecked(), server);
    QCOMPARE(ui.chkServerMode->isChecked(), server);
    QCOMPARE(fixture.panelA.socketPort()->listeningPort(), server ? port : quint16(0));
    // The other panel keeps its own section's defaults.
    QVERIFY(fixture.b().radComPort->isChecked());
    QVERIFY(!fixture.b().chkHexMonitor->isChecked());
    QVERIFY(fixture.errors.messages().isEmpty());
}

QTEST_MAIN(tst_monitorCore)
#include "tst_monitorCore.moc"
