#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// Check codes that present-day field devices use, beside the classic ones of crc16.h and Funcs.h.

// CRC-16/MODBUS: reflected polynomial 0xA001, initial value 0xFFFF, no final XOR.
[[nodiscard]] std::uint16_t CalcCrc16Modbus(QByteArrayView bytes) noexcept;

// CRC-16/CCITT-FALSE: polynomial 0x1021 taken most significant bit first, initial value 0xFFFF,
// no reflection, no final XOR.
[[nodiscard]] std::uint16_t CalcCrc16CcittFalse(QByteArrayView bytes) noexcept;

// The Modbus LRC: the two's complement of the byte sum, modulo 256.
[[nodiscard]] std::uint8_t CalcLrc(QByteArrayView bytes) noexcept;

// The LRC a Modbus ASCII frame carries: a payload written as hexadecimal digit pairs (the frame's
// text between ':' and the check) is summed as the bytes it spells; any other payload as itself.
[[nodiscard]] std::uint8_t ModbusAsciiLrc(QByteArrayView payload);

// The two bytes of a CRC as a Modbus RTU frame carries them: low byte first.
[[nodiscard]] QByteArray LowByteFirst(std::uint16_t value);

// All four upper-case hexadecimal characters of a 16-bit value, high digit first.
[[nodiscard]] QByteArray FourCharHex(std::uint16_t value);
