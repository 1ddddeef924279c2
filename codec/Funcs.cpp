#include "codec/Funcs.h"

#include <algorithm>

namespace {

constexpr char upperHexDigits[] = "0123456789ABCDEF";

} // namespace

std::uint32_t CalcByteSum(QByteArrayView bytes) noexcept {
    std::uint32_t sum = 0;
    for (const char c : bytes)
        sum += static_cast<unsigned char>(c);
    return sum;
}

QByteArray CalcSumHex(QByteArrayView bytes, int digits) {
    constexpr int width = 10;
    char text[width];
    std::uint32_t sum = CalcByteSum(bytes);
    for (int i = width - 1; i >= 0; --i, sum >>= 4)
        text[i] = upperHexDigits[sum & 0xFU];
    const int count = std::clamp(digits, 0, width);
    return QByteArray(text + width - count, count);
}

std::uint8_t CalcXor(QByteArrayView bytes) noexcept {
    unsigned acc = 0;
    for (const char c : bytes)
        acc ^= static_cast<unsigned char>(c);
    return static_cast<std::uint8_t>(acc);
}

QByteArray TwoCharHex(std::uint32_t value) {
    const char pair[2] = {upperHexDigits[(value >> 4) & 0xFU], upperHexDigits[value & 0xFU]};
    return QByteArray(pair, 2);
}
