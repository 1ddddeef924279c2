#pragma once

#include "links/Link.h"
#include "links/LinkRegistry.h"
#include "session/ReceiveBus.h"
#include "session/Transmitter.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <optional>

class ResponseClock;
class SendItems;
class SendState;

// What one panel does, apart from how it looks: its links (one of each registered kind), which
// of them is active, a transmit queue per link, the receive bus every link's blocks go round,
// the response clock, and what it sends (SendState, SendItems). A window, a script runner and a test drive
// the same object.
class PanelSession : public QObject {
    Q_OBJECT
public:
    explicit PanelSession(const LinkSetup& setup, QObject* parent = nullptr);
    ~PanelSession() override;

    [[nodiscard]] const QList<Link*>& links() const { return m_links; }
    // The session's link of that kind.
    template <typename Kind> [[nodiscard]] Kind* link() const {
        for (Link* link : m_links)
            if (auto* kind = qobject_cast<Kind*>(link))
                return kind;
        return nullptr;
    }
    [[nodiscard]] Transmitter* transmitter(const Link* link) const;

    // The link that sends and that the terminal and the lights follow; the first until chosen.
    [[nodiscard]] Link* activeLink() const { return m_active; }
    void setActiveLink(Link* link);
    [[nodiscard]] Transmitter* activeTransmitter() const { return transmitter(m_active); }
    // How long a write waits for room on every link (Transmitter::setWaitMs).
    void setWaitMs(int milliseconds);

    // What the panel sends and its stored send texts.
    [[nodiscard]] SendState& sendState() const { return *m_send; }
    [[nodiscard]] SendItems& sendItems() const { return *m_items; }

    // Whether a receiver needs each read handed on as it comes, with its own time (framing by
    // silence, a script waiting for an answer); the links batch reads while none does.
    void setPromptReads(const QObject* receiver, bool prompt);

    [[nodiscard]] ReceiveBus& bus() { return m_bus; }
    [[nodiscard]] ResponseClock& responseClock() const { return *m_responseClock; }
    // The response time of the block going round the bus, for the stages after RxStage::Clock.
    [[nodiscard]] std::optional<double> response() const { return m_response; }

Q_SIGNALS:
    void activeLinkChanged(Link* link);
    // Every block a transmit queue put on its link: the one tap for echo, capture and time stamps.
    void written(const Link* link, const QByteArray& bytes, Transmitter::Origin origin);

private:
    QList<Link*> m_links;
    QList<Transmitter*> m_transmitters; // m_transmitters[i] writes on m_links[i]
    Link* m_active = nullptr;
    ReceiveBus m_bus;
    ResponseClock* m_responseClock;
    std::optional<double> m_response;
    QSet<const QObject*> m_promptReceivers;
    SendState* m_send;
    SendItems* m_items;
};
