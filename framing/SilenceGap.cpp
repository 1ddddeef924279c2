#include "framing/SilenceGap.h"

#include <cmath>

qint64 modbusSilenceUs(const std::optional<CharacterFormat>& line) {
    constexpr qint64 fastLineUs = 1750;
    if (!line || line->baudRate <= 0 || line->baudRate > 19200)
        return fastLineUs;
    const double bits = 1 + line->dataBits + (line->parity ? 1 : 0) + line->stopBits;
    return std::llround(3.5 * bits * 1e6 / line->baudRate);
}
