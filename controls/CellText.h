#pragma once

#include "controls/CrtHistory.h"

#include <QString>
#include <compare>

// A cell of a console's rows: its row as CrtHistory numbers it and its column.
struct CellPos {
    qint64 row = 0;
    int column = 0;
    friend auto operator<=>(const CellPos&, const CellPos&) = default;
};

// The cells from `from` up to `to` in reading order, `to` not included; empty when they meet.
struct CellSpan {
    CellPos from;
    CellPos to;
    [[nodiscard]] bool isEmpty() const { return from >= to; }
    [[nodiscard]] bool contains(CellPos cell) const { return from <= cell && cell < to; }
    friend bool operator==(const CellSpan&, const CellSpan&) = default;
};

// What a selection of a console's cells reads as: text, or the bytes its hex digits stand for.
namespace CellText {

// The value of a hex digit, -1 for any other character.
[[nodiscard]] constexpr int hexDigit(char16_t ch) {
    if (ch >= u'0' && ch <= u'9')
        return ch - u'0';
    if (ch >= u'a' && ch <= u'f')
        return ch - u'a' + 10;
    if (ch >= u'A' && ch <= u'F')
        return ch - u'A' + 10;
    return -1;
}

// The span from one cell to another, both included, in either order, a double-byte character
// at either end taken whole.
[[nodiscard]] CellSpan between(const CrtHistory& rows, CellPos a, CellPos b);
// The word at a cell (letters, digits and double-byte characters), else that cell alone.
[[nodiscard]] CellSpan wordAt(const CrtHistory& rows, CellPos cell);
// Every row kept.
[[nodiscard]] CellSpan all(const CrtHistory& rows);

// The characters as shown, a double-byte character once; a row that ends rather than wraps ends in
// a line end, its trailing blanks left out.
[[nodiscard]] QString text(const CrtHistory& rows, const CellSpan& span);
// The bytes whose hex digits the span touches, as upper-case pairs: "01 03 00 6B".
[[nodiscard]] QString digitPairs(const CrtHistory& rows, const CellSpan& span);

} // namespace CellText
