#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <memory>

class QIODevice;

// The completed lines of the stored HEX dump, kept as the 16 received bytes each line shows and
// turned into the dump's text only when written. At most `capacity` bytes are kept, in a ring taken
// when the first line arrives: beyond it the oldest lines go first, so a long flood costs no more
// memory than the capacity.
class HexDumpStream {
public:
    // 512 Ki lines: at most 63 MiB of text.
    static constexpr qsizetype defaultCapacity = 8 * 1024 * 1024;

    // The capacity is taken in whole lines, at least one.
    explicit HexDumpStream(qsizetype capacity = defaultCapacity);

    // Whole lines of received bytes (a multiple of 16), the first at `address`, each following the
    // last kept one. Of more lines than fit, the newest are kept.
    void appendLines(quint32 address, QByteArrayView bytes);
    // Forgets every line and gives the ring's memory back.
    void clear();

    [[nodiscard]] qint64 lineCount() const { return m_size / lineBytes; }
    // Lines dropped to keep within the capacity since the last clear.
    [[nodiscard]] qint64 droppedLines() const { return m_droppedLines; }
    // Lines are numbered from the first appended since the last clear, dropped ones included.
    [[nodiscard]] qint64 firstLine() const { return m_droppedLines; }
    [[nodiscard]] qint64 endLine() const { return m_droppedLines + lineCount(); }
    // A kept line's 16 bytes and address.
    [[nodiscard]] const unsigned char* line(qint64 line) const;
    [[nodiscard]] quint32 lineAddress(qint64 line) const;
    // Every kept byte, oldest first.
    [[nodiscard]] QByteArray keptBytes() const;
    // The kept lines as the dump's text, oldest first; false when the device takes less.
    bool writeTo(QIODevice& device) const;

private:
    static constexpr qsizetype lineBytes = 16;

    void dropOldestLines(qsizetype lines);

    qsizetype m_capacity;
    std::unique_ptr<unsigned char[]> m_ring;
    qsizetype m_start = 0; // ring offset of the oldest kept line
    qsizetype m_size = 0;
    quint32 m_startAddress = 0;
    qint64 m_droppedLines = 0;
};
