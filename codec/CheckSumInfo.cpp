#include "codec/CheckSumInfo.h"

#include "codec/Funcs.h"
#include "codec/crc16.h"
#include "codec/crc32.h"

namespace {

constexpr QLatin1StringView fixedCell("*");
constexpr int complementRow = 2;
constexpr int crc32Row = 5;

QString fourHexDigits(unsigned value) {
    return QString::number(value & 0xFFFFU, 16).rightJustified(4, u'0');
}

QString wholeValue(std::uint64_t value) {
    return QStringLiteral("%1 · 0x%2").arg(value).arg(value, 0, 16);
}

} // namespace

CheckSumTable CheckSumCells(QByteArrayView payload) {
    const std::uint32_t sum = CalcByteSum(payload);
    const std::uint8_t xorValue = CalcXor(payload);
    const std::uint16_t crc16 = CalcCrc16(payload);
    const std::uint32_t crc32 = CalcCrc32(payload);
    return {{
        {QString::number(payload.size()), QString::number(payload.size(), 16),
         wholeValue(std::uint64_t(payload.size()))},
        {QString::number(sum), fourHexDigits(sum), wholeValue(sum)},
        {QString(fixedCell), fourHexDigits(SumComplement(sum)), wholeValue(SumComplement(sum))},
        {QString::number(xorValue), fourHexDigits(xorValue), wholeValue(xorValue)},
        {QString::number(crc16), fourHexDigits(crc16), wholeValue(crc16)},
        {QString(fixedCell), fourHexDigits(crc32), wholeValue(crc32)},
    }};
}

CheckSumTable EmptyCheckSumCells() {
    CheckSumTable table;
    table[complementRow].decimal = fixedCell;
    table[crc32Row].decimal = fixedCell;
    return table;
}
