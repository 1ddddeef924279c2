/*
 * Keeps the newest lines of a text in a ring of fixed capacity and counts the lines it had to
 * drop. Each batch records the bytes and lines of one or more appends, so room is made by dropping
 * whole batches from the front without scanning the text. The batches' bytes add up to m_size.
 */
#include "HexDumpStream.h"

#include <algorithm>
#include <cstring>

namespace {

// Lines in a run of whole lines; an unfinished last line counts as one.
qint64 lineCount(QByteArrayView bytes) {
    // Summed in an int per stretch: the compiler turns that loop into vector code, not one that
    // adds to a 64-bit count.
    constexpr qsizetype stretch = 1 << 20;
    qint64 total = 0;
    for (qsizetype at = 0; at < bytes.size(); at += stretch) {
        int count = 0;
        for (const char byte : bytes.sliced(at, std::min(stretch, bytes.size() - at)))
            count += byte == '\n';
        total += count;
    }
    return bytes.isEmpty() || bytes.back() == '\n' ? total : total + 1;
}

} // namespace

// Small appends join the last batch until it reaches 1/4096 of the capacity (256 bytes for 1 MiB),
// which keeps the queue short. Under 4096 bytes the threshold is 0 and nothing joins.
HexDumpStream::HexDumpStream(qsizetype capacity)
    : m_capacity(std::max<qsizetype>(capacity, 1))
    , m_joinBelow(m_capacity / 4096) {}

void HexDumpStream::appendLines(QByteArrayView lines) {
    if (lines.size() > m_capacity) {
        while (!m_batches.empty())
            dropOldestBatch();
        // The search starts one byte before the tail that fits, so a tail beginning exactly on a
        // line is kept whole: with capacity 6, "a\nbc\nde\n" loses "a\n". Without a line end
        // there, everything is dropped.
        const qsizetype lineEnd = lines.indexOf('\n', lines.size() - m_capacity - 1);
        const QByteArrayView dropped = lines.first(lineEnd < 0 ? lines.size() : lineEnd + 1);
        m_droppedLines += lineCount(dropped);
        lines = lines.sliced(dropped.size());
    }
    if (lines.isEmpty())
        return;
    // Ends at the latest with the ring empty, as the lines now fit the capacity.
    while (m_size + lines.size() > m_capacity)
        dropOldestBatch();
    if (!m_ring)
        m_ring = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(m_capacity));
    const qsizetype end = m_start + m_size < m_capacity ? m_start + m_size : m_start + m_size - m_capacity;
    // With capacity 10, start 6 and size 3, the end is 9: of 4 new bytes one goes there and three
    // wrap to the front.
    const qsizetype first = std::min(lines.size(), m_capacity - end);
    std::memcpy(m_ring.get() + end, lines.data(), static_cast<std::size_t>(first));
    std::memcpy(m_ring.get(), lines.data() + first, static_cast<std::size_t>(lines.size() - first));
    m_size += lines.size();

    const Batch batch{lines.size(), lineCount(lines)};
    if (!m_batches.empty() && m_batches.back().bytes < m_joinBelow) {
        m_batches.back().bytes += batch.bytes;
        m_batches.back().lines += batch.lines;
    } else {
        m_batches.push_back(batch);
    }
}

void HexDumpStream::clear() {
    m_ring.reset();
    m_start = 0;
    m_size = 0;
    m_batches.clear();
    m_droppedLines = 0;
}

std::array<QByteArrayView, 2> HexDumpStream::pieces() const {
    if (m_size == 0)
        return {};
    const qsizetype first = std::min(m_size, m_capacity - m_start);
    // Oldest bytes first; the second view is empty unless the text wraps. Both point into the
    // ring, so an append or clear() invalidates them.
    return {QByteArrayView(m_ring.get() + m_start, first), QByteArrayView(m_ring.get(), m_size - first)};
}

QByteArray HexDumpStream::contents() const {
    const std::array<QByteArrayView, 2> parts = pieces();
    return parts[0].toByteArray() + parts[1].toByteArray();
}

void HexDumpStream::dropOldestBatch() {
    const Batch oldest = m_batches.front();
    m_batches.pop_front();
    m_start = (m_start + oldest.bytes) % m_capacity;
    m_size -= oldest.bytes;
    m_droppedLines += oldest.lines;
}
