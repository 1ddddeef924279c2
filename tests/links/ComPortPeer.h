#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <optional>

// A small RFC 2217 server of the tests' own, telnet read and written by hand, for what a
// pseudo-terminal behind ser2net cannot show: DTR, RTS, break, modem and line state notifications,
// refusals, silence and bad answers. It serves one client at a time on a loopback port, the latest.
class ComPortPeer : public QObject {
    Q_OBJECT
public:
    enum class Stance { Agree, Refuse, Silent };
    // What it answers to a request body (command and value); nothing for no answer. By default the
    // value asked, as code + 100; the masks and signature go unanswered.
    using Answerer = std::function<std::optional<QByteArray>(const QByteArray& request)>;

    explicit ComPortPeer(Stance stance = Stance::Agree, QObject* parent = nullptr);
    ~ComPortPeer() override;

    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }
    void setAnswerer(Answerer answerer) { m_answerer = std::move(answerer); }
    [[nodiscard]] static std::optional<QByteArray> echo(const QByteArray& request);

    [[nodiscard]] bool hasClient() const { return m_client != nullptr; }
    // The option-44 request bodies, in order, and the data, unescaped.
    [[nodiscard]] const QList<QByteArray>& requests() const { return m_requests; }
    [[nodiscard]] const QByteArray& data() const { return m_data; }
    [[nodiscard]] bool sawRequest(const QByteArray& body) const { return m_requests.contains(body); }

    // A server body (code + 100 and value) as a subnegotiation; data with IAC doubled; bytes as they are.
    void sendBody(const QByteArray& body);
    void sendData(const QByteArray& data);
    void sendWire(const QByteArray& wire);
    // Drops the client.
    void hangUp();

private:
    void accept();
    void read();
    void take(char byte);

    enum class Scan { Data, Iac, Option, Sb, SbIac };
    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    Stance m_stance;
    Answerer m_answerer = &ComPortPeer::echo;
    Scan m_scan = Scan::Data;
    QByteArray m_sub;
    QList<QByteArray> m_requests;
    QByteArray m_data;
};
