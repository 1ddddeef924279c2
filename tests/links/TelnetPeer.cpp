#include "TelnetPeer.h"

#include <QTcpSocket>
#include <cstdarg>
#include <cstddef>
#include <libtelnet.h>

namespace {

constexpr telnet_telopt_t peerOptions[] = {
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_TTYPE, TELNET_WONT, TELNET_DO},
    {-1, 0, 0},
};

} // namespace

void TelnetPeer::Free::operator()(telnet_t* telnet) const {
    telnet_free(telnet);
}

TelnetPeer::TelnetPeer(QTcpSocket* socket, QObject* parent)
    : QObject(parent)
    , m_socket(socket)
    , m_telnet(telnet_init(peerOptions, &TelnetPeer::onEvent, 0, this)) {
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &TelnetPeer::readAll);
    readAll();
}

TelnetPeer::~TelnetPeer() = default;

void TelnetPeer::negotiate(unsigned char command, unsigned char option) {
    telnet_negotiate(m_telnet.get(), command, option);
}

void TelnetPeer::sendData(const QByteArray& data) {
    telnet_send(m_telnet.get(), data.constData(), static_cast<size_t>(data.size()));
}

void TelnetPeer::sendWire(const QByteArray& wire) {
    m_socket->write(wire);
}

void TelnetPeer::clear() {
    m_wire.clear();
    m_data.clear();
    m_events.clear();
}

void TelnetPeer::readAll() {
    const QByteArray wire = m_socket->readAll();
    m_wire += wire;
    telnet_recv(m_telnet.get(), wire.constData(), static_cast<size_t>(wire.size()));
}

void TelnetPeer::onEvent(telnet_t*, telnet_event_t* event, void* self) {
    static_cast<TelnetPeer*>(self)->handle(*event);
}

void TelnetPeer::handle(const telnet_event_t& event) {
    switch (event.type) {
    case TELNET_EV_DATA:
        m_data.append(event.data.buffer, static_cast<qsizetype>(event.data.size));
        break;
    case TELNET_EV_SEND:
        m_socket->write(event.data.buffer, static_cast<qint64>(event.data.size));
        break;
    case TELNET_EV_WILL:
        m_events << QStringLiteral("WILL %1").arg(event.neg.telopt);
        if (event.neg.telopt == TELNET_TELOPT_TTYPE)
            telnet_ttype_send(m_telnet.get());
        break;
    case TELNET_EV_DO:
        m_events << QStringLiteral("DO %1").arg(event.neg.telopt);
        break;
    case TELNET_EV_WONT:
        m_events << QStringLiteral("WONT %1").arg(event.neg.telopt);
        break;
    case TELNET_EV_DONT:
        m_events << QStringLiteral("DONT %1").arg(event.neg.telopt);
        break;
    case TELNET_EV_TTYPE:
        if (event.ttype.cmd == TELNET_TTYPE_IS)
            m_events << QStringLiteral("TTYPE %1").arg(QString::fromLatin1(event.ttype.name));
        break;
    default:
        break;
    }
}
