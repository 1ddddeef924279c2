#include "session/PanelSession.h"

#include "platform/ErrorHandler.h"
#include "session/ResponseClock.h"
#include "session/SendItems.h"
#include "session/SendState.h"

PanelSession::PanelSession(const LinkSetup& setup, QObject* parent)
    : QObject(parent)
    , m_responseClock(new ResponseClock(this)) {
    for (const LinkKind& kind : linkKinds()) {
        Link* link = kind.make(setup, this);
        auto* transmitter = new Transmitter(link, this);
        m_links.append(link);
        m_transmitters.append(transmitter);
        ErrorHandler::connect(link, &Link::received, this,
                              [this](const RxBlock& block) { m_bus.deliver(block); });
        ErrorHandler::connect(transmitter, &Transmitter::written, this,
                              [this, link](const QByteArray& bytes, Transmitter::Origin origin) {
                                  m_responseClock->sent(link, ReadTime::now().monotonicUs);
                                  Q_EMIT written(link, bytes, origin);
                              });
        // A new connection (or the same device opened again) answers nothing sent before it.
        ErrorHandler::connect(link, &Link::openChanged, m_responseClock,
                              [this, link] { m_responseClock->forget(link); });
        ErrorHandler::connect(link, &Link::peerAttached, m_responseClock,
                              [this, link] { m_responseClock->forget(link); });
    }
    m_active = m_links.value(0);
    m_send = new SendState(*this, this);
    m_items = new SendItems(*m_send, this);
    m_bus.add(RxStage::Clock, [this](const RxBlock& block) {
        m_response = m_responseClock->received(block.link, block.time.monotonicUs);
    });
}

PanelSession::~PanelSession() = default;

Transmitter* PanelSession::transmitter(const Link* link) const {
    const qsizetype index = m_links.indexOf(link);
    return index < 0 ? nullptr : m_transmitters[index];
}

void PanelSession::setActiveLink(Link* link) {
    if (link == m_active || !m_links.contains(link))
        return;
    m_active = link;
    Q_EMIT activeLinkChanged(link);
}

void PanelSession::setPromptReads(const QObject* receiver, bool prompt) {
    if (prompt)
        m_promptReceivers.insert(receiver);
    else
        m_promptReceivers.remove(receiver);
    for (Link* link : std::as_const(m_links))
        link->setPromptReads(!m_promptReceivers.isEmpty());
}

void PanelSession::setWaitMs(int milliseconds) {
    for (Transmitter* transmitter : std::as_const(m_transmitters))
        transmitter->setWaitMs(milliseconds);
}
