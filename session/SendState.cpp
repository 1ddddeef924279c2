#include "session/SendState.h"

#include "platform/ErrorHandler.h"
#include "session/PanelSession.h"

#include <QTimer>

namespace {

constexpr int startIntervalMs = 1000;

} // namespace

SendState::SendState(PanelSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session) {
    for (const Link* link : session.links()) {
        Transmitter* transmitter = session.transmitter(link);
        ErrorHandler::connect(transmitter, &Transmitter::delivered, this,
                              [this, transmitter](quint64 ticket) { frameDelivered(transmitter, ticket); });
        ErrorHandler::connect(transmitter, &Transmitter::dropped, this, [this, transmitter](quint64 ticket) {
            m_framesOut.remove({transmitter, ticket});
        });
    }
    m_ownTimer.setInterval(startIntervalMs);
    setAutoSendTimer(&m_ownTimer);
}

SendState::~SendState() = default;

void SendState::setPayloadText(const QString& text) {
    m_text = text;
    refreshPayload();
}

void SendState::replacePayloadText(const QString& text) {
    if (text == m_text)
        return; // the same text again: its counters do not advance for nothing
    const quint64 before = m_refreshes;
    m_text = text;
    Q_EMIT payloadTextReplaced(text);
    if (m_refreshes == before)
        refreshPayload();
}

void SendState::refreshPayload() {
    ++m_refreshes;
    const QByteArray joined = FrameComposer::editorBytes(m_text);
    m_payloadEmpty = joined.isEmpty();
    if (!m_payloadEmpty)
        m_sendData = m_composer.expandBytes(joined);
    Q_EMIT payloadRefreshed();
}

bool SendState::sendEnabled() const {
    return m_framesOut.isEmpty() && !m_text.isEmpty() && m_session.activeLink()->canWrite();
}

void SendState::sendFrame() {
    if (!m_session.activeLink()->isOpen())
        return;
    send(m_composer.framed(m_sendData));
}

void SendState::sendFramedText(const QString& text) {
    send(m_composer.framed(m_composer.expand(text)));
}

void SendState::sendText(const QString& text) {
    send(m_composer.unframed(m_composer.expand(text)));
}

void SendState::sendBytes(const QByteArray& bytes) {
    send(m_composer.unframed(bytes));
}

void SendState::send(ComposedFrame frame, Transmitter::Origin origin) {
    Q_EMIT frameStarts();
    // Filed before it is queued: a frame the link has room for is out before send returns.
    Transmitter* transmitter = m_session.activeTransmitter();
    const std::pair<const Transmitter*, quint64> key{transmitter, transmitter->nextTicket()};
    const QByteArray bytes = frame.bytes;
    m_framesOut.insert(key, std::move(frame));
    try {
        transmitter->send(bytes, origin);
    } catch (...) {
        m_framesOut.remove(key);
        throw;
    }
}

void SendState::frameDelivered(const Transmitter* transmitter, quint64 ticket) {
    const auto out = m_framesOut.constFind({transmitter, ticket});
    if (out == m_framesOut.cend())
        return; // not a frame
    const ComposedFrame frame = *out;
    m_framesOut.erase(out);
    Q_EMIT frameSent(frame);
}

void SendState::setAutoSendTimer(QTimer* timer) {
    if (m_autoSend) {
        m_autoSend->stop();
        disconnect(m_autoSend, nullptr, this, nullptr);
    }
    m_autoSend = timer;
    ErrorHandler::connect(timer, &QTimer::timeout, this, &SendState::autoSendTick);
}

void SendState::startAutoSend(int intervalMs) {
    m_autoSend->setInterval(intervalMs);
    m_autoSend->start();
}

void SendState::setAutoSendOn(bool on) {
    on ? m_autoSend->start() : m_autoSend->stop();
}

bool SendState::autoSendOn() const {
    return m_autoSend->isActive();
}

void SendState::autoSendTick() {
    // Closing the link or emptying the text leaves auto-send on; its ticks send nothing meanwhile.
    if (!sendEnabled())
        return;
    refreshPayload();
    sendFrame();
}
