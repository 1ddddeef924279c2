#include "plots/PlotNumber.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

} // namespace

QByteArrayView trimmedBlanks(QByteArrayView text) {
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

std::optional<double> parsePlotNumber(QByteArrayView text) {
    text = trimmedBlanks(text);
    // from_chars takes no '+', and would read "inf" and "nan", which no device means as a sample.
    const bool hasSign = text.startsWith('+') || text.startsWith('-');
    const QByteArrayView digits = hasSign ? text.sliced(1) : text;
    if (digits.isEmpty() || !(digits.front() == '.' || (digits.front() >= '0' && digits.front() <= '9')))
        return std::nullopt;
    if (text.startsWith('+'))
        text = digits;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QByteArray plotNumberText(double value) {
    std::array<char, 32> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return QByteArray(digits.data(), result.ptr - digits.data());
}
