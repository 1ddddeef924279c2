#pragma once

#include "links/Link.h"
#include "links/TelnetCodec.h"

#include <QHostAddress>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <optional>

class QTcpServer;
class QTcpSocket;

// The TCP link: a client that connects to wsAddress, or a server that listens on its bind address
// (all local addresses unless set) and serves one client at a time. With telnet on (the default)
// every byte passes through TelnetCodec; raw, the bytes go out and come in as they are. Ports
// never show anything; failures raise PlatformError.
//
// open() in client mode starts the host lookup and the connection and returns at once: the link
// is connecting until the peer answers (opened) or connectFailed() reports why not, at the latest
// after the connect timeout (setConnectTimeout()). A close() while connecting cancels quietly.
//
// Once open, the link stays open until close(), except that a client whose peer goes away (or
// breaks the telnet stream) closes, while a server drops that client and listens on.
//
// What waits for the peer (answers to its telnet requests and our own sends) is bounded: past
// peerBacklogLimit() the link stops reading from the peer until it has taken half of it, so a peer
// that asks and never reads cannot make us queue without end; one that takes nothing for the
// drain deadline (setDrainDeadline()) meanwhile is dropped (peerDropped()), as if it had gone.
class TcpLink : public Link {
    Q_OBJECT
public:
    enum class WsMode { wsClient, wsServer };
    // Why a connection that open() started did not come about.
    enum class ConnectFailure { Refused, HostNotFound, NoAnswer, Other };

    static constexpr quint16 telnetPort = 23;
    // The room write() may fill before writeRoom() reports none; the socket itself has no limit.
    static constexpr qint64 outputBufferSize = 64 * 1024;
    static constexpr int defaultConnectTimeout = 10000;
    static constexpr qint64 defaultPeerBacklogLimit = 1024 * 1024;
    static constexpr int defaultDrainDeadline = 10000;

    explicit TcpLink(QObject* parent = nullptr);
    ~TcpLink() override;

    // The settings are refused (PlatformError) while the link is open.
    [[nodiscard]] WsMode wsMode() const { return m_wsMode; }
    void setWsMode(WsMode mode);
    // Trimmed. "host", "host:port" or "[v6-address]:port"; a port given here wins over wsPort().
    [[nodiscard]] const QString& wsAddress() const { return m_wsAddress; }
    void setWsAddress(const QString& address);
    // The port to listen on or connect to, 23 unless set; 0 lets a server take any free port.
    [[nodiscard]] quint16 wsPort() const { return m_wsPort; }
    void setWsPort(quint16 port);
    // Where a server listens; null (the default) for every local address.
    [[nodiscard]] const QHostAddress& bindAddress() const { return m_bindAddress; }
    void setBindAddress(const QHostAddress& address);
    // Telnet handling (the default), or raw: no escaping, no negotiation, nothing answered.
    [[nodiscard]] bool telnet() const { return m_telnetOn; }
    void setTelnet(bool on);

    [[nodiscard]] int connectTimeout() const { return m_connectTimeout; }
    void setConnectTimeout(int milliseconds) { m_connectTimeout = milliseconds; }
    [[nodiscard]] qint64 peerBacklogLimit() const { return m_backlogLimit; }
    void setPeerBacklogLimit(qint64 bytes) { m_backlogLimit = bytes; }
    void setDrainDeadline(int milliseconds) { m_drainDeadlineMs = milliseconds; }

    // Starts listening, or starts connecting; raises PlatformError with the reason when it cannot
    // start (a port taken, an address that is no address). Does nothing while open or connecting.
    void open() override;
    [[nodiscard]] bool isOpen() const override { return state() == State::Open; }
    [[nodiscard]] bool isConnecting() const { return !m_connecting.isNull(); }
    void close() override;

    // A peer is attached and can be written to: always while a client link is open, once a client
    // came for a server. False as soon as the socket has closed, before the loss is reported.
    [[nodiscard]] bool isConnected() const;
    [[nodiscard]] bool canWrite() const override { return isConnected(); }
    // Bytes written for the peer that it has not taken yet (beyond what the system holds).
    [[nodiscard]] qint64 peerBacklog() const;
    // The port a listening server took (useful when wsPort() is 0); 0 while not listening.
    [[nodiscard]] quint16 listeningPort() const;
    // The peer as "host:port" while one is attached; empty otherwise.
    [[nodiscard]] QString peerName() const;

    // Pushes queued output on to the socket first, so a caller polling for room sees it come
    // back without running the event loop. A server with no client reports the whole room.
    [[nodiscard]] qint64 writeRoom() const override;
    [[nodiscard]] qint64 writeCapacity() const override { return outputBufferSize; }
    // Raises PlatformError while closed, and while a server has no client to send to.
    void write(const QByteArray& bytes) override;

Q_SIGNALS:
    // A connection that open() started did not come about; the text says why.
    void connectFailed(const QString& reason, TcpLink::ConnectFailure failure);
    // A client's peer closed the connection, and the link with it (after openChanged(false)).
    void peerClosed();
    // A server's client went; the server listens on.
    void clientLeft();
    // The link let the peer go for the reason given; the loss itself follows as for a peer that left.
    void peerDropped(const QString& reason);
    // Something about the peer's stream worth a line in the activity log, said once per connection.
    void peerNote(const QString& event);

private:
    void refuseWhileOpen(const QString& setting) const;
    [[noreturn]] void failOpen(const QString& reason);
    void listen();
    void connectToPeer();
    void connectSucceeded();
    void connectFailedWith(const QString& reason, ConnectFailure failure);
    void cancelConnect();
    void acceptClients();
    void attach(QTcpSocket* socket);
    void drainPeer();
    void noteDroppedSubnegotiation();
    void peerTookBytes();
    void dropStalledPeer();
    void peerLost(QTcpSocket* socket);
    void dropPeer();
    void retire(QTcpSocket* socket);
    void writeToPeer(const QByteArray& wire);
    void releaseCr();

    WsMode m_wsMode = WsMode::wsClient;
    QString m_wsAddress;
    quint16 m_wsPort = telnetPort;
    QHostAddress m_bindAddress;
    bool m_telnetOn = true;
    int m_connectTimeout = defaultConnectTimeout;

    QTcpServer* const m_server;
    QPointer<QTcpSocket> m_peer;
    QPointer<QTcpSocket> m_connecting;
    QString m_connectTarget; // "host port n" of the connection being made, for its failure text
    QTimer m_connectDeadline;
    std::optional<TelnetCodec> m_telnet; // one per connection, none while raw
    QTimer m_crRelease;                  // lets a CR that ended a write go at the end of this event-loop turn
    qint64 m_backlogLimit = defaultPeerBacklogLimit;
    int m_drainDeadlineMs = defaultDrainDeadline;
    QTimer m_drainDeadline; // runs while reading waits for the peer to take its backlog
    QByteArray m_readChunk;
};
