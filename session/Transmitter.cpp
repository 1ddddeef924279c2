#include "session/Transmitter.h"

#include "links/Link.h"
#include "platform/ErrorHandler.h"
#include "platform/PlatformError.h"
#include "session/PieceSource.h"

#include <QElapsedTimer>
#include <QScopedValueRollback>
#include <algorithm>
#include <utility>

namespace {

constexpr int recheckMs = 50;
// How long one event-loop turn may feed the link from a source: TCP to a fast reader has room
// again at once, and the window must answer meanwhile.
constexpr qint64 turnMs = 8;

} // namespace

Transmitter::Transmitter(Link* link, QObject* parent)
    : QObject(parent)
    , m_link(link) {
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(defaultWaitMs);
    ErrorHandler::connect(&m_deadline, &QTimer::timeout, this, &Transmitter::refuseHead);
    m_recheck.setInterval(recheckMs);
    ErrorHandler::connect(&m_recheck, &QTimer::timeout, this, &Transmitter::pump);
    m_turn.setSingleShot(true);
    m_turn.setInterval(0);
    ErrorHandler::connect(&m_turn, &QTimer::timeout, this, &Transmitter::pump);
    ErrorHandler::connect(link, &Link::bytesSent, this, &Transmitter::nextTurn);
    ErrorHandler::connect(link, &Link::openChanged, this, &Transmitter::linkOpenChanged);
}

Transmitter::~Transmitter() = default;

qint64 Transmitter::reserveOf(Origin origin) {
    return origin == Origin::Frame ? frameReserve : 0;
}

bool Transmitter::fitsWhole(const Pending& write) const {
    return write.bytes.size() + reserveOf(write.origin) <= m_link->writeCapacity();
}

quint64 Transmitter::send(const QByteArray& bytes, Origin origin) {
    if (!m_link || !m_link->isOpen())
        throw PlatformError(tr("The link is not open; %1 bytes were not sent.").arg(bytes.size()));
    if (origin == Origin::Answer && !roomNow(bytes.size()))
        throw PlatformError(
            tr("The port has no room for %1 bytes now; they were not sent.").arg(bytes.size()));
    m_queue.push_back({++m_lastTicket, bytes, origin});
    const quint64 ticket = m_lastTicket;
    if (m_queue.size() == 1)
        m_deadline.start();
    pump();
    return ticket;
}

bool Transmitter::roomNow(qsizetype size) const {
    return m_queue.empty() && m_link && m_link->isOpen() && m_link->writeRoom() >= size;
}

bool Transmitter::holdsFrame() const {
    return std::ranges::any_of(m_queue, [](const Pending& write) { return write.origin == Origin::Frame; });
}

bool Transmitter::frameInPieces() const {
    return !m_queue.empty() && m_queue.front().origin == Origin::Frame && m_queue.front().sent > 0;
}

void Transmitter::attachSource(PieceSource* source) {
    if (m_source)
        throw PlatformError(tr("A file is being sent on this link already."));
    if (!m_link || !m_link->isOpen()) {
        source->abandon(true);
        return;
    }
    m_source = source;
    pump();
}

void Transmitter::detachSource(const PieceSource* source) {
    if (m_source == source)
        m_source = nullptr;
}

void Transmitter::wake() {
    nextTurn();
}

void Transmitter::nextTurn() {
    if (!m_turn.isActive())
        m_turn.start();
}

void Transmitter::pump() {
    if (m_pumping || !m_link || !m_link->isOpen())
        return; // a closed link is told by openChanged, which drops what waits
    const QScopedValueRollback pumping(m_pumping, true);
    QElapsedTimer turn;
    turn.start();
    for (;;) {
        if (!m_queue.empty()) {
            if (!writeHead())
                break;
            continue;
        }
        if (!m_source)
            break;
        if (turn.elapsed() >= turnMs) {
            nextTurn(); // the link has room: the next turn goes on, no recheck needed
            m_recheck.stop();
            return;
        }
        if (!writeSourcePiece())
            break;
    }
    if (m_queue.empty() && !m_source)
        m_recheck.stop();
    else if (!m_recheck.isActive())
        m_recheck.start();
}

bool Transmitter::writeHead() {
    Pending& head = m_queue.front();
    const qint64 room = m_link->writeRoom() - reserveOf(head.origin);
    try {
        if (fitsWhole(head)) {
            if (room < head.bytes.size())
                return false;
            if (!head.bytes.isEmpty())
                put(head.bytes, head.origin);
        } else {
            if (room <= 0)
                return false;
            const qsizetype piece = std::min<qsizetype>(room, head.bytes.size() - head.sent);
            put(head.bytes.sliced(head.sent, piece), head.origin);
            head.sent += piece;
            if (head.sent < head.bytes.size()) {
                m_deadline.start();
                return false;
            }
        }
    } catch (...) {
        // A link that refuses a write would refuse it again: it goes, the error is told once.
        const quint64 refused = head.ticket;
        m_queue.pop_front();
        if (m_queue.empty())
            m_deadline.stop();
        else
            m_deadline.start();
        Q_EMIT dropped(refused);
        throw;
    }
    Pending done = std::move(head);
    m_queue.pop_front();
    if (m_queue.empty())
        m_deadline.stop();
    else
        m_deadline.start();
    Q_EMIT delivered(done.ticket, done.bytes, done.origin);
    return true;
}

bool Transmitter::writeSourcePiece() {
    // A file is ours to cut: its pieces fit the link's largest write as well as its room.
    const qint64 room = std::min(m_link->writeRoom(), m_link->largestWrite());
    if (room <= 0)
        return false;
    PieceSource* source = m_source;
    const QByteArray piece = source->takePiece(room);
    if (piece.isEmpty())
        return false;
    try {
        put(piece, Origin::FilePiece);
    } catch (...) {
        detachSource(source);
        source->abandon(false);
        throw;
    }
    source->pieceWritten(piece);
    Q_EMIT delivered(0, piece, Origin::FilePiece);
    return true;
}

void Transmitter::put(const QByteArray& bytes, Origin origin) {
    m_link->write(bytes);
    Q_EMIT written(bytes, origin);
}

void Transmitter::linkOpenChanged(bool open) {
    if (open) {
        pump();
        return;
    }
    dropAll();
    if (PieceSource* source = std::exchange(m_source, nullptr))
        source->abandon(true);
}

void Transmitter::dropAll() {
    const std::deque<Pending> queued = std::exchange(m_queue, {});
    m_deadline.stop();
    m_recheck.stop();
    for (const Pending& write : queued)
        Q_EMIT dropped(write.ticket);
}

void Transmitter::refuseHead() {
    pump(); // room may have come without a write to announce it
    // A head that went out, or a piece that did, started the deadline again.
    if (m_queue.empty() || m_deadline.isActive())
        return;
    const Pending refused = std::move(m_queue.front());
    m_queue.pop_front();
    if (!m_queue.empty()) {
        m_deadline.start();
        nextTurn();
    }
    Q_EMIT dropped(refused.ticket);
    throw PlatformError(refusal(refused));
}

QString Transmitter::refusal(const Pending& write) const {
    const double seconds = m_deadline.interval() / 1000.0;
    const qsizetype size = write.bytes.size();
    if (write.origin == Origin::Frame) {
        if (write.sent > 0)
            return tr("The port took %1 bytes of the frame of %2 bytes, then no more within %3 "
                      "seconds; the rest was not sent.")
                .arg(write.sent)
                .arg(size)
                .arg(seconds);
        return tr("The port did not take the frame of %1 bytes within %2 seconds; "
                  "nothing was sent.")
            .arg(size)
            .arg(seconds);
    }
    if (write.sent > 0)
        return tr("The port took %1 of %2 bytes, then no more within %3 seconds; the rest was not sent.")
            .arg(write.sent)
            .arg(size)
            .arg(seconds);
    return tr("The port did not take %1 bytes within %2 seconds; they were not sent.").arg(size).arg(seconds);
}
