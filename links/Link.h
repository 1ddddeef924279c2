#pragma once

#include "links/RxBlock.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// One way to a device or a peer, serial or over a network: what the session, the transmit queue,
// the terminal and the lights rely on, so none of them cares which kind is active.
//
// A link is closed, opening (a connection under way), open, failed (an open that did not come
// about, with the reason) or lost (it was open and the device or peer went away, with the
// reason). Each change is told by stateChanged, and openChanged when the link opens or stops
// being open; both come synchronously from the call or the event that made the change.
// Received bytes are pushed by received(), on the thread the link lives on.
class Link : public QObject {
    Q_OBJECT
public:
    enum class State { Closed, Opening, Open, Failed, Lost };
    Q_ENUM(State)

    struct ModemLines {
        bool cts = false;
        bool dsr = false;
        bool ri = false;
        bool dcd = false;

        friend bool operator==(const ModemLines&, const ModemLines&) = default;
    };

    using QObject::QObject;

    // Opens with the settings the link holds, or starts opening; raises PlatformError with the
    // reason when it cannot (the state is then failed with that reason).
    virtual void open() = 0;
    virtual void close() = 0;
    [[nodiscard]] virtual bool isOpen() const = 0;
    // Whether a write can go now: open, and for a server, with a peer attached.
    [[nodiscard]] virtual bool canWrite() const { return isOpen(); }

    [[nodiscard]] State state() const { return m_state; }
    // Why the link failed or was lost; empty in the other states.
    [[nodiscard]] const QString& stateReason() const { return m_stateReason; }

    // Room left in the output buffer, in bytes; 0 while closed.
    [[nodiscard]] virtual qint64 writeRoom() const = 0;
    // The output buffer's whole size: the most writeRoom() can ever report.
    [[nodiscard]] virtual qint64 writeCapacity() const = 0;
    // The most one write may carry; larger ones are refused, never cut (a datagram).
    [[nodiscard]] virtual qint64 largestWrite() const { return writeCapacity(); }
    // Queues bytes for output as one write; raises PlatformError when the port is not open.
    virtual void write(const QByteArray& bytes) = 0;

    // Hands each read on as it comes, with its own time, for a receiver that measures the silence
    // between reads (framing by gaps); a link that never batches reads has nothing to change.
    virtual void setPromptReads(bool prompt) { static_cast<void>(prompt); }

    // Where the block being handed on came from, for a link whose blocks each have a sender of
    // their own (UDP); empty for the others.
    [[nodiscard]] virtual QString blockSource() const { return {}; }

    // The modem status lines; a link without them reports all low and never changes them.
    [[nodiscard]] virtual ModemLines modemLines() const { return {}; }

Q_SIGNALS:
    // Every received block, in the order read.
    void received(const RxBlock& block);
    // The link took count bytes off its output buffer. Always delivered from the event loop, never
    // from inside a call on the link, so a handler may put the next bytes without re-entering itself.
    void bytesSent(qint64 count);
    void stateChanged(Link::State state);
    void openChanged(bool open);
    // A peer was taken on: its bytes begin a stream of their own (a server's next client, too).
    void peerAttached();
    // The modem status lines moved while the link is open; modemLines() gives the state at open.
    void modemLinesChanged(Link::ModemLines lines);
    void lineError();
    void breakDetected();

protected:
    void setState(State state, const QString& reason = {});
    void deliver(QByteArray bytes, ReadTime time) { Q_EMIT received(RxBlock{std::move(bytes), time, this}); }

private:
    State m_state = State::Closed;
    QString m_stateReason;
};
