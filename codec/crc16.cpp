#include "crc16.h"

#include <array>

namespace {

constexpr std::array<std::uint16_t, 256> makeTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < table.size(); ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1U) ? (crc >> 1) ^ 0xA001U : crc >> 1;
        table[i] = static_cast<std::uint16_t>(crc);
    }
    return table;
}

constexpr auto table16 = makeTable();
static_assert(table16[0] == 0x0000 && table16[1] == 0xC0C1 && table16[2] == 0xC181 && table16[3] == 0x0140);

} // namespace

std::uint16_t CalcCrc16(QByteArrayView bytes) noexcept {
    unsigned crc = 0;
    for (const char c : bytes)
        crc = table16[(static_cast<unsigned char>(c) ^ crc) & 0xFFU] ^ (crc >> 8);
    return static_cast<std::uint16_t>(crc);
}
