#pragma once

#include "links/Link.h"

#include <QByteArray>
#include <QHostAddress>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <limits>
#include <optional>

class QUdpSocket;

// The UDP link: a socket bound to a local port (and address), whose every received datagram is
// one block and every write one datagram. Writes go to the remote host:port, or, with no remote
// set, back to whoever sent the last datagram. Broadcast lets writes go to a broadcast address;
// a multicast group, when set, is joined at open. Failures raise PlatformError.
//
// open() binds at once; a remote given by name is looked up first, and the link is opening until
// the name resolves (or fails, at the latest after the lookup deadline). The socket is read at
// most maxDatagramsPerTurn datagrams per event-loop turn, so a storm neither freezes the window
// nor makes us hold more than one turn's worth: the rest waits in the kernel, which drops what
// its buffer cannot hold (kernelDrops()).
class UdpLink : public Link {
    Q_OBJECT
public:
    // IPv4's largest payload: 65,535 less the IP and UDP headers.
    static constexpr qsizetype maxDatagramSize = 65507;
    static constexpr int maxDatagramsPerTurn = 256;
    static constexpr int defaultLookupTimeout = 10000;
    // Asked of the kernel for the receive buffer; it grants what its maximum allows.
    static constexpr int receiveBufferSize = 4 * 1024 * 1024;

    struct Endpoint {
        QHostAddress address;
        quint16 port = 0;

        friend bool operator==(const Endpoint&, const Endpoint&) = default;
    };

    explicit UdpLink(QObject* parent = nullptr);
    ~UdpLink() override;

    // The settings are refused (PlatformError) while the link is open or opening.
    // The port to bind; 0 takes any free port (boundPort() tells which).
    [[nodiscard]] quint16 localPort() const { return m_localPort; }
    void setLocalPort(quint16 port);
    // Where to bind; null (the default) for every local address.
    [[nodiscard]] const QHostAddress& localAddress() const { return m_localAddress; }
    void setLocalAddress(const QHostAddress& address);
    // "host:port" to send to, trimmed; empty to answer the last sender.
    [[nodiscard]] const QString& remote() const { return m_remote; }
    void setRemote(const QString& hostPort);
    [[nodiscard]] bool answersLastSender() const { return m_remote.isEmpty(); }
    // Whether writes may go to a broadcast address (off: the system refuses them).
    [[nodiscard]] bool broadcast() const { return m_broadcast; }
    void setBroadcast(bool on);
    // A group to join at open; null for none.
    [[nodiscard]] const QHostAddress& multicastGroup() const { return m_multicastGroup; }
    void setMulticastGroup(const QHostAddress& group);
    // Raises PlatformError for an address that is neither null nor a multicast group.
    static void checkMulticastGroup(const QHostAddress& group);
    void setLookupTimeout(int milliseconds) { m_lookupDeadline.setInterval(milliseconds); }

    void open() override;
    void close() override;
    [[nodiscard]] bool isOpen() const override { return state() == State::Open; }
    // Open, with somewhere to send: a remote, or a sender to answer.
    [[nodiscard]] bool canWrite() const override;

    // The port bound while open; 0 otherwise.
    [[nodiscard]] quint16 boundPort() const;
    // Who sent the last datagram; while received() is emitted, the sender of that block.
    [[nodiscard]] const std::optional<Endpoint>& lastSender() const { return m_lastSender; }
    [[nodiscard]] QString blockSource() const override {
        return m_lastSender ? endpointText(*m_lastSender) : QString();
    }
    // Where the next write goes, if anywhere.
    [[nodiscard]] std::optional<Endpoint> destination() const;
    // Datagrams the kernel dropped for this socket since it was bound, as /proc tells; nothing
    // while closed or where the system does not tell.
    [[nodiscard]] std::optional<quint64> kernelDrops() const;

    // A datagram goes whole or not at all, at once: there is no queue to fill, so the transmit
    // queue never cuts a write to fit; write() itself refuses one over maxDatagramSize.
    [[nodiscard]] qint64 writeRoom() const override { return isOpen() ? unbounded : 0; }
    [[nodiscard]] qint64 writeCapacity() const override { return unbounded; }
    [[nodiscard]] qint64 largestWrite() const override { return maxDatagramSize; }
    // One datagram to destination(); raises PlatformError when closed, with nowhere to send, for
    // more than maxDatagramSize bytes, or when the system refuses it.
    void write(const QByteArray& bytes) override;

    [[nodiscard]] static QString endpointText(const Endpoint& endpoint);

private:
    // Large enough that no write is ever cut, small enough that adding a reserve cannot overflow.
    static constexpr qint64 unbounded = std::numeric_limits<qint64>::max() / 4;

    void refuseWhileOpen(const QString& setting) const;
    [[noreturn]] void failOpen(const QString& reason);
    void bind();
    void remoteResolved(const QHostAddress& address);
    void lookupFailed(const QString& reason);
    void cancelLookup();
    void release();
    void readPending();
    void reportSent(qint64 count);

    quint16 m_localPort = 0;
    QHostAddress m_localAddress;
    QString m_remote;
    bool m_broadcast = false;
    QHostAddress m_multicastGroup;

    QPointer<QUdpSocket> m_socket;
    std::optional<Endpoint> m_remoteEndpoint;
    std::optional<Endpoint> m_lastSender;
    int m_lookupId = -1;
    QTimer m_lookupDeadline;
    QTimer m_readMore; // the next turn's share of a storm
    QByteArray m_readChunk;
};
