#include "codec/crc32.h"

#include "codec/ReflectedCrc.h"

namespace {

using Crc32 = ReflectedCrc<std::uint32_t, 0xEDB88320>;
static_assert(Crc32::tables[0][0] == 0x00000000 && Crc32::tables[0][1] == 0x77073096 &&
              Crc32::tables[0][2] == 0xEE0E612C && Crc32::tables[0][3] == 0x990951BA);

} // namespace

std::uint32_t CalcCrc32(QByteArrayView bytes) noexcept {
    return Crc32::update(0xFFFFFFFF, bytes);
}
