#pragma once

#include <QByteArray>
#include <QFlags>
#include <optional>

// Which way a frame went on the panel's link: received, or sent by us.
enum class Direction : quint8 { Rx, Tx };

enum class FrameFlag : quint8 {
    // The frame reached the framing's bound before its end was found; the rest follows as new frames.
    CutAtBound = 0x01,
    // A silence closed the frame before its end was found (framings that do not end on silence).
    Unfinished = 0x02,
    // Bytes outside any frame: what came before a start delimiter.
    Unframed = 0x04,
    // The frame's length field named a length shorter than the field's own end.
    BadLength = 0x08,
};
Q_DECLARE_FLAGS(FrameFlags, FrameFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(FrameFlags)

// A check value carried by the frame, as verified against what it should be.
struct FrameCheck {
    enum class Verdict : quint8 { None, Good, Bad };
    Verdict verdict = Verdict::None;
    // The check as the frame should carry it (its bytes on the line), when the verdict is Bad.
    QByteArray expected;

    friend bool operator==(const FrameCheck&, const FrameCheck&) = default;
};

struct Frame {
    QByteArray bytes;
    // Times of the read that brought the frame's first byte: monotonic, and wall clock since 1970.
    qint64 monotonicUs = 0;
    qint64 wallUs = 0;
    // From the previous frame's first read in the same direction; none for the first frame.
    std::optional<qint64> sincePreviousUs;
    Direction direction = Direction::Rx;
    FrameFlags flags;
    FrameCheck check;

    friend bool operator==(const Frame&, const Frame&) = default;
};
