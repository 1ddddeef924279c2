#include "framing/LineText.h"

#include <array>

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

} // namespace

LineText& LineText::decimal(qint64 value) {
    std::array<char, 24> digits{};
    auto at = digits.size();
    quint64 rest = value < 0 ? 0U - quint64(value) : quint64(value);
    do {
        digits[--at] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0)
        digits[--at] = '-';
    return text(QLatin1StringView(digits.data() + at, qsizetype(digits.size() - at)));
}

LineText& LineText::hex(quint64 value, int digits) {
    std::array<char, 16> text{};
    auto at = text.size();
    do {
        text[--at] = hexDigits[value & 0xF];
        value >>= 4;
        --digits;
    } while ((value != 0 || digits > 0) && at > 0);
    return this->text(QLatin1StringView(text.data() + at, qsizetype(text.size() - at)));
}

LineText& LineText::hexBytes(QByteArrayView bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (i > 0)
            m_chars.append(u' ');
        m_chars.append(char16_t(hexDigits[byte >> 4]));
        m_chars.append(char16_t(hexDigits[byte & 0xF]));
    }
    return *this;
}

LineText& LineText::milliseconds(qint64 us) {
    const quint64 magnitude = us < 0 ? 0U - quint64(us) : quint64(us);
    if (us < 0)
        m_chars.append(u'-');
    decimal(qint64(magnitude / 1000));
    const auto fraction = unsigned(magnitude % 1000);
    const char three[4] = {'.', char('0' + fraction / 100), char('0' + fraction / 10 % 10),
                           char('0' + fraction % 10)};
    return text(QLatin1StringView(three, 4));
}
