#include "codec/crc16.h"

#include "codec/ReflectedCrc.h"

namespace {

using Crc16 = ReflectedCrc<std::uint16_t, 0xA001>;
static_assert(Crc16::tables[0][0] == 0x0000 && Crc16::tables[0][1] == 0xC0C1 &&
              Crc16::tables[0][2] == 0xC181 && Crc16::tables[0][3] == 0x0140);

} // namespace

std::uint16_t CalcCrc16(QByteArrayView bytes) noexcept {
    return Crc16::update(0x0000, bytes);
}
