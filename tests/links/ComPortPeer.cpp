#include "ComPortPeer.h"

#include <QTcpSocket>

namespace {

constexpr char iac = char(255);
constexpr char sb = char(250);
constexpr char se = char(240);
constexpr char will = char(251);
constexpr char doo = char(253);
constexpr char dont = char(254);
constexpr char comPort = 44;
constexpr char binary = 0;

QByteArray bytes(std::initializer_list<char> list) {
    return QByteArray(list.begin(), static_cast<qsizetype>(list.size()));
}

QByteArray escaped(const QByteArray& bytes) {
    QByteArray out;
    for (const char byte : bytes) {
        out += byte;
        if (byte == iac)
            out += iac;
    }
    return out;
}

} // namespace

ComPortPeer::ComPortPeer(Stance stance, QObject* parent)
    : QObject(parent)
    , m_stance(stance) {
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &ComPortPeer::accept);
}

ComPortPeer::~ComPortPeer() {
    // The server deletes its sockets after our members are gone: none may call us back then.
    if (m_client)
        disconnect(m_client, nullptr, this, nullptr);
    hangUp();
}

std::optional<QByteArray> ComPortPeer::echo(const QByteArray& request) {
    const auto command = static_cast<quint8>(request.front());
    if (command == 0 || command == 10 || command == 11)
        return std::nullopt;
    QByteArray answer = request;
    answer[0] = static_cast<char>(command + 100);
    return answer;
}

void ComPortPeer::accept() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // A client that comes replaces the one before: its leaving may not have been read yet.
        if (m_client)
            disconnect(m_client, nullptr, this, nullptr);
        hangUp();
        m_client = socket;
        m_scan = Scan::Data;
        connect(socket, &QIODevice::readyRead, this, &ComPortPeer::read);
        connect(socket, &QAbstractSocket::disconnected, this, [this, socket] {
            if (socket == m_client)
                hangUp();
        });
        sendWire(bytes({iac, doo, binary, iac, will, binary}));
        if (m_stance == Stance::Agree)
            sendWire(bytes({iac, doo, comPort}));
        else if (m_stance == Stance::Refuse)
            sendWire(bytes({iac, dont, comPort}));
    }
}

void ComPortPeer::sendBody(const QByteArray& body) {
    sendWire(bytes({iac, sb, comPort}) + escaped(body) + bytes({iac, se}));
}

void ComPortPeer::sendData(const QByteArray& data) {
    sendWire(escaped(data));
}

void ComPortPeer::sendWire(const QByteArray& wire) {
    if (m_client) {
        m_client->write(wire);
        m_client->flush();
    }
}

void ComPortPeer::hangUp() {
    if (QTcpSocket* client = m_client.data()) {
        m_client.clear();
        client->abort();
        client->deleteLater();
    }
}

void ComPortPeer::read() {
    if (!m_client)
        return;
    for (const char byte : m_client->readAll())
        take(byte);
}

// Negotiations are taken as agreed and not answered: we opened them, or they answer ours.
void ComPortPeer::take(char byte) {
    switch (m_scan) {
    case Scan::Data:
        if (byte == iac)
            m_scan = Scan::Iac;
        else
            m_data += byte;
        return;
    case Scan::Iac:
        if (byte == iac) {
            m_data += iac;
            m_scan = Scan::Data;
        } else if (byte == sb) {
            m_sub.clear();
            m_scan = Scan::Sb;
        } else {
            m_scan = static_cast<quint8>(byte) >= 251 ? Scan::Option : Scan::Data;
        }
        return;
    case Scan::Option:
        m_scan = Scan::Data;
        return;
    case Scan::Sb:
        if (byte == iac)
            m_scan = Scan::SbIac;
        else
            m_sub += byte;
        return;
    case Scan::SbIac:
        if (byte == iac) {
            m_sub += iac;
            m_scan = Scan::Sb;
            return;
        }
        m_scan = Scan::Data;
        if (m_sub.size() < 2 || m_sub.front() != comPort)
            return;
        const QByteArray body = m_sub.mid(1);
        m_requests.append(body);
        if (const std::optional<QByteArray> answer = m_answerer(body))
            sendBody(*answer);
        return;
    }
}
