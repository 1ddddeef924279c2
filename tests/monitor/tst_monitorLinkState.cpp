#include "FormAccess.h"
#include "FreeTcpPort.h"
#include "IoTimeout.h"
#include "MonitorFixture.h"
#include "links/SerialLink.h"
#include "links/TcpLink.h"
#include "platform/PlatformError.h"
#include "translations/InterfaceLanguage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>

namespace {

// The state line's whole text, as its tool tip holds it.
QString stateLine(const Ui::TfrmMonitor& ui) {
    return ui.labLinkState->toolTip();
}

// Presses a mouse button where the user would, through the window, so that a context menu opens
// as it does for a real press.
void pressAt(QWidget* target, Qt::MouseButton button) {
    QWidget* window = target->window();
    const QPoint at = target->mapTo(window, target->rect().center());
    QTest::mousePress(window->windowHandle(), button, {}, at);
    QTest::mouseRelease(window->windowHandle(), button, {}, at);
}

// Chooses the entry of a menu that has popped up, by a click on it.
void choose(QMenu* menu, const QString& caption) {
    QTRY_VERIFY(menu->isVisible());
    for (QAction* entry : menu->actions()) {
        if (entry->text() == caption) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no entry %1").arg(caption)));
}

template <typename Dialog> Dialog* openDialog(const TfrmMonitor& panel, const char* name) {
    Dialog* dialog = nullptr;
    (void)QTest::qWaitFor(
        [&] { return (dialog = panel.findChild<Dialog*>(QString::fromLatin1(name))) != nullptr; }, ioTimeout);
    return dialog;
}

void clickButton(QDialog* dialog, QDialogButtonBox::StandardButton which) {
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
}

// The address dialog, answered with OK and this text, telnet as it was.
TfrmMonitor::AddressPrompt answer(const QString& address) {
    return [address](QWidget*, const QString&, bool telnet) {
        return std::optional(TfrmMonitor::AddressAnswer{address, telnet});
    };
}

std::unique_ptr<QTcpSocket> accepted(QTcpServer& server) {
    if (!server.hasPendingConnections())
        server.waitForNewConnection(ioTimeout);
    return std::unique_ptr<QTcpSocket>(server.nextPendingConnection());
}

} // namespace

class tst_monitorLinkState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void serialStatesAreShown();
    void clientStatesAreShown();
    void serverStatesAreShown();
    void wordsFitTheirPlace_data();
    void wordsFitTheirPlace();
    void longAddressIsShortenedNotCut();
    void serverSettingsFromTheContextMenu();
    void serverBoxWithoutPortAsksFirst();
    void addressDialogChoosesRaw();
    void deviceChosenByItsPath();
    void startOpensWhatTheCommandLineNames();
};

void tst_monitorLinkState::serialStatesAreShown() {
    PtyPair line;
    QVERIFY(line.isValid());
    MonitorFixture fixture;
    fixture.initOnCom3(line);
    PanelWindow window(fixture);
    QVERIFY(window.isActive());
    Ui::TfrmMonitor& ui = fixture.a();
    const QString device = line.slavePath();
    QCOMPARE(stateLine(ui), QStringLiteral("COM3 열림: %1").arg(device));
    QCOMPARE(ui.btnOpen->text(), QStringLiteral("Close"));

    QTest::mouseClick(ui.btnOpen, Qt::LeftButton);
    QCOMPARE(stateLine(ui), QStringLiteral("COM3 닫힘: %1").arg(device));
    QCOMPARE(ui.btnOpen->text(), QStringLiteral("Open"));
    QTest::mouseClick(ui.btnOpen, Qt::LeftButton);
    QCOMPARE(stateLine(ui), QStringLiteral("COM3 열림: %1").arg(device));

    // A number without a device: the reason the "X" gives.
    QTest::mouseClick(ui.labPortNumber, Qt::LeftButton, {}, QPoint(3, 4));
    choose(fixture.panelA.components().popComNumber, QStringLiteral("COM7"));
    QCOMPARE(ui.labPortNumber->text(), QStringLiteral("X"));
    QVERIFY(!ui.labPortNumber->toolTip().isEmpty());
    QCOMPARE(stateLine(ui), QStringLiteral("COM7 열기 실패: %1").arg(ui.labPortNumber->toolTip()));
    QCOMPARE(ui.btnOpen->text(), QStringLiteral("Open"));
    // The shown line is the tool tip's text, shortened where it must be.
    QVERIFY(ui.labLinkState->fontMetrics().horizontalAdvance(ui.labLinkState->text()) <=
            ui.labLinkState->contentsRect().width());
}

void tst_monitorLinkState::clientStatesAreShown() {
    MonitorFixture fixture;
    fixture.init();
    Ui::TfrmMonitor& ui = fixture.a();
    TcpLink* sock = fixture.panelA.socketPort();
    ui.radWinSock->setChecked(true);
    QTcpServer gone;
    QVERIFY(gone.listen(QHostAddress::LocalHost, 0));
    const QString refused = QStringLiteral("127.0.0.1:%1").arg(gone.serverPort());
    gone.close();
    fixture.panelA.setAddressPrompt(answer(refused));
    ui.btnConnectToServer->click();
    QTRY_COMPARE_WITH_TIMEOUT(ui.labSockMessage->text(), refused + QStringLiteral("\n연결 거부됨"),
                              ioTimeout);
    QCOMPARE(stateLine(ui), refused + QStringLiteral(" connect failed: 연결 거부됨"));

    // A success after a failure reads as one.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const QString address = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
    fixture.panelA.setAddressPrompt(answer(address));
    ui.btnConnectToServer->click();
    QTRY_VERIFY_WITH_TIMEOUT(sock->isConnected(), ioTimeout);
    QCOMPARE(ui.labSockMessage->text(), QStringLiteral("연결됨\n") + address);
    QCOMPARE(stateLine(ui), address + QStringLiteral("에 연결됨"));
    std::unique_ptr<QTcpSocket> peer = accepted(server);
    QVERIFY(peer);

    peer->disconnectFromHost();
    QTRY_VERIFY_WITH_TIMEOUT(!sock->isOpen(), ioTimeout);
    QCOMPARE(ui.labSockMessage->text(), address + QStringLiteral("\n상대가 끊음"));

    // With reconnecting on, the wait is counted, and the connection that comes reads as connected.
    fixture.panelA.findChild<QAction*>(QStringLiteral("mnReconnectTcp"))->trigger();
    ui.btnConnectToServer->click();
    QTRY_VERIFY_WITH_TIMEOUT(sock->isConnected(), ioTimeout);
    peer = accepted(server);
    QVERIFY(peer);
    peer->disconnectFromHost();
    QTRY_VERIFY_WITH_TIMEOUT(!sock->isOpen(), ioTimeout);
    QCOMPARE(ui.labSockMessage->text(), address + QStringLiteral("\n1초 후 다시 접속"));
    QCOMPARE(stateLine(ui), address + QStringLiteral(": 1초 후 다시 접속"));
    QTRY_VERIFY_WITH_TIMEOUT(sock->isConnected(), ioTimeout);
    QCOMPARE(ui.labSockMessage->text(), QStringLiteral("연결됨\n") + address);

    // Reconnecting switched off during the wait: the wait is no longer shown.
    peer = accepted(server);
    QVERIFY(peer);
    peer->disconnectFromHost();
    QTRY_VERIFY_WITH_TIMEOUT(!sock->isOpen(), ioTimeout);
    QCOMPARE(ui.labSockMessage->text(), address + QStringLiteral("\n1초 후 다시 접속"));
    fixture.panelA.findChild<QAction*>(QStringLiteral("mnReconnectTcp"))->trigger();
    QCOMPARE(ui.labSockMessage->text(), address + QStringLiteral("\n상대가 끊음"));
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorLinkState::serverStatesAreShown() {
    MonitorFixture fixture;
    fixture.writeIni("[comport0]\r\nTCP port=" + QByteArray::number(freeTcpPort()) + "\r\n");
    fixture.init();
    Ui::TfrmMonitor& ui = fixture.a();
    TcpLink* sock = fixture.panelA.socketPort();
    ui.radWinSock->setChecked(true);
    ui.chkServerMode->setChecked(true);
    const QString listening = QStringLiteral("0.0.0.0:%1").arg(sock->listeningPort());
    QCOMPARE(ui.labSockMessage->text(), QStringLiteral("Server mode\n") + listening);
    QCOMPARE(stateLine(ui), listening + QStringLiteral("에서 대기 중"));

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, sock->listeningPort());
    QVERIFY(client.waitForConnected(ioTimeout));
    const QString peer = QStringLiteral("127.0.0.1:%1").arg(client.localPort());
    QTRY_COMPARE_WITH_TIMEOUT(ui.labSockMessage->text(), QStringLiteral("클라이언트 접속\n") + peer,
                              ioTimeout);
    QCOMPARE(stateLine(ui), QStringLiteral("%1 접속함 (%2에서 대기)").arg(peer, listening));

    client.disconnectFromHost();
    QTRY_COMPARE_WITH_TIMEOUT(ui.labSockMessage->text(), QStringLiteral("클라이언트 나감\n") + peer,
                              ioTimeout);
    QCOMPARE(stateLine(ui), QStringLiteral("%1 나감, %2에서 대기 중").arg(peer, listening));
    QVERIFY(sock->isOpen());
}

void tst_monitorLinkState::wordsFitTheirPlace_data() {
    QTest::addColumn<bool>("english");
    QTest::newRow("Korean") << false;
    QTest::newRow("English") << true;
}

// Every state's lines, with addresses of a usual length, fit the TCP message whole.
void tst_monitorLinkState::wordsFitTheirPlace() {
    QFETCH(bool, english);
    std::optional<InterfaceTranslation> translation;
    if (english)
        translation.emplace(InterfaceLanguage::English);
    MonitorFixture fixture;
    fixture.init();
    const QLabel* label = fixture.a().labSockMessage;
    const QFontMetrics metrics(label->font());
    QVERIFY(2 * metrics.lineSpacing() <= label->contentsRect().height());
    const QLabel* stateLine = fixture.a().labLinkState;
    QVERIFY(stateLine->fontMetrics().lineSpacing() <= stateLine->contentsRect().height());
    using Kind = LinkState::Kind;
    using Failure = LinkState::Failure;
    const QString at = QStringLiteral("192.168.100.20:502");
    const QString peer = QStringLiteral("10.0.100.21:40000");
    const LinkState states[] = {
        {Kind::ClientMode},
        {Kind::Connecting, at},
        {Kind::Connected, at},
        {Kind::ConnectFailed, at, {}, Failure::Refused},
        {Kind::ConnectFailed, at, {}, Failure::HostNotFound},
        {Kind::ConnectFailed, at, {}, Failure::NoAnswer, 10},
        {Kind::ConnectFailed, at, {}, Failure::InvalidAddress},
        {Kind::ConnectFailed, {}, {}, Failure::InvalidAddress},
        {Kind::ConnectFailed, at, {}, Failure::Other},
        {Kind::PeerClosed, at},
        {Kind::Reconnecting, at, {}, Failure::Other, 30},
        {Kind::ServerMode},
        {Kind::Listening, at},
        {Kind::ClientAttached, at, peer},
        {Kind::ClientLeft, at, peer},
    };
    for (const LinkState& state : states) {
        const LinkStateText text(state);
        QVERIFY(text.lines().size() <= 2);
        for (const QString& line : text.lines())
            QVERIFY2(metrics.horizontalAdvance(line) <= label->contentsRect().width(), qPrintable(line));
    }
}

void tst_monitorLinkState::longAddressIsShortenedNotCut() {
    MonitorFixture fixture;
    fixture.init();
    Ui::TfrmMonitor& ui = fixture.a();
    ui.radWinSock->setChecked(true);
    const QString address = QStringLiteral("a-rather-long-host-name.invalid:5020");
    fixture.panelA.setAddressPrompt(answer(address));
    ui.btnConnectToServer->click();
    QTRY_VERIFY_WITH_TIMEOUT(ui.labSockMessage->toolTip().contains(QStringLiteral("호스트 없음")), ioTimeout);
    QCOMPARE(ui.labSockMessage->toolTip(), address + QStringLiteral(" connect failed: 호스트 없음"));
    const QStringList shown = ui.labSockMessage->text().split(QLatin1Char('\n'));
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown[0].contains(QStringLiteral("…")));
    QVERIFY(shown[0].startsWith(QStringLiteral("a-")) && shown[0].endsWith(QStringLiteral(":5020")));
    QCOMPARE(shown[1], QStringLiteral("호스트 없음"));
    for (const QString& line : shown)
        QVERIFY(ui.labSockMessage->fontMetrics().horizontalAdvance(line) <=
                ui.labSockMessage->contentsRect().width());
}

void tst_monitorLinkState::serverSettingsFromTheContextMenu() {
    MonitorFixture fixture;
    fixture.init();
    PanelWindow window(fixture);
    QVERIFY(window.isActive());
    Ui::TfrmMonitor& ui = fixture.a();
    TcpLink* sock = fixture.panelA.socketPort();
    QTest::mouseClick(ui.radWinSock, Qt::LeftButton, {}, QPoint(5, ui.radWinSock->height() / 2));
    QVERIFY(ui.radWinSock->isChecked());

    pressAt(ui.chkServerMode, Qt::RightButton);
    choose(fixture.panelA.socketMenu(), QStringLiteral("서버 설정(&S)..."));
    auto* dialog = openDialog<QDialog>(fixture.panelA, "dlgTcpServer");
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    auto* port = dialog->findChild<QSpinBox*>(QStringLiteral("spnServerPort"));
    auto* bind = dialog->findChild<QComboBox*>(QStringLiteral("cbxServerBind"));
    auto* telnet = dialog->findChild<QCheckBox*>(QStringLiteral("chkServerTelnet"));
    QCOMPARE(port->value(), 23);
    QVERIFY(telnet->isChecked());
    const quint16 chosen = freeTcpPort();
    port->selectAll();
    QTest::keyClicks(port, QString::number(chosen));
    QTest::keyClick(bind, Qt::Key_Down); // from every address to loopback
    QTest::mouseClick(telnet, Qt::LeftButton, {}, QPoint(6, telnet->height() / 2));
    clickButton(dialog, QDialogButtonBox::Ok);

    QCOMPARE(fixture.ini().readString("comport0", "TCP port"), QByteArray::number(chosen));
    QCOMPARE(fixture.ini().readString("comport0", "TCP bind"), QByteArray("127.0.0.1"));
    QCOMPARE(fixture.ini().readString("comport0", "Telnet"), QByteArray("0"));
    QVERIFY(!sock->telnet());

    QTest::mouseClick(ui.chkServerMode, Qt::LeftButton, {}, QPoint(6, ui.chkServerMode->height() / 2));
    QVERIFY(sock->isOpen());
    QCOMPARE(sock->listeningPort(), chosen);
    QCOMPARE(ui.labSockMessage->text(), QStringLiteral("Server mode\n127.0.0.1:%1").arg(chosen));
    // Raw: the client's telnet command is data, and nothing answers it.
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, chosen);
    QVERIFY(client.waitForConnected(ioTimeout));
    QTRY_VERIFY_WITH_TIMEOUT(sock->isConnected(), ioTimeout);
    QByteArray arrived;
    connect(sock, &Link::received, this, [&](const RxBlock& block) { arrived += block.bytes; });
    client.write(QByteArray("\xff\xfb\x01", 3));
    QTRY_COMPARE_WITH_TIMEOUT(arrived, QByteArray("\xff\xfb\x01", 3), ioTimeout);
    sock->write("Z");
    QVERIFY(client.waitForReadyRead(ioTimeout));
    QCOMPARE(client.readAll(), QByteArray("Z"));
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorLinkState::serverBoxWithoutPortAsksFirst() {
    MonitorFixture fixture;
    fixture.init();
    PanelWindow window(fixture);
    QVERIFY(window.isActive());
    Ui::TfrmMonitor& ui = fixture.a();
    TcpLink* sock = fixture.panelA.socketPort();
    ui.radWinSock->setChecked(true);
    const QPoint box(6, ui.chkServerMode->height() / 2);

    QTest::mouseClick(ui.chkServerMode, Qt::LeftButton, {}, box);
    auto* dialog = openDialog<QDialog>(fixture.panelA, "dlgTcpServer");
    QVERIFY(dialog);
    QVERIFY(!sock->isOpen());
    QCOMPARE(ui.labSockMessage->text(), QStringLiteral("Server mode"));
    clickButton(dialog, QDialogButtonBox::Cancel);
    QTRY_VERIFY(!ui.chkServerMode->isChecked());
    QCOMPARE(ui.labSockMessage->text(), QStringLiteral("Client mode"));
    QVERIFY(!sock->isOpen());
    QTRY_VERIFY(!fixture.panelA.findChild<QDialog*>(QStringLiteral("dlgTcpServer")));

    QTest::mouseClick(ui.chkServerMode, Qt::LeftButton, {}, box);
    dialog = openDialog<QDialog>(fixture.panelA, "dlgTcpServer");
    QVERIFY(dialog);
    const quint16 chosen = freeTcpPort();
    dialog->findChild<QSpinBox*>(QStringLiteral("spnServerPort"))->setValue(chosen);
    clickButton(dialog, QDialogButtonBox::Ok);
    QVERIFY(ui.chkServerMode->isChecked());
    QCOMPARE(sock->listeningPort(), chosen);
    QCOMPARE(fixture.ini().readString("comport0", "TCP port"), QByteArray::number(chosen));
    QCOMPARE(fixture.ini().readString("comport0", "TCP bind"), QByteArray());
    QCOMPARE(ui.labSockMessage->text(), QStringLiteral("Server mode\n0.0.0.0:%1").arg(chosen));
}

void tst_monitorLinkState::addressDialogChoosesRaw() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    MonitorFixture fixture;
    fixture.init();
    Ui::TfrmMonitor& ui = fixture.a();
    TcpLink* sock = fixture.panelA.socketPort();
    ui.radWinSock->setChecked(true);
    bool offered = false;
    fixture.panelA.setAddressPrompt([&](QWidget*, const QString&, bool telnet) {
        offered = telnet;
        return std::optional(
            TfrmMonitor::AddressAnswer{QStringLiteral("127.0.0.1:%1").arg(server.serverPort()), false});
    });
    ui.btnConnectToServer->click();
    QVERIFY(offered);
    QVERIFY(!sock->telnet());
    QCOMPARE(fixture.ini().readString("comport0", "Telnet"), QByteArray("0"));
    QTRY_VERIFY_WITH_TIMEOUT(sock->isConnected(), ioTimeout);
    const std::unique_ptr<QTcpSocket> peer = accepted(server);
    QVERIFY(peer);
    sock->write(QByteArray("\xff\r", 2));
    QTRY_COMPARE_WITH_TIMEOUT(peer->bytesAvailable(), 2, ioTimeout);
    QCOMPARE(peer->readAll(), QByteArray("\xff\r", 2));
}

void tst_monitorLinkState::deviceChosenByItsPath() {
    PtyPair line;
    QVERIFY(line.isValid());
    MonitorFixture fixture;
    fixture.init();
    PanelWindow window(fixture);
    QVERIFY(window.isActive());
    Ui::TfrmMonitor& ui = fixture.a();
    const auto chooseDevice = [&] {
        QTest::mouseClick(ui.labPortNumber, Qt::LeftButton, {}, QPoint(3, 4));
        choose(fixture.panelA.components().popComNumber, QStringLiteral("장치 선택..."));
        return openDialog<QDialog>(fixture.panelA, "dlgDevice");
    };

    QDialog* dialog = chooseDevice();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    // A device the system lists is taken by a click on its row.
    auto* list = dialog->findChild<QTableWidget*>(QStringLiteral("tblDevices"));
    auto* path = dialog->findChild<QLineEdit*>(QStringLiteral("edtDevicePath"));
    if (list->rowCount() > 0) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0, 1)).center());
        QCOMPARE(path->text(), list->item(0, 0)->text());
    }
    clickButton(dialog, QDialogButtonBox::Cancel);
    QTRY_VERIFY(!fixture.panelA.findChild<QDialog*>(QStringLiteral("dlgDevice")));
    QCOMPARE(fixture.panelA.serialPort()->ComNumber(), 0);

    dialog = chooseDevice();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    QVERIFY(!ok->isEnabled());
    path = dialog->findChild<QLineEdit*>(QStringLiteral("edtDevicePath"));
    QTest::keyClicks(path, line.slavePath());
    QVERIFY(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);

    QVERIFY(fixture.panelA.serialPort()->isOpen());
    QCOMPARE(fixture.panelA.serialPort()->ComNumber(), 5);
    QCOMPARE(ui.labPortNumber->text(), QStringLiteral("5"));
    QCOMPARE(fixture.ini().readString("Ports", "COM5"), line.slavePath().toLocal8Bit());
    QCOMPARE(fixture.ini().readString("comport0", "Port num"), QByteArray("5"));
    QCOMPARE(stateLine(ui), QStringLiteral("COM5 열림: %1").arg(line.slavePath()));
    line.write("hi");
    QTRY_COMPARE_WITH_TIMEOUT(ui.crtTR->CursorX(), 2, ioTimeout);
}

void tst_monitorLinkState::startOpensWhatTheCommandLineNames() {
    PtyPair first;
    PtyPair second;
    QVERIFY(first.isValid() && second.isValid());
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    MonitorFixture fixture;
    fixture.writeIni("[comport1]\r\nTCP port=" + QByteArray::number(freeTcpPort()) + "\r\n");
    fixture.mapPort(3, second);
    fixture.init();

    fixture.panelA.OpenAtStart(first.slavePath());
    QCOMPARE(fixture.panelA.serialPort()->ComNumber(), 5);
    QVERIFY(fixture.panelA.serialPort()->isOpen());
    fixture.panelB.OpenAtStart(QStringLiteral("com3"));
    QCOMPARE(fixture.panelB.serialPort()->ComNumber(), 3);
    QVERIFY(fixture.panelB.serialPort()->isOpen());

    fixture.b().radWinSock->setChecked(true);
    fixture.b().chkServerMode->setChecked(true);
    QVERIFY(fixture.panelB.socketPort()->isOpen());
    fixture.panelB.OpenAtStart(QStringLiteral("127.0.0.1:%1").arg(server.serverPort()));
    QVERIFY(fixture.b().radWinSock->isChecked());
    QVERIFY(!fixture.b().chkServerMode->isChecked());
    QVERIFY(fixture.b().btnConnectToServer->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(fixture.panelB.socketPort()->isConnected(), ioTimeout);

    QVERIFY_THROWS_EXCEPTION(PlatformError, fixture.panelA.OpenAtStart(QStringLiteral("COM31")));
    QVERIFY_THROWS_EXCEPTION(PlatformError, fixture.panelA.OpenAtStart(QStringLiteral("no-such-thing")));
}

QTEST_MAIN(tst_monitorLinkState)
#include "tst_monitorLinkState.moc"
