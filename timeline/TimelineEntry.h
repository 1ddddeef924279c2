#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace Timeline {

enum class Panel : quint8 { A = 0, B = 1 };
enum class Direction : quint8 { Rx, Tx };
// A frame's check as its framer found it; None where the framing has no check (or is off).
enum class Check : quint8 { None, Ok, Bad };

} // namespace Timeline

// One frame of a panel's line, or one block read or written while its framing is off. Times are
// those of its first byte: monotonic for the order of both panels, wall clock for the reader.
struct TimelineEntry {
    Timeline::Panel panel = Timeline::Panel::A;
    Timeline::Direction direction = Timeline::Direction::Rx;
    qint64 monotonicUs = 0;
    qint64 wallUs = 0; // since the Unix epoch
    QByteArray bytes;
    Timeline::Check check = Timeline::Check::None;
    // Cut at the framer's bound before its end was seen.
    bool cut = false;
    // The decoder's line, empty without one.
    QString decode;

    friend bool operator==(const TimelineEntry&, const TimelineEntry&) = default;
};
