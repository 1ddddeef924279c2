#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <memory>

// The completed lines of the stored HEX dump, CR LF each. It keeps at most `capacity` bytes in a
// ring of that size, taken only once a line arrives: beyond it the oldest complete lines go first,
// so a long flood costs no more memory than the capacity.
class HexDumpStream {
public:
    static constexpr qsizetype defaultCapacity = 32 * 1024 * 1024;

    explicit HexDumpStream(qsizetype capacity = defaultCapacity);

    // A line longer than the whole capacity is dropped at once, after every kept line.
    void appendLine(QByteArrayView line);
    // Forgets every line and gives the ring's memory back.
    void clear();

    [[nodiscard]] qsizetype size() const { return m_size; }
    // The kept lines in order, in at most two pieces (where the ring wraps), without a copy.
    [[nodiscard]] std::array<QByteArrayView, 2> pieces() const;
    [[nodiscard]] QByteArray contents() const;
    // Lines dropped to keep within the capacity since the last clear.
    [[nodiscard]] qint64 droppedLines() const { return m_droppedLines; }

private:
    void dropOldestLine();

    qsizetype m_capacity;
    std::unique_ptr<char[]> m_ring;
    qsizetype m_start = 0; // ring offset of the oldest kept byte
    qsizetype m_size = 0;
    qint64 m_droppedLines = 0;
};
