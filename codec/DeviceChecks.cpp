#include "codec/DeviceChecks.h"

#include "codec/Funcs.h"
#include "codec/ReflectedCrc.h"

#include <algorithm>
#include <array>

namespace {

using Crc16Reflected = ReflectedCrc<std::uint16_t, 0xA001>;

constexpr std::array<std::uint16_t, 256> ccittTable = [] {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        auto crc = static_cast<std::uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000U) ? (crc << 1) ^ 0x1021U : crc << 1);
        table[i] = crc;
    }
    return table;
}();
static_assert(ccittTable[1] == 0x1021 && ccittTable[255] == 0x1EF0);

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

} // namespace

std::uint16_t CalcCrc16Modbus(QByteArrayView bytes) noexcept {
    return Crc16Reflected::update(0xFFFF, bytes);
}

std::uint16_t CalcCrc16CcittFalse(QByteArrayView bytes) noexcept {
    std::uint16_t crc = 0xFFFF;
    for (const char c : bytes) {
        const auto index = static_cast<unsigned>((crc >> 8) ^ static_cast<unsigned char>(c));
        crc = static_cast<std::uint16_t>((crc << 8) ^ ccittTable[index]);
    }
    return crc;
}

std::uint8_t CalcLrc(QByteArrayView bytes) noexcept {
    return static_cast<std::uint8_t>(0U - CalcByteSum(bytes));
}

std::uint8_t ModbusAsciiLrc(QByteArrayView payload) {
    const bool hexText = payload.size() % 2 == 0 && std::all_of(payload.begin(), payload.end(), isHexDigit);
    if (!hexText)
        return CalcLrc(payload);
    return CalcLrc(QByteArray::fromHex(payload.toByteArray()));
}

QByteArray LowByteFirst(std::uint16_t value) {
    const char pair[2] = {static_cast<char>(value & 0xFFU), static_cast<char>(value >> 8)};
    return QByteArray(pair, 2);
}

QByteArray FourCharHex(std::uint16_t value) {
    return TwoCharHex(value >> 8U) + TwoCharHex(value);
}
