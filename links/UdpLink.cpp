#include "links/UdpLink.h"

#include "links/SocketAddress.h"
#include "platform/PlatformError.h"

#include <QFile>
#include <QHostInfo>
#include <QMetaObject>
#include <QUdpSocket>
#include <QVariant>
#include <sys/socket.h>
#include <sys/stat.h>
#include <utility>

namespace {

// Room for the largest payload IPv6 can carry, so no datagram is ever cut on reading.
constexpr qsizetype readChunkSize = 65527;

// The drops column of the socket with this inode in /proc/net/udp or udp6: the kernel's count of
// datagrams it could not queue for that socket.
std::optional<quint64> procDrops(const QString& table, quint64 inode) {
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray wanted = QByteArray::number(inode);
    // A /proc file tells no size, so it is read whole rather than line by line to its end.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // sl local rem st tx:rx tr:when retrnsmt uid timeout inode ref pointer drops
        if (fields.size() >= 13 && fields.at(9) == wanted)
            return fields.at(12).toULongLong();
    }
    return std::nullopt;
}

} // namespace

UdpLink::UdpLink(QObject* parent)
    : Link(parent)
    , m_readChunk(readChunkSize, Qt::Uninitialized) {
    m_lookupDeadline.setSingleShot(true);
    m_lookupDeadline.setInterval(defaultLookupTimeout);
    connect(&m_lookupDeadline, &QTimer::timeout, this,
            [this] { lookupFailed(tr("no answer within %1 ms").arg(m_lookupDeadline.interval())); });
    m_readMore.setSingleShot(true);
    m_readMore.setInterval(0);
    connect(&m_readMore, &QTimer::timeout, this, &UdpLink::readPending);
}

UdpLink::~UdpLink() {
    cancelLookup();
}

void UdpLink::setLocalPort(quint16 port) {
    refuseWhileOpen(QStringLiteral("local port"));
    m_localPort = port;
}

void UdpLink::setLocalAddress(const QHostAddress& address) {
    refuseWhileOpen(QStringLiteral("local address"));
    m_localAddress = address;
}

void UdpLink::setRemote(const QString& hostPort) {
    refuseWhileOpen(QStringLiteral("remote"));
    m_remote = hostPort.trimmed();
}

void UdpLink::setBroadcast(bool on) {
    refuseWhileOpen(QStringLiteral("broadcast setting"));
    m_broadcast = on;
}

void UdpLink::setMulticastGroup(const QHostAddress& group) {
    refuseWhileOpen(QStringLiteral("multicast group"));
    checkMulticastGroup(group);
    m_multicastGroup = group;
}

void UdpLink::checkMulticastGroup(const QHostAddress& group) {
    if (!group.isNull() && !group.isMulticast())
        throw PlatformError(tr("%1 is not a multicast group address").arg(group.toString()));
}

void UdpLink::refuseWhileOpen(const QString& setting) const {
    if (state() == State::Open || state() == State::Opening)
        throw PlatformError(tr("The UDP %1 cannot change while the link is open").arg(setting));
}

void UdpLink::failOpen(const QString& reason) {
    release();
    setState(State::Failed, reason);
    throw PlatformError(reason);
}

void UdpLink::open() {
    if (state() == State::Open || state() == State::Opening)
        return;
    m_lastSender.reset();
    m_remoteEndpoint.reset();
    std::optional<SocketAddress> target;
    if (!m_remote.isEmpty()) {
        target = parseSocketAddress(m_remote, 0);
        if (!target)
            failOpen(tr("Not a valid UDP remote (host:port): %1").arg(m_remote));
    }
    bind();
    if (!target) {
        setState(State::Open);
        return;
    }
    if (const QHostAddress literal(target->host); !literal.isNull()) {
        m_remoteEndpoint = Endpoint{literal, target->port};
        setState(State::Open);
        return;
    }
    const quint16 port = target->port;
    const QString host = target->host;
    setState(State::Opening);
    m_lookupDeadline.start();
    m_lookupId = QHostInfo::lookupHost(host, this, [this, port, host](const QHostInfo& info) {
        m_lookupId = -1;
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
            lookupFailed(info.errorString());
            return;
        }
        m_remoteEndpoint = Endpoint{info.addresses().constFirst(), port};
        m_lookupDeadline.stop();
        setState(State::Open);
    });
}

void UdpLink::bind() {
    auto* socket = new QUdpSocket(this);
    m_socket = socket;
    QHostAddress address = m_localAddress;
    // Every address of both families, unless a group's family decides.
    if (address.isNull() && m_multicastGroup.isNull())
        address = QHostAddress(QHostAddress::Any);
    else if (address.isNull())
        address = m_multicastGroup.protocol() == QAbstractSocket::IPv6Protocol
                      ? QHostAddress(QHostAddress::AnyIPv6)
                      : QHostAddress(QHostAddress::AnyIPv4);
    // A group's other members on this machine bind the same port.
    const QAbstractSocket::BindMode mode =
        m_multicastGroup.isNull() ? QAbstractSocket::DefaultForPlatform
                                  : QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint;
    if (!socket->bind(address, m_localPort, mode))
        failOpen(tr("Cannot bind UDP port %1 on %2: %3")
                     .arg(m_localPort)
                     .arg(address.toString(), socket->errorString()));
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(receiveBufferSize));
    const int broadcastOn = m_broadcast ? 1 : 0;
    ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_BROADCAST, &broadcastOn,
                 sizeof broadcastOn);
    if (!m_multicastGroup.isNull() && !socket->joinMulticastGroup(m_multicastGroup))
        failOpen(tr("Cannot join the multicast group %1: %2")
                     .arg(m_multicastGroup.toString(), socket->errorString()));
    connect(socket, &QIODevice::readyRead, this, &UdpLink::readPending);
}

void UdpLink::lookupFailed(const QString& reason) {
    const QString text = tr("Cannot find the UDP remote %1: %2").arg(m_remote, reason);
    release();
    setState(State::Failed, text);
}

void UdpLink::cancelLookup() {
    m_lookupDeadline.stop();
    if (m_lookupId >= 0)
        QHostInfo::abortHostLookup(std::exchange(m_lookupId, -1));
}

void UdpLink::close() {
    release();
    setState(State::Closed);
}

void UdpLink::release() {
    cancelLookup();
    m_readMore.stop();
    if (QUdpSocket* socket = m_socket.data()) {
        m_socket.clear();
        disconnect(socket, nullptr, this, nullptr);
        socket->close();
        socket->deleteLater();
    }
    m_remoteEndpoint.reset();
}

bool UdpLink::canWrite() const {
    return isOpen() && destination().has_value();
}

quint16 UdpLink::boundPort() const {
    return m_socket ? m_socket->localPort() : 0;
}

std::optional<UdpLink::Endpoint> UdpLink::destination() const {
    return m_remote.isEmpty() ? m_lastSender : m_remoteEndpoint;
}

std::optional<quint64> UdpLink::kernelDrops() const {
    if (!m_socket)
        return std::nullopt;
    struct stat status {};
    if (::fstat(static_cast<int>(m_socket->socketDescriptor()), &status) != 0)
        return std::nullopt;
    const auto inode = static_cast<quint64>(status.st_ino);
    if (std::optional<quint64> drops = procDrops(QStringLiteral("/proc/net/udp"), inode))
        return drops;
    return procDrops(QStringLiteral("/proc/net/udp6"), inode);
}

QString UdpLink::endpointText(const Endpoint& endpoint) {
    QHostAddress address = endpoint.address;
    // A socket on every address sees IPv4 senders as mapped IPv6 ones.
    bool mapped = false;
    if (const quint32 v4 = address.toIPv4Address(&mapped); mapped)
        address.setAddress(v4);
    return socketAddressText({address.toString(), endpoint.port});
}

void UdpLink::readPending() {
    const QPointer<QUdpSocket> socket = m_socket;
    for (int taken = 0; socket && socket == m_socket && socket->hasPendingDatagrams(); ++taken) {
        if (taken == maxDatagramsPerTurn) {
            m_readMore.start();
            return;
        }
        QHostAddress from;
        quint16 fromPort = 0;
        const qint64 count = socket->readDatagram(m_readChunk.data(), m_readChunk.size(), &from, &fromPort);
        if (count < 0)
            return;
        const ReadTime readTime = ReadTime::now();
        m_lastSender = Endpoint{from, fromPort};
        if (count > 0) // an empty datagram tells its sender and nothing else
            deliver(QByteArray(m_readChunk.constData(), count), readTime);
    }
}

void UdpLink::write(const QByteArray& bytes) {
    if (!isOpen() || !m_socket)
        throw PlatformError(tr("The UDP link is not open"));
    if (bytes.size() > maxDatagramSize)
        throw PlatformError(tr("A UDP datagram holds at most %1 bytes; %2 bytes were not sent")
                                .arg(maxDatagramSize)
                                .arg(bytes.size()));
    const std::optional<Endpoint> to = destination();
    if (!to)
        throw PlatformError(tr("No datagram has come yet: there is no sender to answer"));
    if (m_socket->writeDatagram(bytes, to->address, to->port) < 0)
        throw PlatformError(
            tr("Cannot send a datagram to %1: %2").arg(endpointText(*to), m_socket->errorString()));
    reportSent(bytes.size());
}

void UdpLink::reportSent(qint64 count) {
    QMetaObject::invokeMethod(
        this, [this, count] { Q_EMIT bytesSent(count); }, Qt::QueuedConnection);
}
