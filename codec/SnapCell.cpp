#include "codec/SnapCell.h"

QString SnapCellText(unsigned char byte) {
    if (byte > 0x20 && byte < 0x80)
        return QString(QChar(byte));
    constexpr char lowerHexDigits[] = "0123456789abcdef";
    const QChar cell[4] = {u'(', QChar(lowerHexDigits[byte >> 4]), QChar(lowerHexDigits[byte & 0xFU]), u')'};
    return QString(cell, 4);
}
