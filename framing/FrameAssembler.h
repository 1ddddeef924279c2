#pragma once

#include "framing/Frame.h"
#include "framing/Framer.h"

#include <QByteArray>
#include <QList>
#include <memory>
#include <optional>

// Turns the reads of one direction into frames by a Framer's rule, holding the unfinished frame
// between reads. A silence of `silenceUs` since the last read closes it (the frame's end for a rule
// that ends on silence, else flagged Unfinished); 0 means no silence closes anything. A frame never
// grows past `limit` bytes: there it is cut and flagged CutAtBound. There is no timer inside: the
// owner calls flush() at deadline(), and a read that comes after the silence closes the frame too,
// so a late timer changes nothing.
class FrameAssembler {
public:
    struct Bounds {
        qint64 silenceUs = 0;
        qsizetype limit = 4096;
    };

    // Throws std::invalid_argument for no framer or a limit below one byte.
    FrameAssembler(std::unique_ptr<const Framer> framer, Direction direction, Bounds bounds);

    // Appends to `out` the frames this read finishes.
    void feed(QByteArrayView bytes, qint64 monotonicUs, qint64 wallUs, QList<Frame>& out);
    // Closes the unfinished frame when the silence has passed by `nowMonotonicUs`.
    void flush(qint64 nowMonotonicUs, QList<Frame>& out);
    // When flush() would close the unfinished frame; none while nothing waits or no silence is set.
    [[nodiscard]] std::optional<qint64> deadline() const;
    // Drops the unfinished frame and forgets the previous one (a link closed or reopened).
    void reset();

    [[nodiscard]] qsizetype pendingSize() const { return m_pending.size(); }

private:
    struct ReadTime {
        qint64 monotonicUs = 0;
        qint64 wallUs = 0;
    };

    void scan(QByteArrayView bytes, qsizetype seen, ReadTime first, ReadTime read, QList<Frame>& out);
    void closePending(QList<Frame>& out);
    [[nodiscard]] bool silencePassed(qint64 nowUs) const;
    void deliver(QByteArray bytes, FrameFlags flags, ReadTime time, QList<Frame>& out);

    std::unique_ptr<const Framer> m_framer;
    Direction m_direction;
    Bounds m_bounds;
    QByteArray m_pending;
    ReadTime m_pendingStart;
    qint64 m_lastReadUs = 0;
    std::optional<qint64> m_previousFrameUs;
};
