#include "codec/SnapCell.h"

#include <array>
#include <string_view>

namespace {

// The usual names of the control characters and of the blank.
constexpr std::array<std::string_view, 33> controlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",  "SP",
};

QString characterOf(unsigned char byte) {
    if (byte < controlNames.size())
        return QString::fromLatin1(controlNames[byte].data(), qsizetype(controlNames[byte].size()));
    if (byte == 0x7F)
        return QStringLiteral("DEL");
    if (byte < 0x80)
        return QString(QChar(byte));
    return {};
}

} // namespace

QString SnapCellText(unsigned char byte) {
    if (byte > 0x20 && byte < 0x80)
        return QString(QChar(byte));
    constexpr char lowerHexDigits[] = "0123456789abcdef";
    const QChar cell[4] = {u'(', QChar(lowerHexDigits[byte >> 4]), QChar(lowerHexDigits[byte & 0xFU]), u')'};
    return QString(cell, 4);
}

QString SnapCellHint(unsigned char byte) {
    QString hint = QStringLiteral("0x%1 · %2").arg(byte, 2, 16, QLatin1Char('0')).arg(byte);
    if (const QString character = characterOf(byte); !character.isEmpty())
        hint += QStringLiteral(" · ") + character;
    return hint;
}
