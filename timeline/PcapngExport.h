#pragma once

#include "timeline/PcapngWriter.h"

#include <QIODevice>
#include <QString>

class TimelineModel;

namespace PcapngExport {

struct Options {
    QString application;
    // What each panel's frames are, Monitor A's first.
    PcapngWriter::Payload payloadA = PcapngWriter::Payload::Data;
    PcapngWriter::Payload payloadB = PcapngWriter::Payload::Data;
};

// The rows the timeline shows (entries not yet flushed are not among them), oldest first; false
// when a write failed (the device says why).
[[nodiscard]] bool write(QIODevice& out, const TimelineModel& model, const Options& options);

} // namespace PcapngExport
