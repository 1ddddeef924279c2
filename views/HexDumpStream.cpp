#include "views/HexDumpStream.h"

#include "views/HexText.h"

#include <QIODevice>
#include <algorithm>
#include <array>
#include <cstring>

HexDumpStream::HexDumpStream(qsizetype capacity)
    : m_capacity(std::max(capacity / lineBytes, qsizetype(1)) * lineBytes) {}

void HexDumpStream::appendLines(quint32 address, QByteArrayView bytes) {
    Q_ASSERT(bytes.size() % lineBytes == 0);
    if (bytes.size() > m_capacity) {
        const qsizetype skipped = bytes.size() - m_capacity;
        dropOldestLines(lineCount());
        m_droppedLines += skipped / lineBytes;
        address += static_cast<quint32>(skipped);
        bytes = bytes.sliced(skipped);
    }
    if (bytes.isEmpty())
        return;
    dropOldestLines((m_size + bytes.size() - m_capacity) / lineBytes);
    if (m_size == 0)
        m_startAddress = address;
    if (!m_ring)
        m_ring = std::make_unique_for_overwrite<unsigned char[]>(static_cast<std::size_t>(m_capacity));
    // Lines never straddle the ring's end: the capacity is whole lines.
    const qsizetype end = (m_start + m_size) % m_capacity;
    const qsizetype first = std::min(bytes.size(), m_capacity - end);
    std::memcpy(m_ring.get() + end, bytes.data(), static_cast<std::size_t>(first));
    std::memcpy(m_ring.get(), bytes.data() + first, static_cast<std::size_t>(bytes.size() - first));
    m_size += bytes.size();
}

void HexDumpStream::clear() {
    m_ring.reset();
    m_start = 0;
    m_size = 0;
    m_startAddress = 0;
    m_droppedLines = 0;
}

bool HexDumpStream::writeTo(QIODevice& device) const {
    std::array<char, 64 * 1024> text;
    char* out = text.data();
    quint32 address = m_startAddress;
    for (qsizetype done = 0; done < m_size; done += lineBytes, address += lineBytes) {
        if (out + HexText::DumpLineRoom > text.data() + text.size()) {
            if (device.write(text.data(), out - text.data()) != out - text.data())
                return false;
            out = text.data();
        }
        out = HexText::putDumpLine(out, address, m_ring.get() + (m_start + done) % m_capacity);
    }
    return device.write(text.data(), out - text.data()) == out - text.data();
}

const unsigned char* HexDumpStream::line(qint64 line) const {
    Q_ASSERT(line >= firstLine() && line < endLine());
    return m_ring.get() + (m_start + (line - firstLine()) * lineBytes) % m_capacity;
}

quint32 HexDumpStream::lineAddress(qint64 line) const {
    return m_startAddress + static_cast<quint32>((line - firstLine()) * lineBytes);
}

QByteArray HexDumpStream::keptBytes() const {
    QByteArray bytes;
    if (m_size == 0)
        return bytes;
    bytes.resize(m_size);
    const qsizetype first = std::min(m_size, m_capacity - m_start);
    std::memcpy(bytes.data(), m_ring.get() + m_start, static_cast<std::size_t>(first));
    std::memcpy(bytes.data() + first, m_ring.get(), static_cast<std::size_t>(m_size - first));
    return bytes;
}

void HexDumpStream::dropOldestLines(qsizetype lines) {
    if (lines <= 0)
        return;
    m_start = (m_start + lines * lineBytes) % m_capacity;
    m_size -= lines * lineBytes;
    m_startAddress += static_cast<quint32>(lines * lineBytes);
    m_droppedLines += lines;
}
