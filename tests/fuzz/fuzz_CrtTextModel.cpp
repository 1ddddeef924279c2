#include "controls/CrtTextModel.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

using Part = CrtTextModel::Part;

// The console's picture and grid as the input's first bytes choose them, small enough that
// wrapping, scrolling and cut-off rows all happen within a short input.
struct Geometry {
    CrtTextModel::Overflow overflow;
    int width;
    int height;
    int charWidth;
    int lineHeight;
    int manyCol;
    int manyRow;
    int scrollback;
};

Geometry geometryFrom(const std::uint8_t* bytes) {
    return {bytes[0] % 2 ? CrtTextModel::Overflow::Scroll : CrtTextModel::Overflow::DrawBelow,
            bytes[1],
            bytes[2],
            bytes[3] % 12 + 1,
            bytes[4] % 20 + 1,
            bytes[5] % 100,
            bytes[6] % 40,
            bytes[0] / 2 % 8};
}

void apply(CrtTextModel& model, const Geometry& geometry) {
    if (model.scrollback() != geometry.scrollback)
        model.setScrollback(geometry.scrollback);
    model.setPicture(geometry.width, geometry.height, geometry.charWidth, geometry.lineHeight);
    model.setGrid(geometry.manyCol, geometry.manyRow);
}

// After a write: a grid without columns or rows ignores text, so only a grid with both places it.
void checkCursor(const CrtTextModel& model, CrtTextModel::Overflow overflow) {
    require(model.cursorX() >= 0 && model.cursorY() >= 0);
    if (model.manyCol() < 1 || model.manyRow() < 1)
        return;
    require(model.cursorX() <= model.manyCol() + 1); // a double-byte character may overrun by one
    if (overflow == CrtTextModel::Overflow::Scroll)
        require(model.cursorY() < model.manyRow());
}

void checkRows(const CrtTextModel& model) {
    const int columns = model.width() > CrtTextModel::OriginX
                            ? (model.width() - CrtTextModel::OriginX - 1) / model.charWidth() + 1
                            : 0;
    require(model.cells(model.firstRow() - 1).empty() && model.cells(model.lastRow() + 1).empty());
    require(model.keptRows() >= 0 && model.keptRows() <= model.scrollback());
    require(model.keptCells(model.firstRow() - model.keptRows() - 1).empty());
    for (int row = model.firstRow() - model.keptRows(); row <= model.lastRow(); ++row) {
        const auto cells = model.keptCells(row);
        require(cells.size() <= std::size_t(columns));
        if (row < model.firstRow())
            continue; // kept rows show nowhere: no lines to check
        require(model.validLines(row) >= 0 && model.validLines(row) <= model.lineHeight());
        require(cells.empty() || cells.front().part != Part::RightHalf);
        for (const CrtTextModel::Cell& cell : cells) {
            if (cell.part == Part::Whole)
                require(cell.ch < 0x80 || cell.ch == u'?');
            if (cell.part == Part::LeftHalf || cell.part == Part::RightHalf)
                require(cell.ch >= 0x80);
        }
    }
}

void checkSame(const CrtTextModel& one, const CrtTextModel& other) {
    require(one.cursorX() == other.cursorX() && one.cursorY() == other.cursorY());
    require(one.lastRow() == other.lastRow() && one.keptRows() == other.keptRows());
    for (int row = one.firstRow() - one.keptRows(); row <= one.lastRow(); ++row) {
        const auto a = one.keptCells(row);
        const auto b = other.keptCells(row);
        require(a.size() == b.size() && one.validLines(row) == other.validLines(row));
        for (std::size_t i = 0; i < a.size(); ++i)
            require(a[i].ch == b[i].ch && a[i].part == b[i].part && a[i].text == b[i].text &&
                    a[i].back == b[i].back);
    }
}

bool isSingleByteText(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Feeds text the way a receive path cut into arbitrary reads would, where that cannot change the
// picture: every carriage return ends a write, and single-byte text is cut into chunks. Double-byte
// pairs are matched within one write only, so text holding them goes whole.
void putChunked(CrtTextModel& model, QByteArrayView text, qsizetype chunk, CrtTextModel::Overflow overflow) {
    while (!text.isEmpty()) {
        const qsizetype carriageReturn = text.indexOf('\r');
        const QByteArrayView line = text.first(carriageReturn < 0 ? text.size() : carriageReturn + 1);
        text = text.sliced(line.size());
        if (!isSingleByteText(line)) {
            model.put(line);
            checkCursor(model, overflow);
            continue;
        }
        for (qsizetype at = 0; at < line.size(); at += chunk) {
            model.put(line.sliced(at, std::min(chunk, line.size() - at)));
            checkCursor(model, overflow);
        }
    }
}

} // namespace

// Eight bytes choose the picture, the grid, a later resize and the chunk length; the rest is what
// the console is given to show. Cursor and rows stay within their bounds, and the cut of the text
// into writes changes nothing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t Header = 16;
    if (size < Header)
        return 0;
    const Geometry first = geometryFrom(data);
    const Geometry later = geometryFrom(data + 7);
    const auto chunk = static_cast<qsizetype>(data[14] % 32 + 1);
    const bool resized = data[15] % 2 == 1;
    const QByteArrayView text(data + Header, static_cast<qsizetype>(size - Header));

    // The resize comes after the first carriage return past the middle, where a write ends anyway.
    const qsizetype cut = text.indexOf('\r', text.size() / 2);
    const QByteArrayView before = resized && cut >= 0 ? text.first(cut + 1) : text;
    const QByteArrayView after = text.sliced(before.size());

    CrtTextModel chunked(first.overflow);
    CrtTextModel whole(first.overflow);
    apply(chunked, first);
    apply(whole, first);

    putChunked(chunked, before, chunk, first.overflow);
    whole.put(before);
    if (!after.isEmpty()) {
        apply(chunked, later);
        apply(whole, later);
        putChunked(chunked, after, chunk, first.overflow);
        whole.put(after);
    }
    checkCursor(whole, first.overflow);
    checkRows(chunked);
    checkSame(chunked, whole);
    return 0;
}
