#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// What the table-driven CRCs are checked against: the reflected CRC one bit at a time, as the
// algorithm is defined, and inputs that reach every table entry and every tail length.
namespace CrcReference {

[[nodiscard]] inline std::uint32_t bitwise(QByteArrayView bytes, std::uint32_t initial,
                                           std::uint32_t polynomial) {
    std::uint32_t crc = initial;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1U) ? (crc >> 1) ^ polynomial : crc >> 1;
    }
    return crc;
}

[[nodiscard]] inline QByteArray allByteValues() {
    QByteArray bytes(256, Qt::Uninitialized);
    for (int value = 0; value < 256; ++value)
        bytes[value] = static_cast<char>(value);
    return bytes;
}

// 300 bytes from a fixed seed: lengths on both sides of every multiple of eight.
[[nodiscard]] inline QByteArray pseudoRandomBytes() {
    QByteArray bytes(300, Qt::Uninitialized);
    std::uint32_t state = 2024;
    for (char& byte : bytes) {
        state = state * 1103515245U + 12345U;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

} // namespace CrcReference
