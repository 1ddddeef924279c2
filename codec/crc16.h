#pragma once

#include <QByteArrayView>
#include <cstdint>

// CRC-16/ARC (reflected polynomial 0xA001, initial value 0, no final XOR); 0 for no bytes.
[[nodiscard]] std::uint16_t CalcCrc16(QByteArrayView bytes) noexcept;
