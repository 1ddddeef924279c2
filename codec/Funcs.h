#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// Sum of all byte values in a 32-bit unsigned accumulator (it wraps after some 16 MiB of 0xFF).
[[nodiscard]] std::uint32_t CalcByteSum(QByteArrayView bytes) noexcept;

// The last `digits` (clamped to 0..10) of the byte sum as 10 upper-case hexadecimal digits.
[[nodiscard]] QByteArray CalcSumHex(QByteArrayView bytes, int digits);

// XOR of all byte values; 0 for no bytes.
[[nodiscard]] std::uint8_t CalcXor(QByteArrayView bytes) noexcept;

// (byte sum modulo 65536) XOR 0xFFFF.
[[nodiscard]] constexpr std::uint16_t SumComplement(std::uint32_t byteSum) noexcept {
    return static_cast<std::uint16_t>((byteSum & 0xFFFFU) ^ 0xFFFFU);
}

// The "-xor" byte: the xor with bit 7 set.
[[nodiscard]] constexpr std::uint8_t XorWithTopBit(std::uint8_t xorValue) noexcept {
    return static_cast<std::uint8_t>(xorValue | 0x80U);
}

// The two upper-case hexadecimal characters of the value's lowest byte, high digit first.
[[nodiscard]] QByteArray TwoCharHex(std::uint32_t value);
