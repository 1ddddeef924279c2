#pragma once

#include <QByteArrayView>
#include <QString>
#include <array>

// The value cells of the check-sum grid: row i here is grid row i + 1 ("count", "sum", " ^",
// "xor", "crc16", "crc32"), decimal is column 1 ("10 d") and hex column 2 ("16 h"). The two cells
// that always show "*" carry it here too, so the grid can be copied whole.
struct CheckSumRow {
    QString decimal;
    QString hex;
    // The row's whole value for the cells' tool tips, decimal first ("3421780262 · 0xcbf43926"):
    // the cells show at most four hex digits and only what a 50-pixel column holds.
    QString hint;
};
using CheckSumTable = std::array<CheckSumRow, 6>;

// Length, byte sum, its complement, xor, CRC-16 and the low 16 bits of the CRC-32 of the payload;
// hex in lower case, exactly four digits except for the length.
[[nodiscard]] CheckSumTable CheckSumCells(QByteArrayView payload);

// The grid of an empty editor: every value cell empty, only the two "*" cells kept.
[[nodiscard]] CheckSumTable EmptyCheckSumCells();
