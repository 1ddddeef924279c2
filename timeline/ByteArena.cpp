#include "timeline/ByteArena.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

ByteArena::Span ByteArena::append(QByteArrayView first, QByteArrayView second) {
    const qsizetype size = first.size() + second.size();
    if (size > qsizetype(std::numeric_limits<quint32>::max()))
        throw std::length_error("timeline entry larger than 4 GiB");
    if (m_chunks.empty() || m_chunks.back().capacity - m_chunks.back().used < size)
        addChunk(std::max(ChunkSize, quint32(size)));
    Chunk& last = m_chunks.back();
    const Span span{m_firstChunk + quint32(m_chunks.size() - 1), last.used, quint32(size)};
    // memcpy from an empty view's null pointer is undefined, even for no bytes.
    if (!first.isEmpty())
        std::memcpy(last.data.get() + last.used, first.data(), size_t(first.size()));
    if (!second.isEmpty())
        std::memcpy(last.data.get() + last.used + first.size(), second.data(), size_t(second.size()));
    last.used += quint32(size);
    ++last.live;
    return span;
}

const char* ByteArena::data(Span span) const {
    return chunk(span.chunk).data.get() + span.offset;
}

void ByteArena::release(Span span) {
    --chunk(span.chunk).live;
    freeEmptyFront();
}

void ByteArena::addChunk(quint32 capacity) {
    // A last chunk no entry uses any more is reused rather than kept empty behind a new one.
    if (!m_chunks.empty() && m_chunks.back().live == 0 && m_chunks.back().capacity >= capacity) {
        m_chunks.back().used = 0;
        return;
    }
    m_chunks.push_back(Chunk{std::make_unique_for_overwrite<char[]>(capacity), capacity, 0, 0});
    m_reserved += capacity;
    freeEmptyFront();
}

void ByteArena::freeEmptyFront() {
    // The last chunk stays for the next entries.
    while (m_chunks.size() > 1 && m_chunks.front().live == 0) {
        m_reserved -= m_chunks.front().capacity;
        m_chunks.pop_front();
        ++m_firstChunk;
    }
}
