#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <memory>

class QTcpSocket;
struct telnet_t;
union telnet_event_t;

// The far end of a test link: a socket with a libtelnet machine of its own, so what the component
// under test puts on the wire is judged by an independent telnet implementation. It plays a
// telnet server that wants binary transmission and suppress go-ahead, offers to echo, and asks for
// the terminal type as soon as the other side agrees to report it.
class TelnetPeer : public QObject {
    Q_OBJECT
public:
    // Takes over a connected socket.
    explicit TelnetPeer(QTcpSocket* socket, QObject* parent = nullptr);
    ~TelnetPeer() override;

    [[nodiscard]] QTcpSocket& socket() const { return *m_socket; }

    void negotiate(unsigned char command, unsigned char option);
    // Data through libtelnet: IAC doubled, nothing else changed (a CR NUL must be written out).
    void sendData(const QByteArray& data);
    // Bytes exactly as given.
    void sendWire(const QByteArray& wire);

    // Everything that arrived, as it was on the wire.
    [[nodiscard]] const QByteArray& wire() const { return m_wire; }
    // The data libtelnet found in it (it leaves CR NUL alone).
    [[nodiscard]] const QByteArray& data() const { return m_data; }
    // "WILL 0", "DO 3", "TTYPE VT100": what the other side agreed to and reported.
    [[nodiscard]] const QStringList& events() const { return m_events; }
    void clear();

private:
    struct Free {
        void operator()(telnet_t* telnet) const;
    };
    static void onEvent(telnet_t* telnet, telnet_event_t* event, void* self);
    void handle(const telnet_event_t& event);
    void readAll();

    QTcpSocket* m_socket;
    std::unique_ptr<telnet_t, Free> m_telnet;
    QByteArray m_wire;
    QByteArray m_data;
    QStringList m_events;
};
