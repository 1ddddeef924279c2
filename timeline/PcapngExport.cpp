#include "timeline/PcapngExport.h"

#include "timeline/TimelineModel.h"

namespace PcapngExport {

bool write(QIODevice& out, const TimelineModel& model, const Options& options) {
    PcapngWriter writer(out);
    if (!writer.writeHeader(options.application))
        return false;
    for (int row = 0; row < model.rowCount(); ++row) {
        const TimelineStore::View entry = model.store().view(model.storePosition(row));
        const PcapngWriter::Payload payload =
            entry.panel == Timeline::Panel::A ? options.payloadA : options.payloadB;
        if (!writer.writePacket(entry.panel, entry.direction, entry.wallUs, entry.bytes, payload,
                                PcapngWriter::packetComment(entry.check, entry.cut, entry.decodeUtf8)))
            return false;
    }
    return true;
}

} // namespace PcapngExport
