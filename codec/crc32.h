#pragma once

#include <QByteArrayView>
#include <cstdint>

// The running CRC-32 value (reflected polynomial 0xEDB88320, initial value 0xFFFFFFFF) without the
// final inversion, i.e. CRC-32/JAMCRC; 0xFFFFFFFF for no bytes.
[[nodiscard]] std::uint32_t CalcCrc32(QByteArrayView bytes) noexcept;
