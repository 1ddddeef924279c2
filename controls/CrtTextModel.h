#pragma once

#include <QByteArrayView>
#include <QRgb>
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

// The console's picture as cells: what each character cell shows in which colours, the cursor,
// wrapping, carriage returns, double-byte characters and scrolling. Painting reads it; nothing
// here draws. Rows live in a ring of fixed size, so a scroll moves an index and writing costs time
// in proportion to the bytes written, with memory fixed by the picture's size.
//
// Rows are numbered as on screen: row r has its top at r * lineHeight + OriginY. Row -1 is kept
// too because its lower lines show in the top margin once it has scrolled out. With a scrollback,
// the ring holds that many rows more above row -1: a scroll still only moves the index, and the row
// that falls off the oldest end is the one that comes back empty at the bottom.
class CrtTextModel {
public:
    // Scroll: the picture moves up when the cursor passes the last row; DrawBelow: rows past the
    // last one are drawn outside the picture.
    enum class Overflow { DrawBelow, Scroll };

    // Which part of its character a cell shows. A double-byte character fills two cells, its left
    // and its right half, so that overwriting one half leaves the other half showing.
    enum class Part : std::uint8_t { Empty, Whole, LeftHalf, RightHalf };
    struct Cell {
        QRgb text = 0;
        QRgb back = 0;
        char16_t ch = 0;
        Part part = Part::Empty;
        // The cell shows a hex digit of a byte the text could not show (the pair is the byte).
        bool digit = false;
    };

    static constexpr int OriginX = 3;
    static constexpr int OriginY = 4;

    explicit CrtTextModel(Overflow overflow);
    // The cursor row is kept as a pointer into the cells, which a move keeps valid and a copy would not.
    CrtTextModel(const CrtTextModel&) = delete;
    CrtTextModel& operator=(const CrtTextModel&) = delete;
    CrtTextModel(CrtTextModel&&) = default;
    CrtTextModel& operator=(CrtTextModel&&) = default;

    // The picture's size and cell metrics in pixels. Rows and columns keep their numbers; what no
    // longer fits is dropped and what was cut off stays cut off.
    void setPicture(int width, int height, int charWidth, int lineHeight);
    // Where wrapping and scrolling happen.
    void setGrid(int manyCol, int manyRow);
    // The colours of the next writes.
    void setTextColor(QRgb color) { m_text = color; }
    void setBackColor(QRgb color) { m_back = color; }
    // Whether the next writes are the hex digits of bytes rather than text.
    void setDigits(bool digits) { m_digits = digits; }
    // How many rows that scrolled out above row -1 are kept; 0 keeps none. Drops what is kept.
    void setScrollback(int rows);

    // Draws text at the cursor and advances it. Ignored while the grid has no column or no row.
    void put(QByteArrayView text) {
        if (!putWithinRow(text))
            putAny(text);
    }
    // The cursor row setter: with Scroll, reaching manyRow scrolls and a negative row becomes 0.
    void moveToRow(int value);
    // Column 0 of the next row.
    void newLine();
    // As count newLine() calls; while the picture scrolls, in time bounded by its rows however large
    // count is.
    void newLines(int count);
    // Empties every cell and returns the cursor to the top-left corner.
    void clear();

    [[nodiscard]] int manyCol() const { return m_manyCol; }
    [[nodiscard]] int manyRow() const { return m_manyRow; }
    [[nodiscard]] int cursorX() const { return m_cursorX; }
    [[nodiscard]] int cursorY() const { return m_cursorY; }
    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }
    [[nodiscard]] int charWidth() const { return m_charWidth; }
    [[nodiscard]] int lineHeight() const { return m_lineHeight; }

    // The rows that reach into the picture: firstRow() to lastRow().
    [[nodiscard]] static constexpr int firstRow() { return -1; }
    [[nodiscard]] int lastRow() const { return firstRow() + m_slots - 1; }
    // The cells of a row up to its last drawn one; empty for rows outside the picture.
    [[nodiscard]] std::span<const Cell> cells(int row) const;
    // Rows kept above row -1: rows -1 - keptRows() to -2.
    [[nodiscard]] int scrollback() const { return m_history; }
    [[nodiscard]] int keptRows() const { return m_kept; }
    // Scrolls since the last clear, skipped ones of a jump included.
    [[nodiscard]] qint64 scrolledRows() const { return m_scrolled; }
    // The cells of a kept row, row -1 - keptRows() up to lastRow(); empty for others.
    [[nodiscard]] std::span<const Cell> keptCells(int row) const;
    // Whether a kept row's text wrapped into the next row.
    [[nodiscard]] bool continues(int row) const;
    // How many pixel lines of a row, from its top, still hold what was drawn.
    [[nodiscard]] int validLines(int row) const;

    // Repaint bookkeeping: what changed since markClean().
    [[nodiscard]] bool isAllDirty() const { return m_allDirty; }
    [[nodiscard]] bool isRowDirty(int row) const;
    void markClean();
    void markAllDirty() { m_allDirty = true; }

private:
    struct RowInfo {
        int used = 0;       // cells up to the last drawn one
        int validLines = 0; // pixel lines from the top still holding the drawing
        bool dirty = false;
        bool continues = false; // the text wrapped into the next row
    };

    [[nodiscard]] bool holds(int row) const { return row >= firstRow() && row <= lastRow(); }
    [[nodiscard]] bool keeps(int row) const { return row >= firstRow() - m_kept && row <= lastRow(); }
    [[nodiscard]] int ringSlots() const { return m_slots + m_history; }
    [[nodiscard]] int slotOf(int row) const {
        const int slot = m_top + row - firstRow();
        if (slot >= ringSlots())
            return slot - ringSlots();
        return slot < 0 ? slot + ringSlots() : slot;
    }
    [[nodiscard]] int visibleLines(int row) const {
        return std::clamp(m_height - (row * m_lineHeight + OriginY), 0, m_lineHeight);
    }
    // The usual write: single-byte characters appended to the cursor row, with room left in it.
    // Done here without the general rules' work; false when the text needs them. The cells past
    // the row's used ones hold nothing, so the text goes there while it is checked and counts only
    // when it passes.
    bool putWithinRow(QByteArrayView text) {
        if (!m_cursorReady || text.isEmpty() || text.size() > m_manyCol - m_cursorX ||
            text.size() > m_cols - m_cursorX || m_cursorX != m_cursorInfo->used)
            return false;
        const auto count = int(text.size());
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        Cell* out = m_cursorCells + m_cursorX;
        unsigned char any = 0;
        bool carriageReturn = false;
        for (int i = 0; i < count; ++i) {
            any |= bytes[i];
            carriageReturn |= bytes[i] == '\r';
            out[i] = Cell{m_text, m_back, char16_t(bytes[i]), Part::Whole, m_digits};
        }
        if (any >= 0x80 || carriageReturn)
            return false;
        m_cursorX += count;
        markCursorRowDrawn(m_cursorX);
        return true;
    }
    void putAny(QByteArrayView text);
    void relayout(int width, int height, int charWidth, int lineHeight, int history);
    void markCursorRowDrawn(int end) {
        RowInfo& info = *m_cursorInfo;
        info.used = std::max(info.used, end);
        info.validLines = m_cursorLines;
        info.dirty = true;
    }
    void clearSlot(int slot);
    // Keeps the cursor row's storage at hand for the writes that follow.
    void locateCursorRow();
    void scrollUp();
    void draw(const unsigned char* bytes, qsizetype count);
    // Redoes cells holding bytes above 127 as code page 949 text: pairs become two halves of a
    // character, bytes that pair with nothing "?".
    void decodeWide(Cell* out, const unsigned char* bytes, int kept, qsizetype count);

    Overflow m_overflow;
    int m_width = 0;
    int m_height = 0;
    int m_charWidth = 1;
    int m_lineHeight = 1;
    int m_manyCol = 0;
    int m_manyRow = 0;
    int m_cursorX = 0;
    int m_cursorY = 0;

    int m_cols = 0;    // cells kept per row: those that start inside the picture
    int m_slots = 0;   // rows kept: firstRow() to the last that starts inside the picture
    int m_top = 0;     // slot of firstRow()
    int m_history = 0; // ring slots above firstRow()
    int m_kept = 0;    // of which hold rows that scrolled out
    qint64 m_scrolled = 0;
    std::vector<Cell> m_cells;
    std::vector<RowInfo> m_rows;
    bool m_allDirty = true;
    Cell* m_cursorCells = nullptr; // null while the cursor row lies outside the picture
    RowInfo* m_cursorInfo = nullptr;
    int m_cursorLines = 0;
    bool m_cursorReady = false; // text may go to the cursor row without scrolling first

    QRgb m_text = 0;
    QRgb m_back = 0;
    bool m_digits = false;
};
