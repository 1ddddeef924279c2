#pragma once

#include <QByteArray>
#include <QIODevice>

// The completed lines of the stored HEX dump, CR LF each. It keeps at most `capacity` bytes:
// beyond that the oldest complete lines go first, so a long flood cannot eat the memory.
class HexDumpStream {
public:
    static constexpr qsizetype defaultCapacity = 32 * 1024 * 1024;

    explicit HexDumpStream(qsizetype capacity = defaultCapacity);

    void appendLine(const QByteArray& line);
    void clear();

    [[nodiscard]] qsizetype size() const { return m_buffer.size() - m_head; }
    [[nodiscard]] QByteArrayView contents() const { return QByteArrayView(m_buffer).sliced(m_head); }
    // Lines dropped to keep within the capacity since the last clear.
    [[nodiscard]] qint64 droppedLines() const { return m_droppedLines; }

private:
    void dropOldestLines();

    qsizetype m_capacity;
    QByteArray m_buffer;
    qsizetype m_head = 0; // start of the oldest kept line within m_buffer
    qint64 m_droppedLines = 0;
};
