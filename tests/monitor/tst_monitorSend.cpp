#include "../links/ScriptedLineControl.h"
#include "FormAccess.h"
#include "FreeTcpPort.h"
#include "GridCellPicture.h"
#include "IoTimeout.h"
#include "MonitorFixture.h"
#include "links/SerialLink.h"
#include "links/TcpLink.h"
#include "platform/PlatformError.h"
#include "session/SendItemFile.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QMenu>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <unistd.h>

namespace {

enum Slot { None = 0, Stx = 1, Etx = 2, Data = 3, CheckSum = 4, Enter = 9 };

// What reaches the far end of the line: at least count bytes, or what came before the time ran out.
QByteArray receive(const PtyPair& line, qsizetype count, int timeoutMs = ioTimeout) {
    QByteArray got;
    const QDeadlineTimer deadline(timeoutMs);
    while (got.size() < count && !deadline.hasExpired()) {
        idle();
        got += line.read(1);
    }
    return got;
}

void setSlots(Ui::TfrmMonitor& ui, std::array<Slot, 5> codes) {
    const std::array<QComboBox*, 5> boxes = {ui.chk1, ui.chk2, ui.chk3, ui.chk4, ui.chk5};
    for (size_t slot = 0; slot < boxes.size(); ++slot)
        boxes[slot]->setCurrentIndex(codes[slot]);
}

QStringList valueCells(const StringGrid& grid) {
    QStringList cells;
    for (int row = 1; row <= 6; ++row)
        cells << grid.Cells(1, row) << grid.Cells(2, row);
    return cells;
}

QAction* menuItem(const QMenu* menu, const char* name) {
    return menu->findChild<QAction*>(QString::fromLatin1(name));
}

TksGradiSpeedButton* sendItemButton(Ui::TfrmMonitor& ui, int slot) {
    return ui.pnlSendItems->findChild<TksGradiSpeedButton*>(QStringLiteral("btnSendItem0%1").arg(slot));
}

} // namespace

class tst_monitorSend : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sendKeysPutTheFrameOnTheWire_data();
    void sendKeysPutTheFrameOnTheWire();
    void sendActionsNeedTextAndAnOpenPort();
    void sendClearsTheSnapshotAndKeepsWhatTheGridHolds_data();
    void sendClearsTheSnapshotAndKeepsWhatTheGridHolds();
    void checkSumGridFollowsTheEditor_data();
    void checkSumGridFollowsTheEditor();
    void checkSumGridShowsALongSumWhole();
    void autoSendCountsAndResumesWhenThePortReopens();
    void frameWithoutRoomIsRefusedAfterTheWait_data();
    void frameWithoutRoomIsRefusedAfterTheWait();
    void frameWaitsForRoomAndGoesOnceItComes();
    void frameLargerThanTheBufferGoesInPieces_data();
    void frameLargerThanTheBufferGoesInPieces();
    void frameInPiecesWaitsFromTheLastPiece();
    void sendItemsSwitchThroughTheirFiles_data();
    void sendItemsSwitchThroughTheirFiles();
    void currentSlotButtonNeitherSavesNorLoads();
    void failedSwitchKeepsTheEditorOnItsSlot_data();
    void failedSwitchKeepsTheEditorOnItsSlot();
    void unreadSendItemIsNotSavedOver();
    void sendItemKeepsItsBytesWhenOnlyLookedAt_data();
    void sendItemKeepsItsBytesWhenOnlyLookedAt();
    void sendItemBeyondTheBoundIsRefused();
    void insertionMenuInsertsAtTheCaret_data();
    void insertionMenuInsertsAtTheCaret();
    void mousePressOpensTheMenus_data();
    void mousePressOpensTheMenus();
};

void tst_monitorSend::sendKeysPutTheFrameOnTheWire_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<Qt::Key>("sendKey");
    QTest::addColumn<Qt::Key>("refreshKey");
    QTest::newRow("Monitor A") << 0 << Qt::Key_F5 << Qt::Key_F6;
    QTest::newRow("Monitor B") << 1 << Qt::Key_F7 << Qt::Key_F8;
}

void tst_monitorSend::sendKeysPutTheFrameOnTheWire() {
    QFETCH(int, tag);
    QFETCH(Qt::Key, sendKey);
    QFETCH(Qt::Key, refreshKey);

    PtyPair line;
    MonitorFixture fixture;
    fixture.mapPort(3, line);
    fixture.init();
    PanelWindow window(fixture);
    QVERIFY(window.isActive());
    TfrmMonitor& panel = tag == 0 ? fixture.panelA : fixture.panelB;
    Ui::TfrmMonitor& ui = FormAccess::form(panel);
    panel.SetPortNumber(3);
    QVERIFY(panel.serialPort()->isOpen());

    setSlots(ui, {Stx, Data, Etx, CheckSum, Enter});
    ui.chkGridMonitor->setChecked(true);
    ui.memModify->setPlainText(QStringLiteral("123456789"));
    window.press(sendKey);
    QCOMPARE(receive(line, 15), QByteArray("\x02"
                                           "123456789"
                                           "\x03"
                                           "DD\r\n"));
    const QStringList row = {"02", "1", "2",  "3", "4", "5",    "6",    "7",
                             "8",  "9", "03", "D", "D", "(0d)", "(0a)", ""};
    for (int column = 1; column <= row.size(); ++column)
        QCOMPARE(ui.grdSnap->Cells(column, 1), row[column - 1]);

    // A plain send repeats the payload of the last refresh; send-after-refresh expands anew.
    setSlots(ui, {Data, Enter, None, None, None});
    ui.memModify->setPlainText(QStringLiteral("x:c"));
    window.press(sendKey);
    window.press(sendKey);
    window.press(refreshKey);
    window.press(sendKey);
    QCOMPARE(receive(line, 20), QByteArray("x00\r\nx00\r\nx01\r\nx01\r\n"));
    QCOMPARE(receive(line, 1, 200), QByteArray());
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorSend::sendActionsNeedTextAndAnOpenPort() {
    PtyPair line;
    MonitorFixture fixture;
    fixture.mapPort(3, line);
    fixture.init();
    PanelWindow window(fixture);
    QVERIFY(window.isActive());
    Ui::TfrmMonitor& ui = fixture.a();
    fixture.panelA.SetPortNumber(3);
    const QList<QAction*> actions = {ui.actSendData, ui.actSendAfterRefresh, ui.actAutoSend, ui.actBreak};
    const auto enabled = [&](bool expected) {
        idle();
        for (QAction* action : actions) {
            if (action->isEnabled() != expected)
                return false;
        }
        return ui.btnSend->isEnabled() == expected;
    };

    QVERIFY(enabled(false));
    ui.memModify->setPlainText(QStringLiteral("AB"));
    QVERIFY(enabled(true));
    // Line breaks alone count as text: they send the payload of the last text that had any.
    ui.memModify->setPlainText(QStringLiteral("\n\n"));
    QVERIFY(enabled(true));
    window.press(Qt::Key_F5);
    QCOMPARE(receive(line, 2), QByteArray("AB"));

    fixture.panelA.CloseComPort();
    QVERIFY(enabled(false));
}

void tst_monitorSend::sendClearsTheSnapshotAndKeepsWhatTheGridHolds_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("payloadSize");
    QTest::addColumn<QString>("firstCell");
    QTest::addColumn<QString>("lastCell");
    QTest::newRow("no slot") << int(None) << 2 << ""
                             << "";
    QTest::newRow("longer than the grid") << int(Data) << 600 << "q"
                                          << "q";
}

void tst_monitorSend::sendClearsTheSnapshotAndKeepsWhatTheGridHolds() {
    QFETCH(int, slot);
    QFETCH(int, payloadSize);
    QFETCH(QString, firstCell);
    QFETCH(QString, lastCell);

    PtyPair line;
    MonitorFixture fixture;
    fixture.mapPort(3, line);
    fixture.init();
    Ui::TfrmMonitor& ui = fixture.a();
    fixture.panelA.SetPortNumber(3);
    ui.chkGridMonitor->setChecked(true);
    fixture.panelA.ShowReceived("zz");
    setSlots(ui, {Slot(slot), None, None, None, None});
    ui.memModify->setPlainText(QString(payloadSize, u'q'));

    fixture.panelA.SendFrame();
    const qsizetype sent = slot == None ? 0 : payloadSize;
    QCOMPARE(receive(line, std::max<qsizetype>(sent, 1), sent == 0 ? 300 : ioTimeout), QByteArray(sent, 'q'));
    QCOMPARE(ui.grdSnap->Cells(1, 1), firstCell);
    QCOMPARE(ui.grdSnap->Cells(500, 1), lastCell);
    QCOMPARE(ui.grdSnap->Cells(1, 2), QString());
    QCOMPARE(ui.grdSnap->Cells(0, 1), QStringLiteral("Tns"));
}

void tst_monitorSend::checkSumGridFollowsTheEditor_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QStringList>("cells");
    const QStringList digits = {"9",  "9",    "477",   "01dd", "*", "fe22",
                                "49", "0031", "47933", "bb3d", "*", "c6d9"};
    QTest::newRow("digits") << "123456789" << QByteArray("123456789") << digits;
    QTest::newRow("lines joined") << "12345\n6789" << QByteArray("123456789") << digits;
    QTest::newRow("unknown code") << ":x" << QByteArray()
                                  << QStringList{"0", "0",    "0", "0000", "*", "ffff",
                                                 "0", "0000", "0", "0000", "*", "ffff"};
    QTest::newRow("line breaks only")
        << "\n"
        << QByteArray("AB") << QStringList{"", "", "", "", "*", "", "", "", "", "", "*", ""};
}

void tst_monitorSend::checkSumGridFollowsTheEditor() {
    QFETCH(QString, text);
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, cells);
    MonitorFixture fixture;
    fixture.init();
    fixture.a().memModify->setPlainText(QStringLiteral("AB"));
    fixture.a().memModify->setPlainText(text);
    QCOMPARE(fixture.panelA.sendData(), payload);
    QCOMPARE(valueCells(*fixture.a().grdCheckSum), cells);
}

void tst_monitorSend::checkSumGridShowsALongSumWhole() {
    MonitorFixture fixture;
    fixture.init();
    fixture.panelA.show();
    // 100000 × 'z' (0x7a): a sum of eight digits in the 50-pixel column.
    fixture.a().memModify->setPlainText(QString(100000, u'z'));
    StringGrid& grid = *fixture.a().grdCheckSum;
    QCOMPARE(grid.Cells(1, 2), QStringLiteral("12200000"));
    QCOMPARE(GridCellPicture::shown(grid, 1, 2),
             GridCellPicture::expected(grid, 1, 2, QStringLiteral("12200000")));
    QCOMPARE(GridCellPicture::toolTip(grid, 1, 2), QStringLiteral("12200000 · 0xba2840"));
    QCOMPARE(GridCellPicture::toolTip(grid, 2, 2), QStringLiteral("12200000 · 0xba2840"));
}

void tst_monitorSend::autoSendCountsAndResumesWhenThePortReopens() {
    PtyPair line;
    MonitorFixture fixture;
    fixture.mapPort(3, line);
    IniFile ini = fixture.ini();
    ini.writeInteger("comport0", "Port num", 3);
    ini.writeInteger("comport0", "2", Enter);
    fixture.init();
    Ui::TfrmMonitor& ui = fixture.a();
    const MonitorComponents& parts = fixture.panelA.components();
    QVERIFY(fixture.panelA.serialPort()->isOpen());
    ui.memModify->setPlainText(QStringLiteral(":c")); // this refresh already takes "00"

    menuItem(parts.popAutoSend, "N051")->trigger();
    QCOMPARE(ui.pnlInterval->caption(), QStringLiteral("0.5초"));
    for (const QAction* item : parts.popAutoSend->actions())
        QCOMPARE(item->isChecked(), item->objectName() == QStringLiteral("N051"));
    QVERIFY(ui.btnAutoSend->isChecked());
    QVERIFY(parts.tmrAutoSend->isActive());
    QCOMPARE(parts.tmrAutoSend->interval(), 500);
    QCOMPARE(receive(line, 12), QByteArray("01\r\n02\r\n03\r\n"));

    fixture.panelA.CloseComPort();
    (void)receive(line, 100, 300); // a tick already on its way
    QSignalSpy ticks(parts.tmrAutoSend, &QTimer::timeout);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 2, ioTimeout);
    QVERIFY(ui.btnAutoSend->isChecked());
    QVERIFY(fixture.errors.messages().isEmpty());

    // Opening starts the counters again; the ticks send by themselves.
    fixture.panelA.OpenComPort();
    QCOMPARE(receive(line, 8), QByteArray("00\r\n01\r\n"));

    // The button switches it off and on again, keeping the chosen interval.
    PanelWindow window(fixture);
    QTest::mouseClick(ui.btnAutoSend, Qt::LeftButton);
    QVERIFY(!ui.btnAutoSend->isChecked());
    QVERIFY(!parts.tmrAutoSend->isActive());
    idle();
    QTest::mouseClick(ui.btnAutoSend, Qt::LeftButton);
    QVERIFY(ui.btnAutoSend->isChecked());
    QVERIFY(parts.tmrAutoSend->isActive());
    QCOMPARE(parts.tmrAutoSend->interval(), 500);
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorSend::frameWithoutRoomIsRefusedAfterTheWait_data() {
    QTest::addColumn<int>("flowControl");
    QTest::addColumn<int>("payloadSize");
    QTest::addColumn<bool>("firstHeld");
    // A pseudo-terminal never raises DSR: the first frame is held, the second finds no room.
    QTest::newRow("held by DSR flow") << 3 << 5000 << true;
}

void tst_monitorSend::frameWithoutRoomIsRefusedAfterTheWait() {
    QFETCH(int, flowControl);
    QFETCH(int, payloadSize);
    QFETCH(bool, firstHeld);

    PtyPair line;
    MonitorFixture fixture;
    fixture.mapPort(3, line);
    fixture.init();
    PanelWindow window(fixture);
    QVERIFY(window.isActive());
    Ui::TfrmMonitor& ui = fixture.a();
    fixture.panelA.SetPortNumber(3);
    fixture.panelA.SetFlowControl(flowControl);
    ui.chkGridMonitor->setChecked(true);
    ui.memModify->setPlainText(QString(payloadSize, u'z'));
    if (firstHeld)
        window.press(Qt::Key_F5);
    QVERIFY(fixture.errors.messages().isEmpty());

    window.press(Qt::Key_F5);
    // The key came back at once; the frame waits in the panel, and meanwhile nothing else is sent.
    QVERIFY(!fixture.panelA.SendEnabled());
    QCOMPARE(ui.grdSnap->Cells(1, 1), QString());
    window.press(Qt::Key_F6);
    QVERIFY(fixture.errors.messages().isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(fixture.errors.messages().size(), 1, TfrmMonitor::frameWaitMs + ioTimeout);
    QVERIFY2(fixture.errors.messages().constFirst().contains(QStringLiteral("nothing was sent")),
             qPrintable(fixture.errors.messages().constFirst()));
    QCOMPARE(receive(line, 1, 300), QByteArray());
    QCOMPARE(ui.grdSnap->Cells(1, 1), QString());
    idle();
    QVERIFY(ui.actSendData->isEnabled());
}

void tst_monitorSend::frameLargerThanTheBufferGoesInPieces_data() {
    QTest::addColumn<bool>("serial");
    QTest::addColumn<int>("payloadSize");
    QTest::newRow("serial") << true << int(3 * SerialLink::OutBufferSize + 7);
    QTest::newRow("TCP") << false << int(3 * TcpLink::outputBufferSize + 7);
}

void tst_monitorSend::frameLargerThanTheBufferGoesInPieces() {
    QFETCH(bool, serial);
    QFETCH(int, payloadSize);
    PtyPair line;
    MonitorFixture fixture;
    fixture.writeIni("[comport0]\r\nTCP port=" + QByteArray::number(freeTcpPort()) + "\r\n");
    fixture.mapPort(3, line);
    fixture.init();
    PanelWindow window(fixture);
    QVERIFY(window.isActive());
    Ui::TfrmMonitor& ui = fixture.a();
    QTcpSocket client;
    if (serial) {
        fixture.panelA.SetPortNumber(3);
    } else {
        ui.radWinSock->setChecked(true);
        ui.chkServerMode->setChecked(true);
        client.connectToHost(QHostAddress::LocalHost, fixture.panelA.socketPort()->listeningPort());
        QVERIFY(client.waitForConnected(ioTimeout));
        QTRY_VERIFY_WITH_TIMEOUT(fixture.panelA.socketPort()->isConnected(), ioTimeout);
    }
    setSlots(ui, {Stx, Data, Etx, None, None});
    ui.chkGridMonitor->setChecked(true);
    QString text;
    for (int i = 0; i < payloadSize; ++i)
        text += QChar(u'0' + i % 10);
    ui.memModify->setPlainText(text);
    const QByteArray frame = '\x02' + text.toLatin1() + '\x03';
    const QByteArray telnetOffer = serial ? QByteArray() : client.readAll();
    QVERIFY2(fixture.panelA.ActivePortReady(), qPrintable(fixture.errors.messages().join(u'|')));

    window.press(Qt::Key_F5);
    // Not all of it fits yet: the echo and the grid wait, and so does the next send.
    QVERIFY(!fixture.panelA.SendEnabled());
    QCOMPARE(ui.grdSnap->Cells(1, 1), QString());
    QCOMPARE(ui.crtTR->CursorY(), 0);
    QByteArray got;
    const QDeadlineTimer deadline(ioTimeout);
    while (got.size() < frame.size() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        got += serial ? line.read(10) : (client.waitForReadyRead(10), client.readAll());
    }
    if (!serial && !telnetOffer.isEmpty() && got.startsWith(telnetOffer))
        got.remove(0, telnetOffer.size());
    QCOMPARE(got.size(), frame.size());
    QVERIFY(got == frame);
    QTRY_COMPARE_WITH_TIMEOUT(ui.grdSnap->Cells(1, 1), QStringLiteral("02"), ioTimeout);
    QCOMPARE(ui.grdSnap->Cells(2, 1), QStringLiteral("0"));
    QVERIFY(ui.crtTR->CursorY() > 0);
    idle();
    QVERIFY(ui.actSendData->isEnabled());
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorSend::frameInPiecesWaitsFromTheLastPiece() {
    PtyPair line;
    MonitorFixture fixture;
    fixture.mapPort(3, line);
    fixture.init();
    fixture.panelA.SetPortNumber(3);
    constexpr int waitMs = 250;
    fixture.panelA.setFrameWaitMs(waitMs);
    const QByteArray payload(60000, 'p');
    fixture.a().memModify->setPlainText(QString::fromLatin1(payload));
    QElapsedTimer clock;
    clock.start();
    fixture.panelA.SendFrame();
    // The far end reads slowly: each piece goes out well within the wait, the whole frame not.
    QByteArray got;
    const QDeadlineTimer deadline(ioTimeout);
    while (got.size() < payload.size() && !deadline.hasExpired() && fixture.errors.messages().isEmpty()) {
        QTest::qWait(waitMs / 10);
        char chunk[2048];
        const ssize_t n = ::read(line.masterFd(), chunk, sizeof chunk);
        if (n > 0)
            got.append(chunk, n);
    }
    QVERIFY2(fixture.errors.messages().isEmpty(), qPrintable(fixture.errors.messages().join(u'|')));
    QVERIFY(got == payload);
    QVERIFY2(clock.elapsed() > waitMs, qPrintable(QString::number(clock.elapsed())));

    // A far end that stops reading leaves the rest unsent, and says how much went. Meanwhile no
    // file goes between the pieces.
    fixture.panelA.SendFrame();
    QVERIFY_THROWS_EXCEPTION(PlatformError, fixture.panelA.fileSendTool().send(fixture.folder.iniPath()));
    QTRY_COMPARE_WITH_TIMEOUT(fixture.errors.messages().size(), 1, ioTimeout);
    const QString message = fixture.errors.messages().constFirst();
    QVERIFY2(message.contains(QStringLiteral("of the frame of 60000 bytes")) &&
                 message.contains(QStringLiteral("the rest was not sent")),
             qPrintable(message));
    QVERIFY(fixture.panelA.SendEnabled());
}

void tst_monitorSend::frameWaitsForRoomAndGoesOnceItComes() {
    PtyPair line;
    MonitorFixture fixture;
    fixture.mapPort(3, line);
    fixture.init();
    PanelWindow window(fixture);
    QVERIFY(window.isActive());
    Ui::TfrmMonitor& ui = fixture.a();
    auto wires = std::make_shared<ScriptedLineControl::State>();
    wires->lines->dsr = false;
    fixture.panelA.SetPortNumber(3);
    fixture.panelA.serialPort()->setLineControl(std::make_unique<ScriptedLineControl>(wires));
    fixture.panelA.SetFlowControl(3); // transmit while DSR is high
    ui.chkGridMonitor->setChecked(true);
    const int payloadSize = 5000;
    ui.memModify->setPlainText(QString(payloadSize, u'z'));

    window.press(Qt::Key_F5); // held by DSR, filling most of the buffer
    window.press(Qt::Key_F5); // finds no room and waits
    QVERIFY(!fixture.panelA.SendEnabled());
    QCOMPARE(ui.grdSnap->Cells(1, 1), QString());

    QTimer::singleShot(500, &fixture.panelA, [&] { wires->lines->dsr = true; });
    QCOMPARE(receive(line, 2 * payloadSize).size(), 2 * payloadSize);
    QCOMPARE(ui.grdSnap->Cells(1, 1), QStringLiteral("z"));
    idle();
    QVERIFY(fixture.panelA.SendEnabled());
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorSend::sendItemsSwitchThroughTheirFiles_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("firstFile");
    QTest::addColumn<QString>("fifthFile");
    QTest::newRow("Monitor A") << 0 << "SendItem01.txt"
                               << "SendItem05.txt";
    QTest::newRow("Monitor B") << 1 << "SendItem11.txt"
                               << "SendItem15.txt";
}

void tst_monitorSend::sendItemsSwitchThroughTheirFiles() {
    QFETCH(int, tag);
    QFETCH(QString, firstFile);
    QFETCH(QString, fifthFile);

    MonitorFixture fixture;
    fixture.folder.write(fifthFile, "\xC7\xD1\xB1\xDB\rline2");
    fixture.init();
    PanelWindow window(fixture);
    TfrmMonitor& panel = tag == 0 ? fixture.panelA : fixture.panelB;
    Ui::TfrmMonitor& ui = FormAccess::form(panel);
    const QString first = QStringLiteral("첫째\n\nAB");
    ui.memModify->setPlainText(first);

    QTest::mouseClick(sendItemButton(ui, 5), Qt::LeftButton);
    QCOMPARE(fixture.folder.read(firstFile), QByteArray("\xC3\xB9\xC2\xB0\r\n\r\nAB"));
    QCOMPARE(ui.memModify->toPlainText(), QStringLiteral("한글\nline2"));
    QCOMPARE(panel.sendData(), QByteArray("\xC7\xD1\xB1\xDBline2"));
    QVERIFY(sendItemButton(ui, 5)->isChecked());
    QVERIFY(!sendItemButton(ui, 1)->isChecked());

    QTest::mouseClick(sendItemButton(ui, 1), Qt::LeftButton);
    QCOMPARE(ui.memModify->toPlainText(), first);
    // Looked at, not changed: the file keeps its bytes, its lone CR included.
    QCOMPARE(fixture.folder.read(fifthFile), QByteArray("\xC7\xD1\xB1\xDB\rline2"));
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorSend::currentSlotButtonNeitherSavesNorLoads() {
    MonitorFixture fixture;
    fixture.init();
    PanelWindow window(fixture);
    Ui::TfrmMonitor& ui = fixture.a();
    fixture.folder.write(QStringLiteral("SendItem01.txt"), "on disk");
    ui.memModify->setPlainText(QStringLiteral("typed"));
    QTest::mouseClick(ui.btnSendItem01, Qt::LeftButton);
    QCOMPARE(ui.memModify->toPlainText(), QStringLiteral("typed"));
    QCOMPARE(fixture.folder.read(QStringLiteral("SendItem01.txt")), QByteArray("on disk"));
    QVERIFY(ui.btnSendItem01->isChecked());
}

void tst_monitorSend::failedSwitchKeepsTheEditorOnItsSlot_data() {
    QTest::addColumn<QString>("blocked");
    QTest::newRow("cannot write the slot left") << "SendItem01.txt";
    QTest::newRow("cannot read the slot chosen") << "SendItem02.txt";
}

void tst_monitorSend::failedSwitchKeepsTheEditorOnItsSlot() {
    QFETCH(QString, blocked);
    MonitorFixture fixture;
    fixture.folder.write(QStringLiteral("SendItem03.txt"), "three");
    fixture.init();
    PanelWindow window(fixture);
    Ui::TfrmMonitor& ui = fixture.a();
    QDir folder(fixture.folder.path());
    // A folder in the file's place: neither root nor anyone else can read or write it as a file.
    QVERIFY(folder.mkdir(blocked));
    ui.memModify->setPlainText(QStringLiteral("one"));

    QTest::mouseClick(ui.btnSendItem02, Qt::LeftButton);
    QCOMPARE(fixture.errors.messages().size(), 1);
    QVERIFY(fixture.errors.messages().constFirst().contains(blocked));
    QCOMPARE(ui.memModify->toPlainText(), QStringLiteral("one"));
    QVERIFY(ui.btnSendItem01->isChecked());
    QVERIFY(!ui.btnSendItem02->isChecked());

    // The editor is still on slot 1: the next switch saves its text there and nowhere else.
    QVERIFY(folder.rmdir(blocked));
    QTest::mouseClick(ui.btnSendItem03, Qt::LeftButton);
    QCOMPARE(fixture.folder.read(QStringLiteral("SendItem01.txt")), QByteArray("one"));
    QVERIFY(!folder.exists(QStringLiteral("SendItem02.txt")));
    QCOMPARE(ui.memModify->toPlainText(), QStringLiteral("three"));
    QCOMPARE(fixture.errors.messages().size(), 1);
}

void tst_monitorSend::unreadSendItemIsNotSavedOver() {
    MonitorFixture fixture;
    // A folder in the file's place stands for a file that cannot be read.
    QVERIFY(QDir(fixture.folder.path()).mkdir(QStringLiteral("SendItem01.txt")));
    fixture.init();
    QCOMPARE(fixture.errors.messages().size(), 1);

    // The empty editor never held the file's text: closing does not try to write it.
    fixture.panelA.SaveSettings();
    QCOMPARE(fixture.errors.messages().size(), 1);

    // Text the user wrote there is saved (and here fails, loudly).
    QTest::keyClicks(fixture.a().memModify, QStringLiteral("new"));
    fixture.panelA.SaveSettings();
    QCOMPARE(fixture.errors.messages().size(), 2);
    QVERIFY(fixture.errors.messages().constLast().contains(QStringLiteral("SendItem01.txt")));
}

void tst_monitorSend::sendItemKeepsItsBytesWhenOnlyLookedAt_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("bytes code page 949 cannot decode") << QByteArray("ok\xA1\x00\x80\xC9\xFE\xFF\xFE", 9);
    QTest::newRow("UTF-8 text") << QByteArray("h\xC3\xA9llo \xE2\x9C\x93 \xED\x95\x9C\xEA\xB8\x80");
    QTest::newRow("lone line feeds") << QByteArray("ATZ\nATI\n");
}

void tst_monitorSend::sendItemKeepsItsBytesWhenOnlyLookedAt() {
    QFETCH(QByteArray, bytes);
    MonitorFixture fixture;
    fixture.folder.write(QStringLiteral("SendItem02.txt"), bytes);
    fixture.init();
    PanelWindow window(fixture);
    Ui::TfrmMonitor& ui = fixture.a();

    // Looked at, left for another slot, looked at again and closed with: the file stays as it is.
    QTest::mouseClick(ui.btnSendItem02, Qt::LeftButton);
    QTest::mouseClick(ui.btnSendItem01, Qt::LeftButton);
    QTest::mouseClick(ui.btnSendItem02, Qt::LeftButton);
    fixture.panelA.SaveSettings();
    QCOMPARE(fixture.folder.read(QStringLiteral("SendItem02.txt")), bytes);
    QVERIFY(!QFile::exists(fixture.folder.filePath(QStringLiteral("SendItem01.txt"))));
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorSend::sendItemBeyondTheBoundIsRefused() {
    MonitorFixture fixture;
    const QByteArray big(SendItemFile::MaxBytes + 1, 'a');
    fixture.folder.write(QStringLiteral("SendItem02.txt"), big);
    fixture.init();
    PanelWindow window(fixture);
    Ui::TfrmMonitor& ui = fixture.a();
    ui.memModify->setPlainText(QStringLiteral("one"));

    QTest::mouseClick(ui.btnSendItem02, Qt::LeftButton);
    QCOMPARE(
        fixture.errors.messages(),
        QStringList{QStringLiteral("The send text \"%1\" is larger than 1048576 bytes; it was not loaded.")
                        .arg(fixture.folder.filePath(QStringLiteral("SendItem02.txt")))});
    QCOMPARE(ui.memModify->toPlainText(), QStringLiteral("one"));
    QVERIFY(ui.btnSendItem01->isChecked());
    fixture.panelA.SaveSettings();
    QCOMPARE(fixture.folder.read(QStringLiteral("SendItem02.txt")), big);
}

void tst_monitorSend::insertionMenuInsertsAtTheCaret_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QByteArray>("payload");

    const QByteArray year = QByteArray::number(QDate::currentDate().year());
    QTest::newRow("mid-line") << "AB\nCD" << 4 << 4 << QByteArray("Y41") << "AB\nC:YD" << 6
                              << "ABC" + year + "D";
    QTest::newRow("selection kept") << "AB\nCD" << 0 << 2 << QByteArray("menShortCount") << "AB:c\nCD" << 4
                                    << QByteArray("AB00CD");
    QTest::newRow("selection made backwards") << "AB\nCD" << 5 << 3 << QByteArray("N1231")
                                              << "AB\nCD0123456789" << 15 << QByteArray("ABCD0123456789");

    QString list = QStringLiteral("{");
    QByteArray bytes;
    for (int value = 0; value < 256; ++value) {
        list += QStringLiteral("%1 ").arg(value, 2, 16, QLatin1Char('0')).toUpper();
        bytes += char(value);
    }
    list += u'}';
    QTest::newRow("all byte values") << "" << 0 << 0 << QByteArray("N0102031") << list << 770 << bytes;
}

void tst_monitorSend::insertionMenuInsertsAtTheCaret() {
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QByteArray, item);
    QFETCH(QString, result);
    QFETCH(int, caret);
    QFETCH(QByteArray, payload);

    MonitorFixture fixture;
    fixture.init();
    PanelWindow window(fixture);
    QVERIFY(window.isActive());
    QPlainTextEdit* editor = fixture.a().memModify;
    editor->setPlainText(text);
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);

    menuItem(fixture.panelA.components().popSpecialChar, item.constData())->trigger();
    QCOMPARE(editor->toPlainText(), result);
    QCOMPARE(editor->textCursor().position(), caret);
    QVERIFY(!editor->textCursor().hasSelection());
    QCOMPARE(fixture.panelA.sendData(), payload);
    QTRY_VERIFY(editor->hasFocus());
}

void tst_monitorSend::mousePressOpensTheMenus_data() {
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<QByteArray>("menu");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("special chars, right")
        << QByteArray("btnSpecialChars") << QByteArray("popSpecialChar") << Qt::RightButton;
    QTest::newRow("special chars, left")
        << QByteArray("btnSpecialChars") << QByteArray("popSpecialChar") << Qt::LeftButton;
    QTest::newRow("interval") << QByteArray("pnlInterval") << QByteArray("popAutoSend") << Qt::LeftButton;
}

void tst_monitorSend::mousePressOpensTheMenus() {
    QFETCH(QByteArray, control);
    QFETCH(QByteArray, menu);
    QFETCH(Qt::MouseButton, button);
    MonitorFixture fixture;
    fixture.init();
    PanelWindow window(fixture);
    QVERIFY(window.isActive());
    auto* widget = fixture.panelA.findChild<QWidget*>(QString::fromLatin1(control));
    auto* popup = fixture.panelA.findChild<QMenu*>(QString::fromLatin1(menu));
    QVERIFY(widget && popup);
    QTest::mousePress(widget, button);
    QTRY_VERIFY(popup->isVisible());
    popup->close();
}

int main(int argc, char** argv) {
    // Errors raised in event handlers reach the general handler, as in the program.
    GuardedApplication app(argc, argv);
    tst_monitorSend test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_monitorSend.moc"
