#include "links/TcpLink.h"

#include "links/OpenFailureText.h"
#include "links/SocketAddress.h"
#include "platform/PlatformError.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <cerrno>
#include <sys/socket.h>
#include <utility>

namespace {

constexpr qsizetype readChunkSize = 64 * 1024;
// Qt stops taking bytes from the kernel beyond this, so a flood waits in TCP's own flow control.
constexpr qint64 socketReadBufferSize = 256 * 1024;
// How long a closed connection may take to hand its last output to a peer that does not read.
constexpr int closeGraceMilliseconds = 5000;

// Whether the peer has closed its end (or reset it) with nothing left unread in the kernel: a look
// at the socket that neither waits nor takes a byte.
bool hasHungUp(const QTcpSocket& socket) {
    char byte = 0;
    const ssize_t peeked =
        ::recv(static_cast<int>(socket.socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return peeked == 0 || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

} // namespace

TcpLink::TcpLink(QObject* parent)
    : Link(parent)
    , m_server(new QTcpServer(this))
    , m_readChunk(readChunkSize, Qt::Uninitialized) {
    m_connectDeadline.setSingleShot(true);
    connect(&m_connectDeadline, &QTimer::timeout, this, [this] {
        connectFailedWith(QStringLiteral("no answer within %1 ms").arg(m_connectTimeout),
                          ConnectFailure::NoAnswer);
    });
    m_crRelease.setSingleShot(true);
    m_crRelease.setInterval(0);
    connect(&m_crRelease, &QTimer::timeout, this, &TcpLink::releaseCr);
    connect(m_server, &QTcpServer::newConnection, this, &TcpLink::acceptClients);
    m_drainDeadline.setSingleShot(true);
    connect(&m_drainDeadline, &QTimer::timeout, this, &TcpLink::dropStalledPeer);
}

TcpLink::~TcpLink() {
    cancelConnect();
    dropPeer();
}

void TcpLink::setWsMode(WsMode mode) {
    refuseWhileOpen(QStringLiteral("mode"));
    m_wsMode = mode;
}

void TcpLink::setWsAddress(const QString& address) {
    refuseWhileOpen(QStringLiteral("address"));
    m_wsAddress = address.trimmed();
}

void TcpLink::setWsPort(quint16 port) {
    refuseWhileOpen(QStringLiteral("port"));
    m_wsPort = port;
}

void TcpLink::setBindAddress(const QHostAddress& address) {
    refuseWhileOpen(QStringLiteral("address"));
    m_bindAddress = address;
}

void TcpLink::setTelnet(bool on) {
    refuseWhileOpen(QStringLiteral("telnet setting"));
    m_telnetOn = on;
}

void TcpLink::refuseWhileOpen(const QString& setting) const {
    if (isOpen() || isConnecting())
        throw PlatformError(tr("The TCP %1 cannot change while the link is open").arg(setting));
}

void TcpLink::open() {
    if (isOpen() || isConnecting())
        return;
    if (m_wsMode == WsMode::wsServer)
        listen();
    else
        connectToPeer();
}

void TcpLink::close() {
    cancelConnect();
    dropPeer();
    m_server->close();
    setState(State::Closed);
}

bool TcpLink::isConnected() const {
    return m_peer && m_peer->isWritable();
}

qint64 TcpLink::peerBacklog() const {
    return m_peer ? m_peer->bytesToWrite() : 0;
}

quint16 TcpLink::listeningPort() const {
    return m_server->isListening() ? m_server->serverPort() : 0;
}

QString TcpLink::peerName() const {
    if (!m_peer)
        return {};
    QHostAddress address = m_peer->peerAddress();
    // A server on every address sees IPv4 clients as mapped IPv6 ones.
    bool mapped = false;
    if (const quint32 v4 = address.toIPv4Address(&mapped); mapped)
        address.setAddress(v4);
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QStringLiteral("[%1]").arg(address.toString())
                             : address.toString();
    return QStringLiteral("%1:%2").arg(host).arg(m_peer->peerPort());
}

void TcpLink::listen() {
    if (!m_server->listen(m_bindAddress.isNull() ? QHostAddress(QHostAddress::Any) : m_bindAddress, m_wsPort))
        failOpen(OpenFailureText::listen(m_wsPort, m_server->serverError(), m_server->errorString()));
    setState(State::Open);
}

void TcpLink::failOpen(const QString& reason) {
    setState(State::Failed, reason);
    throw PlatformError(reason);
}

void TcpLink::connectToPeer() {
    const std::optional<SocketAddress> target = parseSocketAddress(m_wsAddress, m_wsPort);
    if (!target)
        failOpen(m_wsAddress.isEmpty() ? tr("No address to connect to")
                                       : tr("Not a valid address: %1").arg(m_wsAddress));

    auto* socket = new QTcpSocket(this);
    m_connecting = socket;
    m_connectTarget = QStringLiteral("%1 port %2").arg(target->host).arg(target->port);
    connect(socket, &QAbstractSocket::connected, this, &TcpLink::connectSucceeded);
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket] {
        if (socket != m_connecting)
            return;
        switch (socket->error()) {
        case QAbstractSocket::ConnectionRefusedError:
            connectFailedWith(socket->errorString(), ConnectFailure::Refused);
            break;
        case QAbstractSocket::HostNotFoundError:
            connectFailedWith(socket->errorString(), ConnectFailure::HostNotFound);
            break;
        default:
            connectFailedWith(socket->errorString(), ConnectFailure::Other);
        }
    });
    m_connectDeadline.start(m_connectTimeout);
    setState(State::Opening);
    socket->connectToHost(target->host, target->port);
}

void TcpLink::connectSucceeded() {
    QTcpSocket* socket = m_connecting.data();
    if (!socket)
        return;
    m_connectDeadline.stop();
    m_connecting.clear();
    disconnect(socket, nullptr, this, nullptr);
    attach(socket);
    setState(State::Open);
    drainPeer(); // bytes that came with the answer
}

void TcpLink::connectFailedWith(const QString& reason, ConnectFailure failure) {
    cancelConnect();
    const QString text = tr("Cannot connect to %1: %2").arg(m_connectTarget, reason);
    setState(State::Failed, text);
    Q_EMIT connectFailed(text, failure);
}

void TcpLink::cancelConnect() {
    m_connectDeadline.stop();
    if (QTcpSocket* socket = m_connecting.data()) {
        m_connecting.clear();
        disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        socket->deleteLater();
    }
}

void TcpLink::acceptClients() {
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // A client's leaving and the next one's arrival can come in the same event-loop turn, the
        // arrival first: one that has already hung up is let go before the newcomer is judged.
        if (m_peer && hasHungUp(*m_peer)) {
            drainPeer();
            if (m_peer)
                peerLost(m_peer);
        }
        if (m_peer) { // one client at a time: the next one is turned away at once
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setParent(this);
        attach(socket);
    }
}

void TcpLink::attach(QTcpSocket* socket) {
    m_peer = socket;
    if (m_telnetOn)
        m_telnet.emplace();
    else
        m_telnet.reset();
    socket->setReadBufferSize(socketReadBufferSize);
    connect(socket, &QIODevice::readyRead, this, &TcpLink::drainPeer);
    // Our flushes make the socket report written bytes and a lost peer at once; queued, neither
    // report re-enters a caller that is still putting bytes on the link or closing it.
    connect(socket, &QIODevice::bytesWritten, this, &Link::bytesSent, Qt::QueuedConnection);
    connect(socket, &QIODevice::bytesWritten, this, &TcpLink::peerTookBytes, Qt::QueuedConnection);
    connect(
        socket, &QAbstractSocket::disconnected, this, [this, socket] { peerLost(socket); },
        Qt::QueuedConnection);
    connect(
        socket, &QAbstractSocket::errorOccurred, this, [this, socket] { peerLost(socket); },
        Qt::QueuedConnection);
    Q_EMIT peerAttached();
}

void TcpLink::drainPeer() {
    const QPointer<QTcpSocket> peer = m_peer;
    // Every check is against m_peer again: a handler of our signals may have closed the link.
    while (peer && peer == m_peer && peer->bytesAvailable() > 0) {
        // A peer that asks more than it reads waits, unread, until it has taken its answers.
        if (m_drainDeadline.isActive())
            break;
        if (peer->bytesToWrite() > m_backlogLimit) {
            m_drainDeadline.start(m_drainDeadlineMs);
            break;
        }
        const qint64 count = peer->read(m_readChunk.data(), m_readChunk.size());
        if (count <= 0)
            break;
        const ReadTime readTime = ReadTime::now();
        const QByteArrayView wire(m_readChunk.constData(), count);
        const QByteArray data = m_telnet ? m_telnet->receive(wire) : wire.toByteArray();
        const bool broken = m_telnet && m_telnet->isBroken();
        if (m_telnet)
            writeToPeer(m_telnet->takeOutgoing());
        noteDroppedSubnegotiation();
        if (!data.isEmpty())
            deliver(data, readTime);
        if (broken) {
            peerLost(peer);
            break;
        }
    }
}

void TcpLink::noteDroppedSubnegotiation() {
    if (!m_telnet)
        return;
    if (const std::optional<int> option = m_telnet->takeDroppedSubnegotiation())
        Q_EMIT peerNote(QStringLiteral("The peer sent a subnegotiation (option %1) longer than %2 bytes: "
                                       "it was dropped whole, as are any more on this connection")
                            .arg(*option)
                            .arg(TelnetCodec::maxSubnegotiationSize));
}

void TcpLink::peerTookBytes() {
    if (!m_drainDeadline.isActive() || !m_peer)
        return;
    if (m_peer->bytesToWrite() > m_backlogLimit / 2) {
        m_drainDeadline.start(m_drainDeadlineMs); // it reads, if slowly
        return;
    }
    m_drainDeadline.stop();
    drainPeer();
}

void TcpLink::dropStalledPeer() {
    QTcpSocket* const peer = m_peer.data();
    if (!peer)
        return;
    const QString reason = tr("The peer took nothing for %1 ms while %2 bytes waited for it; it was dropped")
                               .arg(m_drainDeadlineMs)
                               .arg(peer->bytesToWrite());
    // What waits for it would only hold the socket open for the grace of a close.
    peer->abort();
    Q_EMIT peerDropped(reason);
    peerLost(peer);
}

void TcpLink::peerLost(QTcpSocket* socket) {
    if (socket != m_peer)
        return;
    dropPeer();
    if (m_wsMode == WsMode::wsClient) {
        setState(State::Lost, tr("The peer closed the connection"));
        Q_EMIT peerClosed();
    } else {
        Q_EMIT clientLeft();
    }
}

void TcpLink::dropPeer() {
    m_drainDeadline.stop();
    m_crRelease.stop();
    releaseCr(); // may itself find the peer gone, and drop it before we do
    if (QTcpSocket* peer = m_peer.data()) {
        m_peer.clear();
        retire(peer);
    }
    m_telnet.reset();
}

void TcpLink::retire(QTcpSocket* socket) {
    disconnect(socket, nullptr, this, nullptr);
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        return;
    }
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(closeGraceMilliseconds, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
}

void TcpLink::writeToPeer(const QByteArray& wire) {
    // A write that fails (the peer reset the connection) makes the socket close itself; it stays
    // m_peer until its loss is reported from the event loop, and takes nothing more meanwhile.
    const QPointer<QTcpSocket> peer = m_peer;
    if (wire.isEmpty() || !peer || !peer->isWritable())
        return;
    peer->write(wire);
    if (peer)
        peer->flush();
}

void TcpLink::releaseCr() {
    if (!m_telnet || !m_telnet->hasPendingCr())
        return;
    m_telnet->flush();
    writeToPeer(m_telnet->takeOutgoing());
}

qint64 TcpLink::writeRoom() const {
    if (m_peer)
        m_peer->flush();
    if (!isOpen())
        return 0;
    if (!m_peer)
        return outputBufferSize;
    return std::max<qint64>(0, outputBufferSize - m_peer->bytesToWrite());
}

void TcpLink::write(const QByteArray& bytes) {
    if (!isOpen())
        throw PlatformError(tr("The TCP link is not open"));
    if (!isConnected())
        throw PlatformError(tr("No client is connected"));
    if (!m_telnet) {
        writeToPeer(bytes);
        return;
    }
    m_telnet->send(bytes);
    const bool crWaits = m_telnet->hasPendingCr();
    writeToPeer(m_telnet->takeOutgoing());
    if (crWaits && m_peer)
        m_crRelease.start();
}
