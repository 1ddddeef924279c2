#include "crc32.h"

#include <array>

namespace {

constexpr std::array<std::uint32_t, 256> makeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < table.size(); ++i) {
        std::uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1U) ? (crc >> 1) ^ 0xEDB88320U : crc >> 1;
        table[i] = crc;
    }
    return table;
}

constexpr auto table32 = makeTable();
static_assert(table32[0] == 0x00000000 && table32[1] == 0x77073096 && table32[2] == 0xEE0E612C &&
              table32[3] == 0x990951BA);

} // namespace

std::uint32_t CalcCrc32(QByteArrayView bytes) noexcept {
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const char c : bytes)
        crc = table32[(static_cast<unsigned char>(c) ^ crc) & 0xFFU] ^ (crc >> 8);
    return crc;
}
