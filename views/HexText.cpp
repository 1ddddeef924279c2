#include "views/HexText.h"

#include "codec/ByteClass.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char hexDigits[] = "0123456789abcdef";

// Each byte value's group and text, worked out once. Both are four characters wide so that one
// move copies them; only the text's length counts.
struct ByteTexts {
    std::array<std::array<char, 4>, 256> group{};
    std::array<std::array<char, 4>, 256> text{};
    std::array<std::uint8_t, 256> textLength{};
};

constexpr ByteTexts makeByteTexts() {
    ByteTexts texts;
    for (int value = 0; value < 256; ++value) {
        const char high = hexDigits[value >> 4];
        const char low = hexDigits[value & 0x0F];
        texts.group[value] = {' ', high, low, ' '};
        const bool printable = isPrintable(static_cast<unsigned char>(value));
        texts.text[value] = printable ? std::array<char, 4>{char(value), ' ', ' ', ' '}
                                      : std::array<char, 4>{'[', high, low, ']'};
        texts.textLength[value] = printable ? 1 : 4;
    }
    return texts;
}

constexpr ByteTexts byteTexts = makeByteTexts();

} // namespace

namespace HexText {

std::array<char, AddressSize> address(quint32 address) {
    std::array<char, AddressSize> text;
    for (int i = 7; i >= 0; --i, address >>= 4)
        text[i] = hexDigits[address & 0x0F];
    text[8] = ':';
    return text;
}

char* putDigits(char* out, unsigned char byte) {
    out[0] = hexDigits[byte >> 4];
    out[1] = hexDigits[byte & 0x0F];
    return out + 2;
}

char* putGroups(char* out, const unsigned char* bytes, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i)
        std::memcpy(out + 3 * i, byteTexts.group[bytes[i]].data(), 4);
    return out + 3 * count;
}

char* putText(char* out, const unsigned char* bytes, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i) {
        std::memcpy(out, byteTexts.text[bytes[i]].data(), 4);
        out += byteTexts.textLength[bytes[i]];
    }
    return out;
}

char* putDumpLine(char* out, quint32 lineAddress, const unsigned char* bytes, qsizetype count) {
    const std::array<char, AddressSize> addressChars = address(lineAddress);
    std::memcpy(out, addressChars.data(), addressChars.size());
    char* const groupsEnd = putGroups(out + AddressSize, bytes, count);
    std::memcpy(groupsEnd, "   ", 3);
    char* const textEnd = putText(groupsEnd + 3, bytes, count);
    std::memcpy(textEnd, "\r\n", 2);
    return textEnd + 2;
}

} // namespace HexText
