#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <utility>

// What one of a panel's links is doing, as the panel learns it from the link's signals.
struct LinkState {
    enum class Kind {
        NoPort,
        SerialOpen,
        SerialClosed,
        SerialOpenFailed,
        DeviceGone,    // the device went and the port does not wait for it
        DeviceWaiting, // the device went and the port opens again when it comes back
        DeviceReopened,
        RemoteConnecting, // a remote serial port: connecting to its server (detail)
        RemoteOpen,       // a remote serial port open on its server (detail)
        SocketIdle,       // just chosen: the TCP message stays empty
        ClientMode,
        Connecting,
        Connected,
        ConnectFailed,
        PeerClosed,
        PeerDropped, // a peer that stopped reading, dropped by us
        Reconnecting,
        ServerMode, // chosen, not listening yet
        Listening,
        ClientAttached,
        ClientLeft,
        UdpOpening, // a remote given by name is being looked up
        UdpOpen,    // subject: the bound address:port; detail: where writes go, empty for the last sender
        UdpFailed,
    };
    enum class Failure { Refused, HostNotFound, NoAnswer, InvalidAddress, Other };

    LinkState(Kind kind = Kind::NoPort, QString subject = {}, QString detail = {},
              Failure failure = Failure::Other, int seconds = 0)
        : kind(kind)
        , subject(std::move(subject))
        , detail(std::move(detail))
        , failure(failure)
        , seconds(seconds) {}

    Kind kind;
    // "COM3" for a serial link; the address a client connects to, or the address:port a server
    // listens on.
    QString subject;
    // The device; a server's client as host:port; the system's words for a failure.
    QString detail;
    Failure failure;
    int seconds; // until the next reconnect; how long a connect waits for an answer

    friend bool operator==(const LinkState&, const LinkState&) = default;
};

// A link's state in the user's words: at most two short lines for the TCP message, and one
// sentence that says everything, for the state line and the tool tips.
class LinkStateText {
    Q_DECLARE_TR_FUNCTIONS(LinkStateText)
public:
    explicit LinkStateText(const LinkState& state);

    [[nodiscard]] const QStringList& lines() const { return m_lines; }
    [[nodiscard]] const QString& sentence() const { return m_sentence; }

private:
    [[nodiscard]] static QString failureWords(const LinkState& state);

    QStringList m_lines;
    QString m_sentence;
};
