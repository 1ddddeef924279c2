#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <deque>
#include <memory>

// The bytes of many small entries in a few large chunks, so a million entries cost a million
// records and not a million allocations. A chunk goes once no entry in it is left; entries leave
// in about the order they came, so the chunks go from the front.
class ByteArena {
public:
    struct Span {
        quint32 chunk = 0;
        quint32 offset = 0;
        quint32 size = 0;
    };

    // Both pieces side by side in one span.
    [[nodiscard]] Span append(QByteArrayView first, QByteArrayView second);
    [[nodiscard]] const char* data(Span span) const;
    // One entry of the span's chunk is gone.
    void release(Span span);
    // What the chunks hold, used or not.
    [[nodiscard]] qint64 reservedBytes() const { return m_reserved; }

    static constexpr quint32 ChunkSize = 1 << 20;

private:
    struct Chunk {
        std::unique_ptr<char[]> data;
        quint32 capacity = 0;
        quint32 used = 0;
        quint32 live = 0;
    };

    [[nodiscard]] Chunk& chunk(quint32 id) { return m_chunks[id - m_firstChunk]; }
    [[nodiscard]] const Chunk& chunk(quint32 id) const { return m_chunks[id - m_firstChunk]; }
    void addChunk(quint32 capacity);
    void freeEmptyFront();

    std::deque<Chunk> m_chunks;
    // The id of m_chunks.front(); ids go on counting as chunks go.
    quint32 m_firstChunk = 0;
    qint64 m_reserved = 0;
};
