#include "links/RemoteSerialPort.h"

#include <QTcpSocket>
#include <algorithm>
#include <limits>

namespace {

constexpr qsizetype readChunkSize = 64 * 1024;
constexpr qint64 socketReadBufferSize = 256 * 1024;
constexpr std::size_t settingCount = ComPortOption::settingCount;

} // namespace

RemoteSerialPort::RemoteSerialPort(QObject* parent)
    : QObject(parent)
    , m_readChunk(readChunkSize, Qt::Uninitialized) {
    m_clock.start();
    for (QTimer* timer : {&m_connectDeadline, &m_agreementDeadline, &m_answerCheck})
        timer->setSingleShot(true);
    connect(&m_connectDeadline, &QTimer::timeout, this,
            [this] { fail(tr("no answer within %1 ms").arg(connectTimeoutMs)); });
    connect(&m_agreementDeadline, &QTimer::timeout, this, [this] { judgeAgreement(true); });
    connect(&m_answerCheck, &QTimer::timeout, this, &RemoteSerialPort::answersDue);
}

RemoteSerialPort::~RemoteSerialPort() {
    close();
}

bool RemoteSerialPort::isConnecting() const {
    return m_socket && !m_open;
}

void RemoteSerialPort::open(const SocketAddress& target) {
    close();
    m_target = target;
    auto* socket = new QTcpSocket(this);
    m_socket = socket;
    socket->setReadBufferSize(socketReadBufferSize);
    connect(socket, &QAbstractSocket::connected, this, &RemoteSerialPort::connected);
    connect(socket, &QAbstractSocket::errorOccurred, this, &RemoteSerialPort::socketError);
    connect(socket, &QIODevice::readyRead, this, &RemoteSerialPort::drain);
    // Queued, so neither report re-enters a caller that is still writing or closing.
    connect(socket, &QIODevice::bytesWritten, this, &RemoteSerialPort::bytesWritten, Qt::QueuedConnection);
    connect(socket, &QIODevice::bytesWritten, this, &RemoteSerialPort::drain, Qt::QueuedConnection);
    connect(
        socket, &QAbstractSocket::disconnected, this,
        [this, socket] {
            if (socket == m_socket)
                fail(tr("the server closed the connection"));
        },
        Qt::QueuedConnection);
    m_connectDeadline.start(connectTimeoutMs);
    socket->connectToHost(target.host, target.port);
}

void RemoteSerialPort::close() {
    m_connectDeadline.stop();
    m_agreementDeadline.stop();
    m_answerCheck.stop();
    m_askedAtMs = {};
    m_open = false;
    dropSocket();
}

void RemoteSerialPort::dropSocket() {
    if (QTcpSocket* socket = m_socket.data()) {
        m_socket.clear();
        disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        socket->deleteLater();
    }
    m_telnet.reset();
}

void RemoteSerialPort::connected() {
    m_connectDeadline.stop();
    m_telnet.emplace(TelnetCodec::Role::ComPortClient);
    sendOutgoing(); // our offers of binary and the option
    m_agreementDeadline.start(m_agreementDeadlineMs);
    drain();
}

void RemoteSerialPort::socketError() {
    if (!m_socket)
        return;
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError && !m_open)
        return fail(tr("the server closed the connection before it agreed to RFC 2217"));
    // A lost connection is told once, from the queued disconnect, unless it never was one.
    if (m_open && m_socket->error() == QAbstractSocket::RemoteHostClosedError)
        return;
    if (m_socket->error() == QAbstractSocket::HostNotFoundError)
        return fail(tr("the host %1 is not known (its name does not resolve)").arg(m_target.host));
    fail(m_socket->errorString());
}

void RemoteSerialPort::fail(const QString& reason) {
    const bool wasOpen = m_open;
    close();
    if (wasOpen)
        Q_EMIT lost(reason);
    else
        Q_EMIT failed(reason);
}

void RemoteSerialPort::judgeAgreement(bool deadlinePassed) {
    if (m_open || !m_telnet)
        return;
    const ComPortOption::Agreement agreement = m_telnet->comPort()->agreement();
    if (agreement == ComPortOption::Agreement::Refused)
        return fail(tr("not an RFC 2217 server: it refused the COM-PORT-OPTION"));
    const bool binary = m_telnet->sendsBinary() && m_telnet->receivesBinary();
    if (agreement == ComPortOption::Agreement::Agreed && (binary || deadlinePassed)) {
        m_agreementDeadline.stop();
        m_open = true;
        Q_EMIT opened();
        return;
    }
    if (deadlinePassed)
        fail(tr("not an RFC 2217 server: no word on the COM-PORT-OPTION within %1 ms")
                 .arg(m_agreementDeadlineMs));
}

void RemoteSerialPort::drain() {
    // A receiver may close us, or a handler run the event loop: every step looks again.
    if (m_draining)
        return;
    m_draining = true;
    const QPointer<QTcpSocket> socket = m_socket;
    while (socket && socket == m_socket && m_telnet && socket->bytesAvailable() > 0) {
        // A server that asks more than it reads waits, unread, until it has taken its answers.
        if (socket->bytesToWrite() > backlogLimit)
            break;
        const qint64 count = socket->read(m_readChunk.data(), m_readChunk.size());
        if (count <= 0)
            break;
        const ReadTime time = ReadTime::now();
        const QByteArray data = m_telnet->receive(QByteArrayView(m_readChunk.constData(), count));
        const bool broken = m_telnet->isBroken();
        sendOutgoing();
        if (broken) {
            m_draining = false;
            fail(tr("the server broke the telnet stream"));
            return;
        }
        ComPortOption::News fresh = m_telnet->comPort()->takeNews();
        const bool wasOpen = m_open;
        judgeAgreement(false);
        if (!m_socket)
            break;
        watchAnswers();
        if (!fresh.isEmpty())
            Q_EMIT news(fresh);
        if (!data.isEmpty() && socket == m_socket && (wasOpen || m_open))
            Q_EMIT received(data, time);
    }
    m_draining = false;
}

void RemoteSerialPort::write(const QByteArray& bytes) {
    if (!m_open || !m_telnet)
        return;
    m_telnet->send(bytes);
    m_telnet->flush(); // binary: a CR never waits; without binary it goes as CR NUL
    sendOutgoing();
}

qint64 RemoteSerialPort::bytesToWrite() const {
    return m_socket ? m_socket->bytesToWrite() : 0;
}

void RemoteSerialPort::sendOutgoing() {
    if (!m_telnet || !m_socket)
        return;
    const QByteArray wire = m_telnet->takeOutgoing();
    if (wire.isEmpty())
        return;
    const QPointer<QTcpSocket> socket = m_socket;
    socket->write(wire);
    if (socket)
        socket->flush();
}

// Each setting's oldest unanswered ask has its own deadline; one timer waits for the earliest.
void RemoteSerialPort::watchAnswers() {
    const ComPortOption* machine = option();
    if (!machine)
        return;
    const qint64 now = m_clock.elapsed();
    qint64 earliest = std::numeric_limits<qint64>::max();
    for (std::size_t at = 0; at < settingCount; ++at) {
        const auto setting = static_cast<Setting>(at);
        if (!machine->awaitsAnswer(setting)) {
            m_askedAtMs[at].reset();
            continue;
        }
        if (!m_askedAtMs[at])
            m_askedAtMs[at] = now;
        earliest = std::min(earliest, *m_askedAtMs[at] + m_answerDeadlineMs);
    }
    if (earliest == std::numeric_limits<qint64>::max())
        m_answerCheck.stop();
    else
        m_answerCheck.start(static_cast<int>(std::max<qint64>(0, earliest - now)));
}

void RemoteSerialPort::answersDue() {
    if (!m_telnet)
        return;
    const qint64 now = m_clock.elapsed();
    const QPointer<RemoteSerialPort> alive(this);
    for (std::size_t at = 0; at < settingCount; ++at) {
        if (!m_askedAtMs[at] || *m_askedAtMs[at] + m_answerDeadlineMs > now)
            continue;
        const auto setting = static_cast<Setting>(at);
        m_telnet->comPort()->forgetAsks(setting);
        m_askedAtMs[at].reset();
        Q_EMIT unanswered(setting);
        if (!alive || !m_telnet)
            return;
    }
    watchAnswers();
}
