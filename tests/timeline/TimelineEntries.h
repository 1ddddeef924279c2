#pragma once

#include "timeline/TimelineEntry.h"

// Entries for the timeline's tests, in one line each.
inline TimelineEntry timelineEntry(Timeline::Panel panel, Timeline::Direction direction, qint64 monotonicUs,
                                   QByteArray bytes, QString decode = {}) {
    TimelineEntry entry;
    entry.panel = panel;
    entry.direction = direction;
    entry.monotonicUs = monotonicUs;
    entry.wallUs = 1'700'000'000'000'000 + monotonicUs;
    entry.bytes = std::move(bytes);
    entry.decode = std::move(decode);
    return entry;
}
