#include "FreeTcpPort.h"
#include "ReceivedBytes.h"
#include "SilentListener.h"
#include "TelnetPeer.h"
#include "UnprivilegedRun.h"
#include "links/TcpLink.h"
#include "platform/PlatformError.h"

#include <QFile>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <cstdarg>
#include <cstddef>
#include <libtelnet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using WsMode = TcpLink::WsMode;

namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (const int value : values)
        result.append(static_cast<char>(value));
    return result;
}

// The text of the PlatformError that work raises, or an empty text when it raises none.
template <typename Work> QString errorOf(Work&& work) {
    try {
        work();
    } catch (const PlatformError& error) {
        return error.text();
    }
    return {};
}

// A client link of port to a local test server, and the peer on the server's side.
std::unique_ptr<TelnetPeer> connectClient(TcpLink& port, QTcpServer& server) {
    if (!server.isListening() && !server.listen(QHostAddress::LocalHost, 0))
        return nullptr;
    port.setWsAddress(QStringLiteral("127.0.0.1:%1").arg(server.serverPort()));
    QSignalSpy opened(&port, &Link::openChanged);
    port.open();
    if (!opened.wait(5000))
        return nullptr;
    if (!server.hasPendingConnections() && !server.waitForNewConnection(5000))
        return nullptr;
    return std::make_unique<TelnetPeer>(server.nextPendingConnection());
}

std::unique_ptr<TelnetPeer> connectToServer(quint16 port) {
    auto* socket = new QTcpSocket;
    socket->connectToHost(QHostAddress::LocalHost, port);
    auto peer = std::make_unique<TelnetPeer>(socket);
    return socket->waitForConnected(5000) ? std::move(peer) : nullptr;
}

// Every negotiation command for every option, twice over.
QByteArray everyNegotiation() {
    QByteArray wire;
    for (int round = 0; round < 2; ++round) {
        for (const int command : {TELNET_WILL, TELNET_WONT, TELNET_DO, TELNET_DONT}) {
            for (int option = 0; option < 256; ++option)
                wire += bytes({TELNET_IAC, command, option});
        }
    }
    return wire;
}

// Text broken by runs of 255 of every length up to 64, odd runs leaving a lone IAC before text.
QByteArray iacRuns() {
    QByteArray wire;
    while (wire.size() < 256 * 1024) {
        for (int run = 1; run <= 64; ++run)
            wire += 'x' + QByteArray(run, '\xFF');
    }
    return wire;
}

// Every byte value in order, twice.
QByteArray everyByteTwice() {
    QByteArray pattern(256, Qt::Uninitialized);
    for (int value = 0; value < 256; ++value)
        pattern[value] = static_cast<char>(value);
    return pattern.repeated(2);
}

// data as telnet puts it on the wire without binary transmission: IAC doubled, NUL after a lone CR.
QByteArray telnetEscaped(const QByteArray& data) {
    QByteArray wire;
    for (qsizetype at = 0; at < data.size(); ++at) {
        wire += data[at];
        if (data[at] == '\xFF')
            wire += '\xFF';
        else if (data[at] == '\r' && (at + 1 == data.size() || data[at + 1] != '\n'))
            wire += '\0';
    }
    return wire;
}

// The far end of a link as a plain socket: the bytes exactly as they cross the wire.
class WirePeer {
public:
    explicit WirePeer(QTcpSocket* socket)
        : m_socket(socket) {
        QObject::connect(socket, &QIODevice::readyRead, socket, [this] { m_wire += m_socket->readAll(); });
        m_wire += socket->readAll();
    }
    void send(const QByteArray& wire) {
        m_socket->write(wire);
        m_socket->flush();
    }
    [[nodiscard]] const QByteArray& wire() const { return m_wire; }

private:
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_wire;
};

// A link of the given mode, open and attached to a WirePeer.
std::unique_ptr<WirePeer> attachedPeer(TcpLink& port, QTcpServer& server, WsMode mode) {
    port.setWsMode(mode);
    if (mode == WsMode::wsClient) {
        if (!server.listen(QHostAddress::LocalHost, 0))
            return nullptr;
        port.setWsAddress(QStringLiteral("127.0.0.1:%1").arg(server.serverPort()));
        QSignalSpy opened(&port, &Link::openChanged);
        port.open();
        if (!opened.wait(5000) || (!server.hasPendingConnections() && !server.waitForNewConnection(5000)))
            return nullptr;
        QTcpSocket* socket = server.nextPendingConnection();
        socket->setParent(nullptr);
        return std::make_unique<WirePeer>(socket);
    }
    port.setBindAddress(QHostAddress::LocalHost);
    port.setWsPort(0);
    port.open();
    QSignalSpy attached(&port, &TcpLink::peerAttached);
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, port.listeningPort());
    if (!socket->waitForConnected(5000) || !attached.wait(5000))
        return nullptr;
    return std::make_unique<WirePeer>(socket.release());
}

// A client whose receive window is a few KiB and whose socket takes at most a few KiB off it, so
// what the server answers backs up at once while the client does not read.
std::unique_ptr<QTcpSocket> narrowClient(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int window = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto socket = std::make_unique<QTcpSocket>();
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        !socket->setSocketDescriptor(fd)) {
        ::close(fd);
        return nullptr;
    }
    socket->setReadBufferSize(window);
    return socket;
}

// The most a value reached while the event loop ran until the spy saw its signal.
template <typename Probe> qint64 peakUntil(QSignalSpy& spy, int timeoutMs, Probe probe) {
    qint64 peak = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { peak = std::max(peak, probe()); });
    sampler.start(0);
    static_cast<void>(spy.wait(timeoutMs));
    return peak;
}

// Collects the warnings Qt writes while it lives.
class WarningRecorder {
public:
    WarningRecorder() { s_previous = qInstallMessageHandler(&WarningRecorder::record); }
    ~WarningRecorder() { qInstallMessageHandler(s_previous); }
    WarningRecorder(const WarningRecorder&) = delete;
    WarningRecorder& operator=(const WarningRecorder&) = delete;
    [[nodiscard]] static QStringList containing(const QString& text) { return s_warnings.filter(text); }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtWarningMsg)
            s_warnings.append(message);
        s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_warnings;
};

} // namespace

class tst_TcpLink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clientNegotiatesAndCarriesDataBothWays();
    void everyByteCrossesAsTheModeSays_data();
    void everyByteCrossesAsTheModeSays();
    void rawAnswersNoNegotiation();
    void serverListensOnItsBindAddressOnly();
    void binaryTransmissionLiftsTheCrRule();
    void crEndingAWriteWaitsForTheNextWriteInTheSameTurn();
    void roomIsReportedFromTheEventLoopOnly();
    void clientLinkClosesWhenThePeerLeaves();
    void clientLinkClosesWhenThePeerBreaksTheStream();
    void addressThatIsNoAddressRaises_data();
    void addressThatIsNoAddressRaises();
    void connectFailureIsReported_data();
    void connectFailureIsReported();
    void connectWaitIsBounded();
    void closeWhileConnectingCancelsQuietly();
    void serverServesOneClientAtATime();
    void listenFailureRaises();
    void protectedPortNamesTheIniKey();
    void settingsAreRefusedWhileOpen();
    void floodArrivesWhole();
    void closeLetsQueuedOutputReachThePeer();
    void clientRightAfterOneThatLeftIsServed();
    void hostileClientLeavesTheServerServing_data();
    void hostileClientLeavesTheServerServing();
    void peerThatAsksAndNeverReadsIsBoundedThenDropped();
    void serverThatAsksAndNeverReadsIsDropped();
    void peerThatReadsLateGetsEveryAnswer();
    void nothingIsWrittenToAClosedSocket();
};

void tst_TcpLink::clientNegotiatesAndCarriesDataBothWays() {
    TcpLink port;
    ReceivedBytes rx(port);
    QSignalSpy opened(&port, &Link::openChanged);
    QTcpServer server;
    const auto peer = connectClient(port, server);
    QVERIFY(peer);
    QVERIFY(port.isOpen());
    QVERIFY(port.isConnected());
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toBool(), true);

    // A telnet server's usual opening: our side agrees, reports its terminal type, echoes nothing.
    peer->negotiate(TELNET_DO, TELNET_TELOPT_TTYPE);
    peer->negotiate(TELNET_WILL, TELNET_TELOPT_ECHO);
    peer->negotiate(TELNET_DO, TELNET_TELOPT_SGA);
    peer->negotiate(TELNET_WILL, TELNET_TELOPT_SGA);
    peer->sendWire(bytes({255, 253, 1})); // DO ECHO
    QTRY_COMPARE(peer->events(), (QStringList{"WILL 24", "DO 1", "WILL 3", "DO 3", "TTYPE VT100"}));
    QTRY_VERIFY(peer->wire().contains(bytes({255, 252, 1}))); // WONT ECHO
    QCOMPARE(rx.size(), 0);                                   // commands are not data
    peer->clear();

    port.write(bytes({'A', 255, '\r', 'B', '\r', '\n'}));
    QTRY_COMPARE(peer->wire(), bytes({'A', 255, 255, '\r', 0, 'B', '\r', '\n'}));

    peer->sendData(QByteArray("x\xff\r\0y", 5));
    QTRY_COMPARE(rx.size(), 4);
    QCOMPARE(rx.blocks(), 1);
    QCOMPARE(rx.take(), QByteArray("x\xff\ry"));
}

void tst_TcpLink::everyByteCrossesAsTheModeSays_data() {
    QTest::addColumn<WsMode>("mode");
    QTest::addColumn<bool>("telnet");
    QTest::newRow("raw client") << WsMode::wsClient << false;
    QTest::newRow("raw server") << WsMode::wsServer << false;
    QTest::newRow("telnet client") << WsMode::wsClient << true;
    QTest::newRow("telnet server") << WsMode::wsServer << true;
}

void tst_TcpLink::everyByteCrossesAsTheModeSays() {
    QFETCH(WsMode, mode);
    QFETCH(bool, telnet);
    TcpLink port;
    port.setTelnet(telnet);
    QTcpServer server;
    const auto peer = attachedPeer(port, server, mode);
    QVERIFY(peer);
    const QByteArray data = everyByteTwice();
    const QByteArray wire = telnet ? telnetEscaped(data) : data;
    QCOMPARE(wire.size(), telnet ? 512 + 2 + 2 : 512);

    port.write(data);
    QTRY_COMPARE(peer->wire(), wire);

    QByteArray read;
    connect(&port, &Link::received, this, [&](const RxBlock& block) { read += block.bytes; });
    peer->send(wire);
    QTRY_COMPARE(read, data);
}

void tst_TcpLink::rawAnswersNoNegotiation() {
    TcpLink port;
    ReceivedBytes rx(port);
    port.setTelnet(false);
    QTcpServer server;
    const auto peer = attachedPeer(port, server, WsMode::wsClient);
    QVERIFY(peer);
    const QByteArray will = bytes({255, 251, 1});
    peer->send(will + everyNegotiation());
    QTRY_COMPARE(rx.size(), 3 + everyNegotiation().size());
    QCOMPARE(rx.take().first(3), will);
    // An answer would have gone before this.
    port.write("Z");
    QTRY_COMPARE(peer->wire(), QByteArray("Z"));
}

void tst_TcpLink::serverListensOnItsBindAddressOnly() {
    TcpLink port;
    port.setWsMode(WsMode::wsServer);
    port.setWsPort(0);
    port.setBindAddress(QHostAddress::LocalHost);
    port.open();
    QVERIFY(port.isOpen());
    QTcpSocket elsewhere;
    // The same port on another address of this machine finds nobody.
    QHostAddress other;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            other = address;
    }
    if (other.isNull())
        QSKIP("this machine has no IPv4 address beside loopback");
    elsewhere.connectToHost(other, port.listeningPort());
    QVERIFY(!elsewhere.waitForConnected(2000));
}

void tst_TcpLink::binaryTransmissionLiftsTheCrRule() {
    TcpLink port;
    ReceivedBytes rx(port);
    QTcpServer server;
    const auto peer = connectClient(port, server);
    QVERIFY(peer);
    peer->negotiate(TELNET_DO, TELNET_TELOPT_BINARY);
    peer->negotiate(TELNET_WILL, TELNET_TELOPT_BINARY);
    QTRY_COMPARE(peer->events(), (QStringList{"WILL 0", "DO 0"}));
    peer->clear();

    port.write(bytes({'a', '\r', 255, '\r'}));
    QTRY_COMPARE(peer->wire(), bytes({'a', '\r', 255, 255, '\r'}));
    peer->sendData(QByteArray("b\r\0", 3));
    QTRY_COMPARE(rx.size(), 3);
    QCOMPARE(rx.take(), QByteArray("b\r\0", 3));
}

void tst_TcpLink::crEndingAWriteWaitsForTheNextWriteInTheSameTurn() {
    TcpLink port;
    QTcpServer server;
    const auto peer = connectClient(port, server);
    QVERIFY(peer);

    port.write("x\r");
    port.write("\ny");
    port.write("z\r");
    QTRY_COMPARE(peer->wire(), QByteArray("x\r\nyz\r\0", 7));
}

// A file send puts its next piece from its bytesSent handler and asks writeRoom() for room:
// a report from inside those calls would run the handler within itself.
void tst_TcpLink::roomIsReportedFromTheEventLoopOnly() {
    TcpLink port;
    QTcpServer server;
    const auto peer = connectClient(port, server);
    QVERIFY(peer);
    bool insideCall = false;
    qint64 reportedInside = 0;
    qint64 reported = 0;
    connect(&port, &Link::bytesSent, this,
            [&](qint64 count) { (insideCall ? reportedInside : reported) += count; });

    const QByteArray block(16 * 1024, 'r');
    insideCall = true;
    port.write(block);
    static_cast<void>(port.writeRoom()); // flushes what the socket still holds
    insideCall = false;

    QCOMPARE(reportedInside, 0);
    QTRY_COMPARE(reported, block.size());
    QTRY_COMPARE(peer->wire(), block);
}

void tst_TcpLink::clientLinkClosesWhenThePeerLeaves() {
    TcpLink port;
    QTcpServer server;
    const auto peer = connectClient(port, server);
    QVERIFY(peer);
    QByteArray read;
    connect(&port, &Link::received, this, [&](const RxBlock& block) { read += block.bytes; });
    QSignalSpy opened(&port, &Link::openChanged);

    peer->sendData("bye");
    peer->socket().disconnectFromHost();

    QTRY_VERIFY(!port.isOpen());
    QCOMPARE(read, QByteArray("bye"));
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toBool(), false);
    QVERIFY(!port.isConnected());
    QCOMPARE(port.writeRoom(), 0);
    QCOMPARE(errorOf([&] { port.write("x"); }), QStringLiteral("The TCP link is not open"));

    // The same component connects again.
    const auto again = connectClient(port, server);
    QVERIFY(again);
    port.write("hello");
    QTRY_COMPARE(again->wire(), QByteArray("hello"));
}

void tst_TcpLink::clientLinkClosesWhenThePeerBreaksTheStream() {
    TcpLink port;
    ReceivedBytes rx(port);
    QTcpServer server;
    const auto peer = connectClient(port, server);
    QVERIFY(peer);

    // IAC SB COMPRESS2 IAC SE: compression we never agreed to.
    peer->sendWire(bytes({'o', 'k', 255, 250, 86, 255, 240, 'z', 'z'}));

    QTRY_VERIFY(!port.isOpen());
    QCOMPARE(rx.take(), QByteArray("ok"));
    QTRY_COMPARE(peer->socket().state(), QAbstractSocket::UnconnectedState);
}

void tst_TcpLink::addressThatIsNoAddressRaises_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << "  "
                           << "No address to connect to";
    QTest::newRow("bad port") << "127.0.0.1:telnet"
                              << "Not a valid address: 127.0.0.1:telnet";
}

void tst_TcpLink::addressThatIsNoAddressRaises() {
    QFETCH(QString, address);
    QFETCH(QString, error);
    TcpLink port;
    QSignalSpy opened(&port, &Link::openChanged);
    port.setWsAddress(address);

    QCOMPARE(errorOf([&] { port.open(); }), error);
    QVERIFY(!port.isOpen());
    QVERIFY(!port.isConnecting());
    QCOMPARE(opened.count(), 0);
}

void tst_TcpLink::connectFailureIsReported_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("error");
    const quint16 closed = freeTcpPort();
    QTest::newRow("unresolvable") << "no-such-host.invalid"
                                  << "Cannot connect to no-such-host.invalid port 23: Host not found";
    QTest::newRow("refused")
        << QStringLiteral("127.0.0.1:%1").arg(closed)
        << QStringLiteral("Cannot connect to 127.0.0.1 port %1: Connection refused").arg(closed);
}

void tst_TcpLink::connectFailureIsReported() {
    QFETCH(QString, address);
    QFETCH(QString, error);
    TcpLink port;
    QSignalSpy opened(&port, &Link::openChanged);
    QSignalSpy failed(&port, &TcpLink::connectFailed);
    port.setWsAddress(address);

    QCOMPARE(errorOf([&] { port.open(); }), QString());
    QVERIFY(port.isConnecting());
    QVERIFY(failed.wait(10000));
    QCOMPARE(failed.constFirst().constFirst().toString(), error);
    QVERIFY(!port.isOpen());
    QVERIFY(!port.isConnecting());
    QCOMPARE(opened.count(), 0);
}

void tst_TcpLink::connectWaitIsBounded() {
    SilentListener listener;
    QVERIFY(listener.start());
    TcpLink port;
    port.setConnectTimeout(300);
    port.setWsAddress(listener.address());
    QSignalSpy failed(&port, &TcpLink::connectFailed);
    QElapsedTimer clock;
    clock.start();

    port.open();
    QVERIFY(clock.elapsed() < 100); // open() only starts the attempt
    QVERIFY(failed.wait(5000));
    QVERIFY(clock.elapsed() >= 300 * 95 / 100); // a coarse timer may end up to 5 % early
    QCOMPARE(
        failed.constFirst().constFirst().toString(),
        QStringLiteral("Cannot connect to 127.0.0.1 port %1: no answer within 300 ms").arg(listener.port()));
    QVERIFY(!port.isOpen());
}

void tst_TcpLink::closeWhileConnectingCancelsQuietly() {
    SilentListener listener;
    QVERIFY(listener.start());
    TcpLink port;
    port.setConnectTimeout(300);
    port.setWsAddress(listener.address());
    QSignalSpy failed(&port, &TcpLink::connectFailed);
    QSignalSpy opened(&port, &Link::openChanged);

    port.open();
    QVERIFY(port.isConnecting());
    port.close();
    QVERIFY(!port.isConnecting());
    QVERIFY(!failed.wait(500));
    QCOMPARE(opened.count(), 0);
    // Settings may change again once the attempt is gone.
    QCOMPARE(errorOf([&] { port.setWsMode(WsMode::wsServer); }), QString());
}

void tst_TcpLink::serverServesOneClientAtATime() {
    TcpLink port;
    ReceivedBytes rx(port);
    port.setWsMode(WsMode::wsServer);
    port.setWsPort(0);
    QSignalSpy opened(&port, &Link::openChanged);
    port.open();
    QVERIFY(port.isOpen());
    QCOMPARE(opened.count(), 1);
    QVERIFY(!port.isConnected());
    const quint16 listening = port.listeningPort();
    QVERIFY(listening != 0);
    QCOMPARE(port.writeRoom(), TcpLink::outputBufferSize);
    QCOMPARE(errorOf([&] { port.write("x"); }), QStringLiteral("No client is connected"));

    QSignalSpy left(&port, &TcpLink::clientLeft);
    const auto first = connectToServer(listening);
    QVERIFY(first);
    QTRY_VERIFY(port.isConnected());
    QCOMPARE(port.peerName(), QStringLiteral("127.0.0.1:%1").arg(first->socket().localPort()));
    port.write("hello\r\n");
    QTRY_COMPARE(first->wire(), QByteArray("hello\r\n"));
    first->sendData("hi");
    QTRY_COMPARE(rx.size(), 2);
    QCOMPARE(rx.take(), QByteArray("hi"));

    const auto second = connectToServer(listening);
    QVERIFY(second);
    QTRY_COMPARE(second->socket().state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(second->wire(), QByteArray());
    port.write("still");
    QTRY_COMPARE(first->wire(), QByteArray("hello\r\nstill"));

    first->socket().disconnectFromHost();
    QTRY_VERIFY(!port.isConnected());
    QCOMPARE(left.count(), 1);
    QCOMPARE(port.peerName(), QString());
    QVERIFY(port.isOpen());
    QCOMPARE(opened.count(), 1);

    const auto third = connectToServer(listening);
    QVERIFY(third);
    third->sendData("again");
    QTRY_COMPARE(rx.size(), 5);
    QCOMPARE(rx.take(), QByteArray("again"));

    port.close();
    QVERIFY(!port.isOpen());
    QCOMPARE(port.listeningPort(), 0);
    QCOMPARE(opened.count(), 2);
    QTRY_COMPARE(third->socket().state(), QAbstractSocket::UnconnectedState);
}

void tst_TcpLink::listenFailureRaises() {
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress::Any, 0));
    TcpLink port;
    port.setWsMode(WsMode::wsServer);
    port.setWsPort(holder.serverPort());

    QCOMPARE(errorOf([&] { port.open(); }),
             QStringLiteral("Cannot listen on TCP port %1: The bound address is already in use")
                 .arg(holder.serverPort()));
    QVERIFY(!port.isOpen());
}

void tst_TcpLink::protectedPortNamesTheIniKey() {
    QFile lowest(QStringLiteral("/proc/sys/net/ipv4/ip_unprivileged_port_start"));
    if (lowest.open(QIODevice::ReadOnly) && lowest.readAll().trimmed().toInt() <= TcpLink::telnetPort)
        QSKIP("this system lets every user bind the telnet port");
    const UnprivilegedRun run = UnprivilegedRun::of([] {
        TcpLink port;
        port.setWsMode(WsMode::wsServer);
        port.open();
    });
    if (!run.ran)
        QSKIP("this system does not let the test drop its privileges");
    QVERIFY(run.error);
    QVERIFY2(run.error->startsWith(QStringLiteral("Cannot listen on TCP port 23: ports below 1024 need "
                                                  "administrator rights")),
             qPrintable(*run.error));
    QVERIFY(run.error->contains(QStringLiteral("\"TCP port\"")));
    QVERIFY(run.error->contains(QStringLiteral("TCP port=2323")));
}

void tst_TcpLink::settingsAreRefusedWhileOpen() {
    TcpLink port;
    QCOMPARE(port.wsMode(), WsMode::wsClient);
    QCOMPARE(port.wsPort(), quint16(23));
    port.setWsMode(WsMode::wsServer);
    port.setWsPort(0);
    port.open();

    QCOMPARE(errorOf([&] { port.setWsMode(WsMode::wsClient); }),
             QStringLiteral("The TCP mode cannot change while the link is open"));
    QCOMPARE(errorOf([&] { port.setWsAddress("host"); }),
             QStringLiteral("The TCP address cannot change while the link is open"));
    QCOMPARE(errorOf([&] { port.setWsPort(2323); }),
             QStringLiteral("The TCP port cannot change while the link is open"));
    QCOMPARE(errorOf([&] { port.setTelnet(false); }),
             QStringLiteral("The TCP telnet setting cannot change while the link is open"));
    QCOMPARE(errorOf([&] { port.setBindAddress(QHostAddress::LocalHost); }),
             QStringLiteral("The TCP address cannot change while the link is open"));
    QVERIFY(port.telnet());
    QCOMPARE(port.wsMode(), WsMode::wsServer);

    port.close();
    port.setWsMode(WsMode::wsClient);
    port.setWsAddress("  10.1.2.3 ");
    QCOMPARE(port.wsAddress(), QStringLiteral("10.1.2.3"));
}

void tst_TcpLink::floodArrivesWhole() {
    TcpLink port;
    QTcpServer server;
    const auto peer = connectClient(port, server);
    QVERIFY(peer);
    QByteArray pattern(256, Qt::Uninitialized);
    for (int value = 0; value < 256; ++value)
        pattern[value] = static_cast<char>(value); // holds 255 and a CR that no NUL follows
    const QByteArray flood = pattern.repeated(16 * 1024);
    QByteArray read;
    connect(&port, &Link::received, this, [&](const RxBlock& block) { read += block.bytes; });

    peer->sendData(flood);

    QTRY_COMPARE_WITH_TIMEOUT(read.size(), flood.size(), 30000);
    QVERIFY(read == flood);
}

void tst_TcpLink::closeLetsQueuedOutputReachThePeer() {
    TcpLink port;
    QTcpServer server;
    const auto peer = connectClient(port, server);
    QVERIFY(peer);
    const QByteArray block(8 * 1024 * 1024, 'k');

    port.write(block);
    port.write("\r"); // a CR still waiting goes out before the link ends
    port.close();

    QTRY_COMPARE_WITH_TIMEOUT(peer->wire().size(), block.size() + 2, 30000);
    QVERIFY(peer->wire().endsWith(QByteArray("k\r\0", 3)));
    QTRY_COMPARE(peer->socket().state(), QAbstractSocket::UnconnectedState);
}

// The one client leaves and the next arrives before the server had a turn to notice: the next
// one is still served, not turned away for a client that is gone.
void tst_TcpLink::clientRightAfterOneThatLeftIsServed() {
    TcpLink port;
    ReceivedBytes rx(port);
    port.setWsMode(WsMode::wsServer);
    port.setWsPort(0);
    port.open();
    const quint16 listening = port.listeningPort();
    const auto first = connectToServer(listening);
    QVERIFY(first);
    QTRY_VERIFY(port.isConnected());

    first->socket().disconnectFromHost();
    QCOMPARE(first->socket().state(), QAbstractSocket::UnconnectedState);
    const auto next = connectToServer(listening);
    QVERIFY(next);
    next->sendData("next");
    QTRY_COMPARE(rx.size(), 4);
    QCOMPARE(next->socket().state(), QAbstractSocket::ConnectedState);
    QCOMPARE(rx.take(), QByteArray("next"));
}

void tst_TcpLink::hostileClientLeavesTheServerServing_data() {
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<bool>("breaksStream"); // the server then drops the client itself
    QTest::newRow("every option") << everyNegotiation() << false;
    QTest::newRow("IAC runs") << iacRuns() << false;
    QTest::newRow("unterminated subnegotiation")
        << bytes({TELNET_IAC, TELNET_SB, TELNET_TELOPT_TTYPE}) + QByteArray(1024 * 1024, 'x') << false;
    QTest::newRow("compression start") << bytes({TELNET_IAC, TELNET_WILL, TELNET_TELOPT_COMPRESS2, TELNET_IAC,
                                                 TELNET_SB, TELNET_TELOPT_COMPRESS2, TELNET_IAC, TELNET_SE}) +
                                              QByteArray(4096, '\x9C')
                                       << true;
}

// Whatever one client sends, the server stays up: while it holds that client it refuses another,
// and once that client is gone the next one is served both ways.
void tst_TcpLink::hostileClientLeavesTheServerServing() {
    QFETCH(QByteArray, wire);
    QFETCH(bool, breaksStream);
    TcpLink port;
    ReceivedBytes rx(port);
    port.setWsMode(WsMode::wsServer);
    port.setWsPort(0);
    port.open();
    const quint16 listening = port.listeningPort();
    QVERIFY(listening != 0);

    const auto hostile = connectToServer(listening);
    QVERIFY(hostile);
    QTRY_VERIFY(port.isConnected());
    hostile->sendWire(wire);
    QTRY_COMPARE_WITH_TIMEOUT(hostile->socket().bytesToWrite(), 0, 30000);
    if (breaksStream) {
        QTRY_COMPARE_WITH_TIMEOUT(hostile->socket().state(), QAbstractSocket::UnconnectedState, 30000);
        QVERIFY(!port.isConnected());
    } else {
        const auto refused = connectToServer(listening);
        QVERIFY(refused);
        QTRY_COMPARE(refused->socket().state(), QAbstractSocket::UnconnectedState);
        QVERIFY(port.isConnected());
        port.write("alive");
        QTRY_VERIFY_WITH_TIMEOUT(hostile->wire().endsWith("alive"), 30000);
        hostile->socket().disconnectFromHost();
        QTRY_VERIFY(!port.isConnected());
    }
    QVERIFY(port.isOpen());
    (void)rx.take();

    const auto next = connectToServer(listening);
    QVERIFY(next);
    QTRY_VERIFY(port.isConnected());
    next->sendData("next");
    QTRY_COMPARE(rx.size(), 4);
    QCOMPARE(rx.take(), QByteArray("next"));
    port.write("served");
    QTRY_COMPARE(next->wire(), QByteArray("served"));
}

// A client floods the server with requests that each want an answer, and never reads: what waits
// for it stays near the bound, and after the deadline it is dropped with the reason, while the
// server listens on for the next one.
void tst_TcpLink::peerThatAsksAndNeverReadsIsBoundedThenDropped() {
    constexpr qint64 limit = 64 * 1024;
    constexpr int readChunk = 64 * 1024;
    TcpLink port;
    port.setWsMode(WsMode::wsServer);
    port.setWsPort(0);
    port.setPeerBacklogLimit(limit);
    port.setDrainDeadline(300);
    port.open();
    const auto hostile = narrowClient(port.listeningPort());
    QVERIFY(hostile);
    QTRY_VERIFY(port.isConnected());
    QSignalSpy dropped(&port, &TcpLink::peerDropped);

    hostile->write(bytes({TELNET_IAC, TELNET_DO, TELNET_TELOPT_NAWS}).repeated(4 * 1024 * 1024 / 3));
    const qint64 peak = peakUntil(dropped, ioTimeout, [&] { return port.peerBacklog(); });

    QCOMPARE(dropped.size(), 1);
    QVERIFY2(peak > limit && peak <= limit + readChunk, qPrintable(QString::number(peak)));
    const QString reason = dropped.constFirst().constFirst().toString();
    QVERIFY2(reason.contains(QStringLiteral("took nothing for 300 ms")), qPrintable(reason));
    QVERIFY(!port.isConnected());
    QVERIFY(port.isOpen());
    hostile->setReadBufferSize(0); // reading, it learns that the server has let it go
    QTRY_COMPARE(hostile->state(), QAbstractSocket::UnconnectedState);

    const auto next = connectToServer(port.listeningPort());
    QVERIFY(next);
    QTRY_VERIFY(port.isConnected());
    port.write("served");
    QTRY_COMPARE(next->wire(), QByteArray("served"));
}

// The same from a hostile server: the client link drops it and closes as for a server that left.
void tst_TcpLink::serverThatAsksAndNeverReadsIsDropped() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const int window = 4096; // taken over by the connection it accepts
    ::setsockopt(static_cast<int>(server.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
    TcpLink port;
    port.setPeerBacklogLimit(64 * 1024);
    port.setDrainDeadline(300);
    port.setWsAddress(QStringLiteral("127.0.0.1:%1").arg(server.serverPort()));
    port.open();
    QVERIFY(server.waitForNewConnection(ioTimeout));
    const std::unique_ptr<QTcpSocket> hostile(server.nextPendingConnection());
    hostile->setReadBufferSize(window);
    QTRY_VERIFY(port.isConnected());
    QSignalSpy dropped(&port, &TcpLink::peerDropped);
    QSignalSpy closed(&port, &TcpLink::peerClosed);

    hostile->write(bytes({TELNET_IAC, TELNET_DO, TELNET_TELOPT_NAWS}).repeated(4 * 1024 * 1024 / 3));
    const qint64 peak = peakUntil(dropped, ioTimeout, [&] { return port.peerBacklog(); });

    QCOMPARE(dropped.size(), 1);
    QVERIFY2(peak <= port.peerBacklogLimit() + 64 * 1024, qPrintable(QString::number(peak)));
    QCOMPARE(closed.size(), 1);
    QVERIFY(!port.isOpen());
}

// Held back, not dropped: a client that reads once the server has stopped reading from it gets
// the answer to every request.
void tst_TcpLink::peerThatReadsLateGetsEveryAnswer() {
    TcpLink port;
    port.setWsMode(WsMode::wsServer);
    port.setWsPort(0);
    port.setPeerBacklogLimit(64 * 1024);
    port.setDrainDeadline(ioTimeout);
    port.open();
    const auto client = narrowClient(port.listeningPort());
    QVERIFY(client);
    QTRY_VERIFY(port.isConnected());
    QSignalSpy dropped(&port, &TcpLink::peerDropped);
    const QByteArray request = bytes({TELNET_IAC, TELNET_DO, TELNET_TELOPT_NAWS});
    constexpr qsizetype requests = 1024 * 1024;
    client->write(request.repeated(requests));
    QTRY_VERIFY(port.peerBacklog() > port.peerBacklogLimit());

    QByteArray answers;
    connect(client.get(), &QIODevice::readyRead, this, [&] { answers += client->readAll(); });
    client->setReadBufferSize(0);
    answers += client->readAll();

    const QByteArray refusal = bytes({TELNET_IAC, TELNET_WONT, TELNET_TELOPT_NAWS});
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), requests * refusal.size(), ioTimeout);
    QVERIFY(answers == refusal.repeated(requests));
    QVERIFY(dropped.isEmpty());
    QVERIFY(port.isConnected());
}

// Clients that ask, are answered and leave at once, over and over: answers to one already gone (a
// telnet reply, a CR let go at the end of the turn) are never written to its closed socket.
void tst_TcpLink::nothingIsWrittenToAClosedSocket() {
    const WarningRecorder warnings;
    TcpLink port;
    port.setWsMode(WsMode::wsServer);
    port.setWsPort(0);
    port.open();
    connect(&port, &TcpLink::peerAttached, this, [&] { port.write("hello\r"); });
    connect(&port, &Link::received, this, [&](const RxBlock& block) {
        if (port.isConnected())
            port.write(block.bytes + '\r');
    });
    for (int cycle = 0; cycle < 100; ++cycle) {
        QTcpSocket client;
        // Most of the greeting stays unread, so the client's leaving resets the connection.
        client.setReadBufferSize(1);
        client.connectToHost(QHostAddress::LocalHost, port.listeningPort());
        QVERIFY(client.waitForConnected(ioTimeout));
        QTRY_VERIFY(port.isConnected());
        client.write(bytes({TELNET_IAC, TELNET_DO, TELNET_TELOPT_ECHO}) + "ask" +
                     bytes({TELNET_IAC, TELNET_DO, TELNET_TELOPT_SGA}));
        client.flush();
        if (cycle % 2 == 0)
            client.abort();
        else
            client.disconnectFromHost();
        QTest::qWait(cycle % 3);
    }
    QTRY_VERIFY(!port.isConnected());
    const QStringList closedWrites = WarningRecorder::containing(QStringLiteral("device not open"));
    QVERIFY2(closedWrites.isEmpty(), qPrintable(closedWrites.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(tst_TcpLink)
#include "tst_TcpLink.moc"
