#include "FormAccess.h"
#include "FreeTcpPort.h"
#include "IoTimeout.h"
#include "MonitorFixture.h"
#include "SilentListener.h"
#include "addons/answers/AnswerRules.h"
#include "codec/SnapCell.h"
#include "links/SerialLink.h"
#include "links/TcpLink.h"
#include "monitor/MenuTable.h"
#include "platform/PlatformError.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMenu>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>

namespace {

// Monitor A's server on a TCP port that is free now.
QByteArray freeTcpPortIni() {
    return "[comport0]\r\nTCP port=" + QByteArray::number(freeTcpPort()) + "\r\n";
}

// The test's end of a TCP connection: a plain socket, so the test sees the wire exactly.
class Peer {
public:
    // Connects to a listening panel.
    explicit Peer(quint16 port)
        : m_socket(std::make_unique<QTcpSocket>()) {
        collect();
        m_socket->connectToHost(QHostAddress::LocalHost, port);
    }
    // Takes over a connection that a panel made.
    explicit Peer(QTcpSocket* accepted)
        : m_socket(accepted) {
        m_socket->setParent(nullptr);
        collect();
        m_received += m_socket->readAll();
    }
    Peer(Peer&&) = delete;

    [[nodiscard]] bool waitConnected() { return m_socket->waitForConnected(ioTimeout); }
    [[nodiscard]] bool isConnected() const { return m_socket->state() == QAbstractSocket::ConnectedState; }
    [[nodiscard]] const QByteArray& received() const { return m_received; }
    void send(const QByteArray& wire) {
        m_socket->write(wire);
        m_socket->flush();
    }
    void close() { m_socket->disconnectFromHost(); }

private:
    void collect() {
        QObject::connect(m_socket.get(), &QIODevice::readyRead, m_socket.get(),
                         [this] { m_received += m_socket->readAll(); });
    }

    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_received;
};

// The peer's connection made, and taken by the listening panel.
[[nodiscard]] bool connectsTo(const TcpLink& sock, Peer& peer) {
    return peer.waitConnected() && QTest::qWaitFor([&] { return sock.isConnected(); }, ioTimeout);
}

// A loopback server for the panel to connect to as a client.
class Listener {
public:
    Listener() { m_server.listen(QHostAddress::LocalHost, 0); }

    [[nodiscard]] bool isListening() const { return m_server.isListening(); }
    [[nodiscard]] QString address() const {
        return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort());
    }
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }
    // The connection the panel made, or nothing when none came.
    [[nodiscard]] std::unique_ptr<Peer> accept() {
        if (!m_server.hasPendingConnections())
            m_server.waitForNewConnection(ioTimeout);
        QTcpSocket* socket = m_server.nextPendingConnection();
        return socket ? std::make_unique<Peer>(socket) : nullptr;
    }

private:
    QTcpServer m_server;
};

// Waits as the program's own event loop does, sleeping between events, so the actions' idle
// updates run as well; false when the condition is not met in time.
template <typename Condition> [[nodiscard]] bool loopUntil(Condition condition) {
    const QDeadlineTimer deadline(ioTimeout);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Both panels set up; Monitor A shows received bytes in its grid, where the tests read them.
Ui::TfrmMonitor& initWithGrid(MonitorFixture& fixture) {
    fixture.init();
    fixture.a().chkGridMonitor->setChecked(true);
    return fixture.a();
}

// Monitor A listening as a telnet server on a free port, its grid showing received bytes.
Ui::TfrmMonitor& initListening(MonitorFixture& fixture) {
    fixture.writeIni(freeTcpPortIni());
    Ui::TfrmMonitor& ui = initWithGrid(fixture);
    ui.radWinSock->setChecked(true);
    ui.chkServerMode->setChecked(true);
    return ui;
}

// The address dialog, answered with OK and this text, or cancelled.
TfrmMonitor::AddressPrompt answer(std::optional<QString> address) {
    return [address](QWidget*, const QString&, bool telnet) -> std::optional<TfrmMonitor::AddressAnswer> {
        if (!address)
            return std::nullopt;
        return TfrmMonitor::AddressAnswer{*address, telnet};
    };
}

void connectTo(TfrmMonitor& panel, const QString& address) {
    panel.setAddressPrompt(answer(address));
    FormAccess::form(panel).btnConnectToServer->click();
}

// Connects and waits until the connection stands.
[[nodiscard]] bool connectedTo(TfrmMonitor& panel, const QString& address) {
    connectTo(panel, address);
    return loopUntil([&] { return panel.socketPort()->isConnected(); });
}

// The first count cells of the grid's receive row.
QStringList receivedCells(const Ui::TfrmMonitor& ui, qsizetype count) {
    QStringList cells;
    for (int column = 1; column <= count; ++column)
        cells << ui.grdSnap->Cells(column, 2);
    return cells;
}

QStringList cellsOf(const QByteArray& bytes) {
    QStringList cells;
    for (const char byte : bytes)
        cells << SnapCellText(static_cast<unsigned char>(byte));
    return cells;
}

} // namespace

class tst_monitorConnection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void winSockUncoversTheIdleSocketControls();
    void serverBoxListensAndUncheckingGoesIdle();
    void serialWhileListeningEndsTheServer();
    void serverThatCannotListenIsReported();
    void connectRunsInTheBackgroundUntilItFails();
    void secondClickWhileConnectingCancels();
    void connectDropsTheOldConnectionFirst();
    void addressDialogOffersTheLastAddressWithItsPort();
    void cancelLeavesTheLinkAsItWas_data();
    void cancelLeavesTheLinkAsItWas();
    void failedConnectShowsTheAddressAndGoesIdle_data();
    void failedConnectShowsTheAddressAndGoesIdle();
    void winSockWhileSerialOpenTakesTheSerialButtonsAway();
    void serverCarriesTelnetBothWays();
    void serverServesOneClientAndOutlivesIt();
    void serverAnswersEachClientOnItsOwnBytes();
    void serverWithoutClientWaitsInsteadOfFailing();
    void changeOfLinkErasesTheTerminalOnly();
    void clientThatNeverReadsIsDroppedAndTold();
    void overlongSubnegotiationIsLoggedOnce();
};

void tst_monitorConnection::winSockUncoversTheIdleSocketControls() {
    MonitorFixture fixture;
    Ui::TfrmMonitor& ui = initWithGrid(fixture);
    QCOMPARE(ui.labSockMessage->text(), QStringLiteral("Client mode"));

    ui.radWinSock->setChecked(true);
    QVERIFY(ui.pnlComState->isHidden());
    QCOMPARE(ui.labSockMessage->text(), QString());
    QVERIFY(!ui.chkServerMode->isChecked());
    QVERIFY(ui.btnConnectToServer->isEnabled());
    QVERIFY(!fixture.panelA.socketPort()->isOpen());
    QVERIFY(fixture.panelA.ActivePort() == fixture.panelA.socketPort());
    QVERIFY(ui.apdTerminal->port() == fixture.panelA.socketPort());
    QVERIFY(!ui.btnOpen->isEnabled());
    QVERIFY(!ui.btnModemCmd->isEnabled());

    ui.radComPort->setChecked(true);
    QVERIFY(!ui.pnlComState->isHidden());
    QVERIFY(ui.apdTerminal->port() == fixture.panelA.serialPort());
}

void tst_monitorConnection::serverBoxListensAndUncheckingGoesIdle() {
    MonitorFixture fixture;
    fixture.writeIni(freeTcpPortIni());
    Ui::TfrmMonitor& ui = initWithGrid(fixture);
    TcpLink* sock = fixture.panelA.socketPort();
    ui.radWinSock->setChecked(true);

    ui.chkServerMode->setChecked(true);
    QVERIFY(!ui.btnConnectToServer->isEnabled());
    QVERIFY(sock->isOpen());
    QCOMPARE(sock->wsMode(), TcpLink::WsMode::wsServer);
    const quint16 port = sock->listeningPort();
    QVERIFY(port > 0);
    QCOMPARE(ui.labSockMessage->text(), QStringLiteral("Server mode\n0.0.0.0:%1").arg(port));
    Peer client(port);
    QVERIFY(connectsTo(*sock, client));

    ui.chkServerMode->setChecked(false);
    QCOMPARE(ui.labSockMessage->text(), QStringLiteral("Client mode"));
    QVERIFY(ui.btnConnectToServer->isEnabled());
    QVERIFY(!sock->isOpen());
    QCOMPARE(sock->listeningPort(), quint16(0));
    QCOMPARE(sock->wsMode(), TcpLink::WsMode::wsClient);
    QTRY_VERIFY_WITH_TIMEOUT(!client.isConnected(), ioTimeout);
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorConnection::serialWhileListeningEndsTheServer() {
    MonitorFixture fixture;
    Ui::TfrmMonitor& ui = initListening(fixture);
    TcpLink* sock = fixture.panelA.socketPort();
    QVERIFY(sock->isOpen());

    ui.radComPort->setChecked(true);
    QVERIFY(!sock->isOpen());
    QCOMPARE(sock->listeningPort(), quint16(0));
    QCOMPARE(sock->wsMode(), TcpLink::WsMode::wsClient);
    QVERIFY(!ui.chkServerMode->isChecked());
    QCOMPARE(ui.labSockMessage->text(), QStringLiteral("Client mode"));
    QVERIFY(ui.btnConnectToServer->isEnabled());
    QVERIFY(!ui.pnlComState->isHidden());
}

void tst_monitorConnection::serverThatCannotListenIsReported() {
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress::Any, 0));
    MonitorFixture fixture;
    fixture.writeIni("[comport0]\r\nTCP port=" + QByteArray::number(holder.serverPort()) + "\r\n");
    Ui::TfrmMonitor& ui = initWithGrid(fixture);
    PanelWindow window(fixture);
    QVERIFY(window.isActive());
    TcpLink* sock = fixture.panelA.socketPort();
    ui.radWinSock->setChecked(true);

    QTest::mouseClick(ui.chkServerMode, Qt::LeftButton);
    QCOMPARE(fixture.errors.messages().size(), 1);
    QVERIFY(fixture.errors.messages().constFirst().contains(QString::number(holder.serverPort())));
    QVERIFY(ui.chkServerMode->isChecked());
    QVERIFY(!ui.chkServerMode->isDown());
    QVERIFY(!ui.btnConnectToServer->isEnabled());
    QVERIFY(!sock->isOpen());
    QCOMPARE(sock->wsMode(), TcpLink::WsMode::wsServer);
    // A server in name only, not listening.
    QCOMPARE(ui.labSockMessage->text(), QStringLiteral("Server mode"));

    // Serial takes the link back to idle.
    ui.radComPort->setChecked(true);
    QCOMPARE(sock->wsMode(), TcpLink::WsMode::wsClient);
    QCOMPARE(ui.labSockMessage->text(), QStringLiteral("Client mode"));
    QCOMPARE(fixture.errors.messages().size(), 1);
}

void tst_monitorConnection::connectRunsInTheBackgroundUntilItFails() {
    SilentListener silent;
    QVERIFY(silent.start());
    MonitorFixture fixture;
    Ui::TfrmMonitor& ui = initWithGrid(fixture);
    TcpLink* sock = fixture.panelA.socketPort();
    sock->setConnectTimeout(300);
    ui.radWinSock->setChecked(true);
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start(10);

    connectTo(fixture.panelA, silent.address());
    QVERIFY(sock->isConnecting());
    QVERIFY(!sock->isOpen());
    QCOMPARE(ui.labSockMessage->text(), QStringLiteral("연결 중…\n누르면 취소"));
    QVERIFY(ui.labSockMessage->toolTip().startsWith(silent.address()));
    QVERIFY(!ui.litCTS->isLit());

    QVERIFY(loopUntil([&] { return !sock->isConnecting(); }));
    QCOMPARE(ui.labSockMessage->text(), silent.address() + QStringLiteral("\n1초간 응답 없음"));
    QVERIFY(!sock->isOpen());
    QVERIFY(ticks > 5); // the event loop ran all the while
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorConnection::secondClickWhileConnectingCancels() {
    SilentListener silent;
    QVERIFY(silent.start());
    MonitorFixture fixture;
    Ui::TfrmMonitor& ui = initWithGrid(fixture);
    PanelWindow window(fixture);
    QVERIFY(window.isActive());
    TcpLink* sock = fixture.panelA.socketPort();
    ui.radWinSock->setChecked(true);
    fixture.panelA.setAddressPrompt(answer(silent.address()));

    QTest::mouseClick(ui.btnConnectToServer, Qt::LeftButton);
    QVERIFY(sock->isConnecting());
    fixture.panelA.setAddressPrompt(
        [](QWidget*, const QString&, bool) -> std::optional<TfrmMonitor::AddressAnswer> {
            qFatal("the second click must not ask for an address");
        });
    QTest::mouseClick(ui.btnConnectToServer, Qt::LeftButton);
    QVERIFY(!sock->isConnecting());
    QVERIFY(!sock->isOpen());
    QCOMPARE(ui.labSockMessage->text(), QStringLiteral("Client mode"));
    QVERIFY(!fixture.panelA.SendEnabled());
    QTest::qWait(200);
    QVERIFY(!sock->isOpen());
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorConnection::connectDropsTheOldConnectionFirst() {
    Listener first;
    Listener second;
    QVERIFY(first.isListening() && second.isListening());
    MonitorFixture fixture;
    Ui::TfrmMonitor& ui = initWithGrid(fixture);
    TcpLink* sock = fixture.panelA.socketPort();
    ui.radWinSock->setChecked(true);

    QVERIFY(connectedTo(fixture.panelA, first.address()));
    QCOMPARE(sock->wsMode(), TcpLink::WsMode::wsClient);
    QCOMPARE(sock->wsAddress(), first.address());
    const std::unique_ptr<Peer> firstPeer = first.accept();
    QVERIFY(firstPeer);

    QVERIFY(connectedTo(fixture.panelA, QLatin1Char(' ') + second.address() + QLatin1Char(' ')));
    QCOMPARE(sock->wsAddress(), second.address());
    const std::unique_ptr<Peer> secondPeer = second.accept();
    QVERIFY(secondPeer);
    QTRY_VERIFY_WITH_TIMEOUT(!firstPeer->isConnected(), ioTimeout);

    ui.memModify->setPlainText(QStringLiteral("to second"));
    QVERIFY(loopUntil([&] { return ui.actSendData->isEnabled(); }));
    ui.actSendData->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(secondPeer->received(), QByteArray("to second"), ioTimeout);
    QCOMPARE(firstPeer->received(), QByteArray());

    // A server that goes away closes the client link; the panel takes it quietly.
    secondPeer->close();
    QTRY_VERIFY_WITH_TIMEOUT(!sock->isOpen(), ioTimeout);
    QVERIFY(!fixture.panelA.SendEnabled());
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorConnection::addressDialogOffersTheLastAddressWithItsPort() {
    Listener listener;
    QVERIFY(listener.isListening());
    MonitorFixture fixture;
    // A bare host goes to the panel's TCP port.
    fixture.writeIni("[comport0]\r\nTCP port=" + QByteArray::number(listener.port()) + "\r\n");
    Ui::TfrmMonitor& ui = initWithGrid(fixture);
    ui.radWinSock->setChecked(true);
    QStringList offered;
    const auto askWith = [&](std::optional<QString> typed) {
        fixture.panelA.setAddressPrompt(
            [&offered, typed](QWidget*, const QString& offer,
                              bool telnet) -> std::optional<TfrmMonitor::AddressAnswer> {
                offered.append(offer);
                if (!typed)
                    return std::nullopt;
                return TfrmMonitor::AddressAnswer{*typed, telnet};
            });
    };
    askWith(QStringLiteral(" 127.0.0.1 "));
    ui.btnConnectToServer->click();
    QVERIFY(loopUntil([&] { return fixture.panelA.socketPort()->isConnected(); }));
    askWith(std::nullopt);
    ui.btnConnectToServer->click();
    askWith(QStringLiteral("127.0.0.1:abc"));
    ui.btnConnectToServer->click();
    askWith(std::nullopt);
    ui.btnConnectToServer->click();
    // Nothing before the first (the dialog's own loopback address), then the last with its port.
    QCOMPARE(offered, (QStringList{QString(), QStringLiteral("127.0.0.1:%1").arg(listener.port()),
                                   QStringLiteral("127.0.0.1:%1").arg(listener.port()),
                                   QStringLiteral("127.0.0.1:abc")}));
}

void tst_monitorConnection::cancelLeavesTheLinkAsItWas_data() {
    QTest::addColumn<bool>("client");
    QTest::newRow("idle") << false;
    QTest::newRow("client") << true;
}

void tst_monitorConnection::cancelLeavesTheLinkAsItWas() {
    QFETCH(bool, client);
    Listener listener;
    QVERIFY(listener.isListening());
    MonitorFixture fixture;
    Ui::TfrmMonitor& ui = initWithGrid(fixture);
    TcpLink* sock = fixture.panelA.socketPort();
    ui.radWinSock->setChecked(true);
    std::unique_ptr<Peer> peer;
    if (client) {
        QVERIFY(connectedTo(fixture.panelA, listener.address()));
        peer = listener.accept();
        QVERIFY(peer);
    }
    const QString address = sock->wsAddress();
    const QString message = ui.labSockMessage->text();

    fixture.panelA.setAddressPrompt(answer(std::nullopt));
    ui.btnConnectToServer->click();
    QCOMPARE(sock->isOpen(), client);
    QCOMPARE(sock->isConnected(), client);
    QCOMPARE(sock->wsMode(), TcpLink::WsMode::wsClient);
    QCOMPARE(sock->wsAddress(), address);
    QCOMPARE(ui.labSockMessage->text(), message);
    if (peer) {
        peer->send("still here");
        QTRY_COMPARE_WITH_TIMEOUT(receivedCells(ui, 4), cellsOf("stil"), ioTimeout);
    }
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorConnection::failedConnectShowsTheAddressAndGoesIdle_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("whole");
    QTest::newRow("unresolvable host") << QStringLiteral("no.such.invalid") << "no.such.invalid\n호스트 없음"
                                       << "no.such.invalid connect failed: 호스트 없음";
    QTest::newRow("empty") << QString() << "(빈 주소)\n잘못된 주소"
                           << "(빈 주소) connect failed: 잘못된 주소";
    QTest::newRow("port not a number") << "127.0.0.1:abc"
                                       << "127.0.0.1:abc\n잘못된 주소"
                                       << "127.0.0.1:abc connect failed: 잘못된 주소";
    QTest::newRow("port too large") << ":99999"
                                    << ":99999\n잘못된 주소"
                                    << ":99999 connect failed: 잘못된 주소";
    QTcpServer gone;
    QVERIFY(gone.listen(QHostAddress::LocalHost, 0));
    const QString refused = QStringLiteral("127.0.0.1:%1").arg(gone.serverPort());
    gone.close();
    QTest::newRow("refused") << refused << refused + "\n연결 거부됨"
                             << refused + " connect failed: 연결 거부됨";
}

void tst_monitorConnection::failedConnectShowsTheAddressAndGoesIdle() {
    QFETCH(QString, address);
    Listener listener;
    QVERIFY(listener.isListening());
    MonitorFixture fixture;
    Ui::TfrmMonitor& ui = initWithGrid(fixture);
    TcpLink* sock = fixture.panelA.socketPort();
    ui.radWinSock->setChecked(true);
    QVERIFY(connectedTo(fixture.panelA, listener.address()));
    const std::unique_ptr<Peer> peer = listener.accept();
    QVERIFY(peer);

    QFETCH(QString, shown);
    QFETCH(QString, whole);
    connectTo(fixture.panelA, address);
    QTRY_COMPARE_WITH_TIMEOUT(ui.labSockMessage->text(), shown, ioTimeout);
    QCOMPARE(ui.labSockMessage->toolTip(), whole);
    QVERIFY(!sock->isOpen());
    QCOMPARE(sock->wsMode(), TcpLink::WsMode::wsClient);
    QTRY_VERIFY_WITH_TIMEOUT(!peer->isConnected(), ioTimeout);
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorConnection::winSockWhileSerialOpenTakesTheSerialButtonsAway() {
    PtyPair line;
    QVERIFY(line.isValid());
    MonitorFixture fixture;
    fixture.writeIni("[comport0]\r\nPort num=1\r\n");
    fixture.mapPort(1, line);
    Ui::TfrmMonitor& ui = initWithGrid(fixture);
    SerialLink* com = fixture.panelA.serialPort();
    QVERIFY(com->isOpen());
    QVERIFY(ui.btnOpen->isEnabled() && ui.btnOpen->isChecked());
    QVERIFY(ui.btnModemCmd->isEnabled());

    ui.radWinSock->setChecked(true);
    QVERIFY(com->isOpen());
    QVERIFY(!ui.btnOpen->isEnabled());
    QVERIFY(!ui.btnOpen->isChecked());
    QVERIFY(!ui.btnModemCmd->isEnabled());

    // The serial port still feeds the views, but the lights follow the closed TCP link.
    bool rxLit = true;
    QObject context;
    connect(com, &Link::received, &context, [&] { rxLit = ui.litRxD->isLit(); });
    line.write("ab");
    QTRY_COMPARE_WITH_TIMEOUT(receivedCells(ui, 2), cellsOf("ab"), ioTimeout);
    QVERIFY(!rxLit);

    ui.radComPort->setChecked(true);
    QVERIFY(ui.btnOpen->isEnabled() && ui.btnOpen->isChecked());
    QVERIFY(ui.btnModemCmd->isEnabled());
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorConnection::serverCarriesTelnetBothWays() {
    MonitorFixture fixture;
    Ui::TfrmMonitor& ui = initListening(fixture);
    TcpLink* sock = fixture.panelA.socketPort();
    Peer client(sock->listeningPort());
    QVERIFY(connectsTo(*sock, client));

    // 255 is doubled and a lone carriage return gets its zero byte.
    ui.memModify->setPlainText(QStringLiteral("a~FFb^Mc"));
    QVERIFY(loopUntil([&] { return ui.actSendData->isEnabled(); }));
    ui.actSendData->trigger();
    const QByteArray wire("a\xFF\xFF"
                          "b\r\0c",
                          7);
    QTRY_COMPARE_WITH_TIMEOUT(client.received(), wire, ioTimeout);

    bool rxLit = false;
    QObject context;
    connect(sock, &Link::received, &context, [&] { rxLit = ui.litRxD->isLit(); });
    client.send(QByteArray("x\xFF\xFFy\r\0z", 7));
    const QByteArray data("x\xFFy\rz", 5);
    QTRY_COMPARE_WITH_TIMEOUT(receivedCells(ui, data.size()), cellsOf(data), ioTimeout);
    QVERIFY(rxLit);

    // The terminal is bound to the TCP link too.
    QTest::keyClicks(ui.apdTerminal, QStringLiteral("t"));
    QTRY_COMPARE_WITH_TIMEOUT(client.received().right(1), QByteArray("t"), ioTimeout);
    QVERIFY(fixture.errors.messages().isEmpty());
}

// A pattern the first client began is not finished by the next client's first bytes.
void tst_monitorConnection::serverAnswersEachClientOnItsOwnBytes() {
    MonitorFixture fixture;
    Ui::TfrmMonitor& ui = initListening(fixture);
    TcpLink* sock = fixture.panelA.socketPort();
    fixture.panelA.SetAnswerRules({AnswerRule{true, QStringLiteral("PING^M"), 0, QStringLiteral("PONG^M")}},
                                  true);

    Peer first(sock->listeningPort());
    QVERIFY(first.waitConnected());
    first.send("PI");
    QTRY_COMPARE_WITH_TIMEOUT(receivedCells(ui, 2), cellsOf("PI"), ioTimeout);
    first.close();
    QTRY_VERIFY_WITH_TIMEOUT(!sock->isConnected(), ioTimeout);

    Peer second(sock->listeningPort());
    QVERIFY(connectsTo(*sock, second));
    second.send(QByteArray("NG\r\0PING\r\0", 10));
    const QByteArray oneAnswer("PONG\r\0", 6);
    QTRY_COMPARE_WITH_TIMEOUT(second.received().right(oneAnswer.size()), oneAnswer, ioTimeout);
    QTest::qWait(200); // a second answer would follow at once
    QCOMPARE(second.received().count(oneAnswer), 1);
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorConnection::serverServesOneClientAndOutlivesIt() {
    MonitorFixture fixture;
    Ui::TfrmMonitor& ui = initListening(fixture);
    TcpLink* sock = fixture.panelA.socketPort();
    const quint16 port = sock->listeningPort();

    Peer first(port);
    QVERIFY(connectsTo(*sock, first));
    Peer second(port);
    QVERIFY(second.waitConnected()); // by the system, before the panel turns it away
    QTRY_VERIFY_WITH_TIMEOUT(!second.isConnected(), ioTimeout);
    QVERIFY(first.isConnected());
    first.send("1");
    QTRY_COMPARE_WITH_TIMEOUT(receivedCells(ui, 1), cellsOf("1"), ioTimeout);

    first.close();
    QTRY_VERIFY_WITH_TIMEOUT(!sock->isConnected(), ioTimeout);
    QVERIFY(sock->isOpen());
    QVERIFY(ui.labSockMessage->text().startsWith(QStringLiteral("클라이언트 나감\n")));

    Peer third(port);
    QVERIFY(connectsTo(*sock, third));
    third.send("3");
    QTRY_COMPARE_WITH_TIMEOUT(receivedCells(ui, 2), cellsOf("13"), ioTimeout);
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorConnection::serverWithoutClientWaitsInsteadOfFailing() {
    MonitorFixture fixture;
    Ui::TfrmMonitor& ui = initListening(fixture);
    TfrmMonitor& panel = fixture.panelA;
    TcpLink* sock = panel.socketPort();
    ui.memModify->setPlainText(QStringLiteral("tick"));
    QVERIFY(sock->isOpen());
    QVERIFY(!panel.SendEnabled());
    // A frame that is sent all the same still says why it cannot go.
    QVERIFY_THROWS_EXCEPTION(PlatformError, panel.SendFrame());

    const QList<QAction*> intervals = panel.components().popAutoSend->actions();
    const auto fastest = std::find_if(intervals.begin(), intervals.end(), [](const QAction* item) {
        const auto* entry = qobject_cast<const MenuEntry*>(item);
        return entry && entry->handler() == &TfrmMonitor::popAutoSendClick && entry->tag() == 100;
    });
    QVERIFY(fastest != intervals.end());
    (*fastest)->trigger();
    QSignalSpy ticks(panel.components().tmrAutoSend, &QTimer::timeout);
    QVERIFY(loopUntil([&] { return ticks.size() >= 3; }));
    QVERIFY(fixture.errors.messages().isEmpty());

    Peer client(sock->listeningPort());
    QVERIFY(client.waitConnected());
    QVERIFY(loopUntil([&] { return client.received().startsWith("ticktick"); }));
    panel.components().tmrAutoSend->stop();

    client.close();
    QTRY_VERIFY_WITH_TIMEOUT(!panel.SendEnabled(), ioTimeout);
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorConnection::changeOfLinkErasesTheTerminalOnly() {
    MonitorFixture fixture;
    Ui::TfrmMonitor& ui = initWithGrid(fixture);
    const auto terminalRow = [&] { return ui.apdTerminal->screen().rowText(0).trimmed(); };
    fixture.panelA.ShowReceived("kept");

    QTest::keyClicks(ui.apdTerminal, QStringLiteral("typed"));
    QCOMPARE(terminalRow(), QStringLiteral("typed"));
    ui.radWinSock->setChecked(true);
    QCOMPARE(terminalRow(), QString());

    QTest::keyClicks(ui.apdTerminal, QStringLiteral("again"));
    QCOMPARE(terminalRow(), QStringLiteral("again"));
    ui.radComPort->setChecked(true);
    QCOMPARE(terminalRow(), QString());
    QCOMPARE(receivedCells(ui, 4), cellsOf("kept"));
}

// A client asks and asks and reads nothing: the server drops it, says so under its address and
// in the activity log, and the next client clears the note.
void tst_monitorConnection::clientThatNeverReadsIsDroppedAndTold() {
    MonitorFixture fixture;
    Ui::TfrmMonitor& ui = initListening(fixture);
    TcpLink* sock = fixture.panelA.socketPort();
    sock->setPeerBacklogLimit(16 * 1024);
    sock->setDrainDeadline(200);
    QSignalSpy dropped(sock, &TcpLink::peerDropped);
    QTcpSocket hostile;
    hostile.setReadBufferSize(1);
    hostile.connectToHost(QHostAddress::LocalHost, sock->listeningPort());
    QVERIFY(hostile.waitForConnected(ioTimeout));
    QTRY_VERIFY_WITH_TIMEOUT(sock->isConnected(), ioTimeout);

    hostile.write(QByteArray("\xff\xfd\x1f", 3).repeated(2 * 1024 * 1024));
    QVERIFY(dropped.wait(ioTimeout));

    QCOMPARE(ui.labSockMessage->text().section(QLatin1Char('\n'), 1), QStringLiteral("읽지 않아 끊음"));
    const QString reason = dropped.constFirst().constFirst().toString();
    QCOMPARE(ui.labSockMessage->toolTip(), reason);
    QVERIFY(fixture.folder.read(QStringLiteral("Left.Log")).contains(reason.toUtf8()));
    QVERIFY(sock->isOpen());
    QVERIFY(fixture.errors.messages().isEmpty());

    Peer next(sock->listeningPort());
    QVERIFY(connectsTo(*sock, next));
    QVERIFY(ui.labSockMessage->text().startsWith(QStringLiteral("클라이언트 접속\n")));
    QVERIFY(!ui.labSockMessage->toolTip().contains(reason));
}

// Two subnegotiations past the bound, with data around them: the views get only the data and
// the activity log one line.
void tst_monitorConnection::overlongSubnegotiationIsLoggedOnce() {
    MonitorFixture fixture;
    Ui::TfrmMonitor& ui = initListening(fixture);
    TcpLink* sock = fixture.panelA.socketPort();
    Peer client(sock->listeningPort());
    QVERIFY(connectsTo(*sock, client));
    const QByteArray overlong =
        QByteArray("\xff\xfa\x18", 3) + QByteArray(20000, 'A') + "INJECTED" + QByteArray("\xff\xf0", 2);

    client.send("h" + overlong + "i" + overlong + "!");

    QTRY_COMPARE_WITH_TIMEOUT(receivedCells(ui, 4), cellsOf("hi!") << QString(), ioTimeout);
    const QByteArray log = fixture.folder.read(QStringLiteral("Left.Log"));
    QVERIFY2(log.count("subnegotiation (option 24) longer than 4096 bytes") == 1, log.constData());
}

QTEST_MAIN(tst_monitorConnection)
#include "tst_monitorConnection.moc"
