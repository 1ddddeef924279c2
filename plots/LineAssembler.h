#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Received bytes as whole lines, however the reads cut them: a line ends at LF, a CR before it
// is dropped, and the part a read leaves unfinished waits for the next read. A line longer than
// MaxLineBytes is no plot line: it is dropped whole and counted, so a stream without line ends
// cannot make us hold more.
class LineAssembler {
public:
    static constexpr qsizetype MaxLineBytes = 4096;

    // Calls onLine(QByteArrayView line) for each line the bytes finish, in order.
    template <typename OnLine> void add(QByteArrayView bytes, OnLine&& onLine) {
        while (!bytes.isEmpty()) {
            const qsizetype end = bytes.indexOf('\n');
            const QByteArrayView piece = end < 0 ? bytes : bytes.first(end);
            if (end < 0) {
                keep(piece);
                return;
            }
            bytes = bytes.sliced(end + 1);
            if (m_overlong || m_pending.size() + piece.size() > MaxLineBytes) {
                m_overlong = false;
                m_pending.clear();
                ++m_overlongLines;
                continue;
            }
            if (m_pending.isEmpty()) {
                onLine(withoutCr(piece));
            } else {
                m_pending += piece;
                onLine(withoutCr(m_pending));
                m_pending.clear();
            }
        }
    }

    void clear();
    [[nodiscard]] qint64 overlongLines() const { return m_overlongLines; }
    [[nodiscard]] QByteArrayView unfinished() const { return m_pending; }

private:
    void keep(QByteArrayView piece);
    static QByteArrayView withoutCr(QByteArrayView line) {
        return line.endsWith('\r') ? line.chopped(1) : line;
    }

    QByteArray m_pending;
    bool m_overlong = false; // the waiting line passed the bound; the rest of it is skipped
    qint64 m_overlongLines = 0;
};
