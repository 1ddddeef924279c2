#pragma once

#include "framing/FrameDecoder.h"

// NMEA 0183 sentences ($ or !, talker and type, fields, *checksum, CR LF), a line each. Talkers
// send unasked, so nothing is paired.
class NmeaDecoder final : public FrameDecoder {
public:
    [[nodiscard]] QString line(const Frame& frame, const FrameReading& reading) const override;

protected:
    [[nodiscard]] FrameReading readInOrder(const Frame& frame, quint64 ordinal) override;
};
