#pragma once

#include <QByteArrayView>

// A block that fills more rows of the text view than the view shows would scroll its first rows
// out before they are ever painted: the view moves down past them instead (a jump scroll), and the
// text starts with the first row that stays. The text has no line ends, so its rows are runs of
// `columns` cells: one for a printable byte, two for a marked one.
struct TextJumpScroll {
    qsizetype hiddenRows = 0; // line ends the view takes before the text; 0: no jump
    qsizetype firstByte = 0;  // the first byte written after them
    // The first row that stays starts with the second digit of firstByte, a marked byte whose
    // first digit ended the last hidden row.
    bool secondDigitFirst = false;
};

// For a block written at `cursorColumn` of a view of `columns` by `rows` cells. A view without a
// column or a row jumps nowhere.
[[nodiscard]] TextJumpScroll planTextJumpScroll(QByteArrayView block, int cursorColumn, int columns,
                                                int rows);
