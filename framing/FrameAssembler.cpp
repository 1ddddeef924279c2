#include "framing/FrameAssembler.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

FrameAssembler::FrameAssembler(std::unique_ptr<const Framer> framer, Direction direction, Bounds bounds)
    : m_framer(std::move(framer))
    , m_direction(direction)
    , m_bounds(bounds) {
    if (!m_framer)
        throw std::invalid_argument("a frame assembler needs a framing rule");
    if (m_bounds.limit < 1)
        throw std::invalid_argument("a frame must be allowed at least one byte");
}

void FrameAssembler::feed(QByteArrayView bytes, qint64 monotonicUs, qint64 wallUs, QList<Frame>& out) {
    if (bytes.isEmpty())
        return;
    if (silencePassed(monotonicUs))
        closePending(out);
    m_lastReadUs = monotonicUs;
    const ReadTime read{monotonicUs, wallUs};
    if (m_pending.isEmpty()) {
        scan(bytes, 0, read, read, out);
        return;
    }
    const qsizetype seen = m_pending.size();
    QByteArray held = std::exchange(m_pending, {});
    held += bytes;
    scan(held, seen, m_pendingStart, read, out);
}

void FrameAssembler::flush(qint64 nowMonotonicUs, QList<Frame>& out) {
    if (silencePassed(nowMonotonicUs))
        closePending(out);
}

std::optional<qint64> FrameAssembler::deadline() const {
    if (m_pending.isEmpty() || m_bounds.silenceUs <= 0)
        return std::nullopt;
    return m_lastReadUs + m_bounds.silenceUs;
}

void FrameAssembler::reset() {
    m_pending.clear();
    m_previousFrameUs.reset();
}

bool FrameAssembler::silencePassed(qint64 nowUs) const {
    const std::optional<qint64> due = deadline();
    return due && nowUs >= *due;
}

void FrameAssembler::closePending(QList<Frame>& out) {
    const FrameFlags flags = m_framer->endsOnSilence() ? FrameFlags() : FrameFlag::Unfinished;
    deliver(std::exchange(m_pending, {}), flags, m_pendingStart, out);
}

// Every frame after the first one found here starts within this read, so it takes its time.
void FrameAssembler::scan(QByteArrayView bytes, qsizetype seen, ReadTime first, ReadTime read,
                          QList<Frame>& out) {
    ReadTime start = first;
    qsizetype offset = 0;
    while (offset < bytes.size()) {
        const QByteArrayView rest = bytes.sliced(offset);
        const QByteArrayView window = rest.first(std::min(rest.size(), m_bounds.limit));
        const FrameEnd end = m_framer->findEnd(window, std::min(seen, window.size()));
        qsizetype length = std::min(end.length, window.size());
        FrameFlags flags = end.flags;
        if (length <= 0) {
            if (rest.size() < m_bounds.limit)
                break;
            length = window.size();
            flags = FrameFlag::CutAtBound;
        }
        deliver(window.first(length).toByteArray(), flags, start, out);
        offset += length;
        seen = 0;
        start = read;
    }
    if (offset < bytes.size()) {
        m_pending = bytes.sliced(offset).toByteArray();
        m_pendingStart = start;
    }
}

void FrameAssembler::deliver(QByteArray bytes, FrameFlags flags, ReadTime time, QList<Frame>& out) {
    Frame& frame = out.emplace_back();
    frame.monotonicUs = time.monotonicUs;
    frame.wallUs = time.wallUs;
    if (m_previousFrameUs)
        frame.sincePreviousUs = time.monotonicUs - *m_previousFrameUs;
    m_previousFrameUs = time.monotonicUs;
    frame.direction = m_direction;
    frame.flags = flags;
    // A cut or stray piece has no check of its own to verify.
    if (!flags)
        frame.check = m_framer->check(bytes);
    frame.bytes = std::move(bytes);
}
