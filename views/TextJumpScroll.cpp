#include "views/TextJumpScroll.h"

#include "codec/ByteClass.h"

#include <algorithm>

namespace {

// Marked bytes are counted in one byte over stretches too short to overflow it, whole vector widths
// long: the compiler makes vector code of that loop with no widening.
constexpr qsizetype stretch = 240;

// The cells that bytes take in the text view: one for a printable byte, two for a marked one.
qsizetype textViewCells(const unsigned char* bytes, qsizetype count) {
    qsizetype cells = count;
    for (qsizetype at = 0; at < count; at += stretch) {
        const qsizetype end = std::min(count, at + stretch);
        unsigned char marked = 0;
        for (qsizetype i = at; i < end; ++i)
            marked += !isPrintable(bytes[i]);
        cells += marked;
    }
    return cells;
}

// How far into the bytes the first `cells` cells of the text view reach: the bytes wholly inside,
// and whether one more byte has its first digit inside. The bytes take more cells than asked for.
TextJumpScroll bytesWithin(const unsigned char* bytes, qsizetype cells) {
    // Whole stretches first: with cells enough for a stretch of marked bytes, the stretch lies
    // wholly inside.
    qsizetype next = 0;
    for (; cells >= 2 * stretch; next += stretch)
        cells -= textViewCells(bytes + next, stretch);
    while (cells >= (isPrintable(bytes[next]) ? 1 : 2))
        cells -= isPrintable(bytes[next++]) ? 1 : 2;
    return TextJumpScroll{0, next, cells == 1};
}

} // namespace

TextJumpScroll planTextJumpScroll(QByteArrayView block, int cursorColumn, int columns, int rows) {
    if (columns < 1 || rows < 1 || block.isEmpty())
        return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
    // A cursor past the last column wraps before the first cell.
    const qsizetype startColumn = std::clamp(cursorColumn, 0, columns);
    const qsizetype cells = textViewCells(bytes, block.size());
    const qsizetype hiddenRows = (startColumn + cells - 1) / columns - rows;
    if (hiddenRows <= 0)
        return {};
    TextJumpScroll jump = bytesWithin(bytes, hiddenRows * columns - startColumn);
    jump.hiddenRows = hiddenRows;
    return jump;
}
