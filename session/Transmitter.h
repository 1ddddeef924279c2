#pragma once

#include "links/Link.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <deque>

class PieceSource;

// The one way bytes leave a panel on a link: frames, answers, a file's pieces, typed keys, modem
// commands and the break text.
//
// Order: first in, first out. A write that fits the link's buffer (less its reserve) goes out in
// one write once there is room for it and its reserve; a larger one goes in pieces as room
// comes, and nothing is put between its pieces. A file (a PieceSource) is asked for its next piece
// only while no other write waits, so other writes go between its pieces, never inside one.
//
// Room and deadline: the write at the head waits at most waitMs() for room, counted from when it
// became the head or its last piece went out; then it is refused with a message (through the
// error handler, at the timer's edge). An answer never waits: it goes at once or is refused.
// A link that closes drops every write still queued. Never nests an event loop.
class Transmitter : public QObject {
    Q_OBJECT
public:
    enum class Origin { Frame, Answer, FilePiece, Key, ModemCommand, BreakText };
    Q_ENUM(Origin)

    // Room a frame leaves free beyond itself before it goes out.
    static constexpr qint64 frameReserve = 100;
    static constexpr int defaultWaitMs = 3000;

    explicit Transmitter(Link* link, QObject* parent = nullptr);
    ~Transmitter() override;

    [[nodiscard]] Link* link() const { return m_link; }

    // Queues bytes and puts what the link has room for now; returns the write's ticket, which
    // delivered or dropped names later. Raises PlatformError when the link is closed, or for an
    // answer that cannot go at once.
    quint64 send(const QByteArray& bytes, Origin origin);
    // The ticket the next send gets, so a caller can file what it needs on delivery first: a write
    // the link has room for is delivered from inside send.
    [[nodiscard]] quint64 nextTicket() const { return m_lastTicket + 1; }
    // Whether a write of size bytes without reserve would go now: nothing queued, and room.
    [[nodiscard]] bool roomNow(qsizetype size) const;
    // Whether a frame is queued, and whether the head is a frame partly out.
    [[nodiscard]] bool holdsFrame() const;
    [[nodiscard]] bool frameInPieces() const;

    void setWaitMs(int milliseconds) { m_deadline.setInterval(milliseconds); }
    [[nodiscard]] int waitMs() const { return m_deadline.interval(); }

    // One source at a time; raises PlatformError when one is attached already.
    void attachSource(PieceSource* source);
    void detachSource(const PieceSource* source);
    // A paused source has a piece again.
    void wake();

Q_SIGNALS:
    // Every block put on the link, as it is put: the tap for capture, time stamps and the
    // response clock.
    void written(const QByteArray& bytes, Transmitter::Origin origin);
    // A whole write is out (a file's piece: that piece; its ticket is 0).
    void delivered(quint64 ticket, const QByteArray& bytes, Transmitter::Origin origin);
    // A write that was not sent whole: refused after its wait, or its link closed.
    void dropped(quint64 ticket);

private:
    struct Pending {
        quint64 ticket;
        QByteArray bytes;
        Origin origin;
        qsizetype sent = 0;
    };

    [[nodiscard]] static qint64 reserveOf(Origin origin);
    [[nodiscard]] bool fitsWhole(const Pending& write) const;
    void pump();
    // Puts the head, or as much of it as there is room for; true once it is all out.
    bool writeHead();
    bool writeSourcePiece();
    void put(const QByteArray& bytes, Origin origin);
    void nextTurn();
    void linkOpenChanged(bool open);
    void dropAll();
    void refuseHead();
    [[nodiscard]] QString refusal(const Pending& write) const;

    QPointer<Link> m_link;
    std::deque<Pending> m_queue;
    PieceSource* m_source = nullptr;
    quint64 m_lastTicket = 0;
    bool m_pumping = false;
    QTimer m_deadline;
    // Room is told by bytesSent; while a write waits, this also looks now and then, in case room
    // came without.
    QTimer m_recheck;
    // One turn at a time however often the link reports room.
    QTimer m_turn;
};
