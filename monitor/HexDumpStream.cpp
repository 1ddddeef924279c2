#include "HexDumpStream.h"

#include <algorithm>
#include <cstring>

HexDumpStream::HexDumpStream(qsizetype capacity)
    : m_capacity(std::max<qsizetype>(capacity, 1)) {}

void HexDumpStream::appendLine(QByteArrayView line) {
    if (line.size() > m_capacity) {
        m_droppedLines += 1;
        while (m_size > 0)
            dropOldestLine();
        return;
    }
    while (m_size + line.size() > m_capacity)
        dropOldestLine();
    if (!m_ring)
        m_ring = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(m_capacity));
    const qsizetype end = (m_start + m_size) % m_capacity;
    const qsizetype first = std::min(line.size(), m_capacity - end);
    std::memcpy(m_ring.get() + end, line.data(), static_cast<std::size_t>(first));
    std::memcpy(m_ring.get(), line.data() + first, static_cast<std::size_t>(line.size() - first));
    m_size += line.size();
}

void HexDumpStream::clear() {
    m_ring.reset();
    m_start = 0;
    m_size = 0;
    m_droppedLines = 0;
}

std::array<QByteArrayView, 2> HexDumpStream::pieces() const {
    if (m_size == 0)
        return {};
    const qsizetype first = std::min(m_size, m_capacity - m_start);
    return {QByteArrayView(m_ring.get() + m_start, first), QByteArrayView(m_ring.get(), m_size - first)};
}

QByteArray HexDumpStream::contents() const {
    const std::array<QByteArrayView, 2> parts = pieces();
    return parts[0].toByteArray() + parts[1].toByteArray();
}

void HexDumpStream::dropOldestLine() {
    // The oldest line ends at the first line feed; a ring holding no whole line is emptied.
    qsizetype length = m_size;
    const std::array<QByteArrayView, 2> parts = pieces();
    if (const qsizetype inFirst = parts[0].indexOf('\n'); inFirst >= 0) {
        length = inFirst + 1;
    } else if (const qsizetype inSecond = parts[1].indexOf('\n'); inSecond >= 0) {
        length = parts[0].size() + inSecond + 1;
    }
    m_start = (m_start + length) % m_capacity;
    m_size -= length;
    m_droppedLines += 1;
}
