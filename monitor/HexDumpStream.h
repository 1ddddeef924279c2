#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <deque>
#include <memory>

// The completed lines of the stored HEX dump, CR LF each. It keeps at most `capacity` bytes in a
// ring of that size, taken only once a line arrives: beyond it the oldest lines go first, in the
// batches they came in, so a long flood costs no more memory than the capacity and dropping never
// reads back what it drops.
class HexDumpStream {
public:
    static constexpr qsizetype defaultCapacity = 32 * 1024 * 1024;

    explicit HexDumpStream(qsizetype capacity = defaultCapacity);

    // A batch of whole lines, each ending in a line feed. Of a batch larger than the whole capacity
    // only its newest lines that fit are kept, after every older line is dropped.
    void appendLines(QByteArrayView lines);
    // Forgets every line and gives the ring's memory back.
    void clear();

    [[nodiscard]] qsizetype size() const { return m_size; }
    // The kept lines in order, in at most two pieces (where the ring wraps), without a copy.
    [[nodiscard]] std::array<QByteArrayView, 2> pieces() const;
    [[nodiscard]] QByteArray contents() const;
    // Lines dropped to keep within the capacity since the last clear.
    [[nodiscard]] qint64 droppedLines() const { return m_droppedLines; }

private:
    // Kept batches, oldest first. Small ones are joined, so that a trickle of single lines
    // does not cost a record each.
    struct Batch {
        qsizetype bytes = 0;
        qint64 lines = 0;
    };

    void dropOldestBatch();

    qsizetype m_capacity;
    qsizetype m_joinBelow; // a batch smaller than this takes the next one in
    std::unique_ptr<char[]> m_ring;
    qsizetype m_start = 0; // ring offset of the oldest kept byte
    qsizetype m_size = 0;
    std::deque<Batch> m_batches;
    qint64 m_droppedLines = 0;
};
