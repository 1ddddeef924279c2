#include "terminal/TerminalScreen.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

void checkCursor(const TerminalScreen& screen) {
    require(screen.cursorRow() >= 0 && screen.cursorRow() < TerminalScreen::Rows);
    require(screen.cursorColumn() >= 0 && screen.cursorColumn() < TerminalScreen::Columns);
}

// Every double-byte character whole: a left half always followed by its right half, and the other way.
void checkCells(const TerminalScreen& screen) {
    using Width = TerminalScreen::Width;
    for (int row = 0; row < TerminalScreen::Rows; ++row) {
        for (int column = 0; column < TerminalScreen::Columns; ++column) {
            const Width width = screen.cell(row, column).width;
            const bool pairedRight = column + 1 < TerminalScreen::Columns &&
                                     screen.cell(row, column + 1).width == Width::WideRight;
            const bool pairedLeft = column > 0 && screen.cell(row, column - 1).width == Width::WideLeft;
            require((width == Width::WideLeft) == pairedRight);
            require((width == Width::WideRight) == pairedLeft);
        }
        require(!screen.rowText(row).isEmpty());
    }
    // The kept rows are those the screen's top row passed, and no others.
    require(screen.keptRows() >= 0 && screen.keptRows() <= screen.scrollback());
    require(screen.keptRows() <= screen.scrolledRows());
    const qint64 oldest = screen.scrolledRows() - screen.keptRows();
    require(screen.keptRow(oldest) != nullptr && screen.keptRow(oldest - 1) == nullptr);
    require(screen.keptRow(screen.scrolledRows() + TerminalScreen::Rows) == nullptr);
}

// How the bytes were cut into feeds changes nothing.
void checkSame(const TerminalScreen& one, const TerminalScreen& other) {
    require(one.cursorRow() == other.cursorRow() && one.cursorColumn() == other.cursorColumn());
    require(one.attributes() == other.attributes() && one.bellCount() == other.bellCount());
    require(one.keptRows() == other.keptRows() && one.scrolledRows() == other.scrolledRows());
    for (int row = 0; row < TerminalScreen::Rows; ++row) {
        for (int column = 0; column < TerminalScreen::Columns; ++column) {
            const TerminalScreen::Cell& a = one.cell(row, column);
            const TerminalScreen::Cell& b = other.cell(row, column);
            require(a.lead == b.lead && a.trail == b.trail && a.width == b.width &&
                    a.attributes == b.attributes);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte sets the chunk length, so sequences split across feeds get their turn, and
    // the rows kept (0 to 7).
    const std::size_t chunk = data[0] % 32 + 1;
    const int scrollback = data[0] / 32;
    ++data;
    --size;

    TerminalScreen screen(scrollback);
    for (std::size_t offset = 0; offset < size; offset += chunk) {
        const std::size_t length = size - offset < chunk ? size - offset : chunk;
        screen.feed(
            QByteArrayView(reinterpret_cast<const char*>(data + offset), static_cast<qsizetype>(length)));
        checkCursor(screen);
    }
    checkCells(screen);

    TerminalScreen whole(scrollback);
    whole.feed(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    checkSame(screen, whole);
    return 0;
}
