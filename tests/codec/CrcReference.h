#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QTest>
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

// A table-driven CRC against the bitwise one: every single byte, which catches a wrong table entry
// anywhere, and every length on both sides of each multiple of eight, so that the wide steps and
// the tail both count.
template <typename Crc> void compareWithBitwise(Crc crc, std::uint32_t initial, std::uint32_t polynomial) {
    for (unsigned byte = 0; byte < 256; ++byte) {
        const char input = static_cast<char>(byte);
        const QByteArrayView single(&input, 1);
        QCOMPARE(uint(crc(single)), uint(bitwise(single, initial, polynomial)));
    }
    const QByteArray bytes = pseudoRandomBytes();
    for (qsizetype length = 0; length <= bytes.size(); ++length) {
        const QByteArrayView prefix(bytes.constData(), length);
        QCOMPARE(uint(crc(prefix)), uint(bitwise(prefix, initial, polynomial)));
    }
}

} // namespace CrcReference
