#pragma once

#include <QByteArray>
#include <cstdint>

// Inputs the throughput benchmarks share, one mebibyte each.
namespace BenchInputs {

constexpr qsizetype oneMiB = 1 << 20;

// The piece over and over, cut at one mebibyte.
inline QByteArray repeated(const QByteArray& piece) {
    QByteArray text;
    while (text.size() < oneMiB)
        text += piece;
    text.truncate(oneMiB);
    return text;
}

// Every byte value, from a fixed seed.
inline QByteArray randomBytes() {
    QByteArray bytes(oneMiB, Qt::Uninitialized);
    std::uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245U + 12345U;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

} // namespace BenchInputs
