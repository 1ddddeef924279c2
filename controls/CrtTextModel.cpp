#include "controls/CrtTextModel.h"

#include "platform/CodePage949Pairs.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Lead bytes as the console counts them when it keeps a double-byte character whole: every byte
// above 128.
[[nodiscard]] qsizetype countHighBytes(const unsigned char* bytes, qsizetype count) {
    qsizetype high = 0;
    for (qsizetype i = 0; i < count; ++i)
        high += bytes[i] > 0x80;
    return high;
}

// A plain loop beats the library call on the few bytes of most writes.
[[nodiscard]] qsizetype findCarriageReturn(const unsigned char* bytes, qsizetype count) {
    if (count >= 16) {
        const void* found = std::memchr(bytes, '\r', std::size_t(count));
        return found ? static_cast<const unsigned char*>(found) - bytes : -1;
    }
    for (qsizetype i = 0; i < count; ++i) {
        if (bytes[i] == '\r')
            return i;
    }
    return -1;
}

} // namespace

CrtTextModel::CrtTextModel(Overflow overflow)
    : m_overflow(overflow) {}

void CrtTextModel::setPicture(int width, int height, int charWidth, int lineHeight) {
    relayout(width, height, charWidth, lineHeight, m_history);
}

// The old ring is read in its own layout, so the scrollback's size changes only once it is read.
void CrtTextModel::relayout(int width, int height, int charWidth, int lineHeight, int history) {
    const int oldCols = m_cols;
    const int oldLast = lastRow();
    const int oldFirst = firstRow() - m_kept;
    const bool relaid = lineHeight != m_lineHeight;
    std::vector<Cell> oldCells = std::exchange(m_cells, {});
    std::vector<RowInfo> oldRows = std::exchange(m_rows, {});
    const int oldTop = m_top;
    const int oldRing = ringSlots();

    m_width = width;
    m_height = height;
    m_charWidth = std::max(1, charWidth);
    m_lineHeight = std::max(1, lineHeight);
    m_cols = width > OriginX ? (width - OriginX - 1) / m_charWidth + 1 : 0;
    m_slots = height <= 0 ? 0 : 1 + (height > OriginY ? (height - OriginY - 1) / m_lineHeight + 1 : 0);
    m_history = history;
    m_kept = m_slots > 0 ? std::min(m_kept, m_history) : 0;
    m_top = m_kept; // row -1 - m_kept in slot 0
    m_cells.assign(std::size_t(ringSlots()) * std::size_t(m_cols), Cell{});
    m_rows.assign(std::size_t(ringSlots()), RowInfo{});
    m_allDirty = true;

    for (int row = std::max(oldFirst, firstRow() - m_kept); row <= std::min(oldLast, lastRow()); ++row) {
        int oldSlot = oldTop + row - firstRow();
        if (oldSlot >= oldRing)
            oldSlot -= oldRing;
        else if (oldSlot < 0)
            oldSlot += oldRing;
        const RowInfo& old = oldRows[std::size_t(oldSlot)];
        const int kept = std::min(old.used, m_cols);
        const auto from = oldCells.begin() + std::ptrdiff_t(oldSlot) * oldCols;
        std::copy(from, from + kept, m_cells.begin() + std::ptrdiff_t(slotOf(row)) * m_cols);
        RowInfo& info = m_rows[std::size_t(slotOf(row))];
        info.used = kept;
        info.continues = old.continues;
        // A new line height moves every row, so the cells are laid out afresh; otherwise what the
        // smaller picture cut off stays lost.
        if (row < firstRow())
            info.validLines = relaid ? m_lineHeight : std::min(old.validLines, m_lineHeight);
        else
            info.validLines = relaid ? visibleLines(row) : std::min(old.validLines, visibleLines(row));
    }
    locateCursorRow();
}

void CrtTextModel::setScrollback(int rows) {
    m_kept = 0;
    relayout(m_width, m_height, m_charWidth, m_lineHeight, std::max(0, rows));
}

void CrtTextModel::setGrid(int manyCol, int manyRow) {
    m_manyCol = manyCol;
    m_manyRow = manyRow;
    locateCursorRow();
}

// One segment as one text call would draw it: double-byte pairs are found within the segment only,
// so the halves of a character split between two writes show as "?" marks.
inline void CrtTextModel::draw(const unsigned char* bytes, qsizetype count) {
    if (count == 0 || !m_cursorCells || m_cursorX >= m_cols)
        return;
    const RowInfo& info = *m_cursorInfo;
    Cell* row = m_cursorCells;
    if (m_cursorX > info.used)
        std::fill(row + info.used, row + m_cursorX, Cell{}); // skipped cells hold stale content
    const int kept = int(std::min<qsizetype>(count, m_cols - m_cursorX));
    // Stored as single-byte characters first; a segment with a byte above 127 is decoded again.
    Cell* out = row + m_cursorX;
    for (int i = 0; i < kept; ++i)
        out[i] = Cell{m_text, m_back, char16_t(bytes[i]), Part::Whole, m_digits};
    if (std::any_of(bytes, bytes + kept, [](unsigned char byte) { return byte >= 0x80; }))
        decodeWide(out, bytes, kept, count);
    markCursorRowDrawn(m_cursorX + kept);
}

void CrtTextModel::putAny(QByteArrayView text) {
    // Without a column or a row no segment could ever be placed.
    if (text.isEmpty() || m_manyCol < 1 || m_manyRow < 1)
        return;
    if (m_overflow == Overflow::Scroll) {
        while (m_cursorY >= m_manyRow)
            scrollUp();
    }
    auto bytes = reinterpret_cast<const unsigned char*>(text.data());
    qsizetype left = text.size();
    while (left > 0) {
        if (m_cursorX >= m_manyCol) {
            if (m_cursorInfo)
                m_cursorInfo->continues = true;
            newLine();
        }
        qsizetype n = m_manyCol - m_cursorX;
        if (left < n)
            n = left;
        else if (countHighBytes(bytes, n) % 2 == 1)
            ++n; // keeps a double-byte character at the row's end whole: the row overruns by one
        const qsizetype take = std::min(n, left);
        const qsizetype carriageReturn = findCarriageReturn(bytes, take);
        draw(bytes, carriageReturn >= 0 ? carriageReturn : take);
        if (carriageReturn >= 0) {
            bytes += carriageReturn + 1;
            left -= carriageReturn + 1;
            newLine();
        } else {
            bytes += take;
            left -= take;
            m_cursorX += int(n);
        }
    }
}

void CrtTextModel::moveToRow(int value) {
    m_cursorY = value;
    if (m_overflow == Overflow::Scroll) {
        if (m_cursorY == m_manyRow)
            scrollUp();
        else if (m_cursorY < 0)
            m_cursorY = 0;
    }
    locateCursorRow();
}

void CrtTextModel::newLine() {
    m_cursorX = 0;
    moveToRow(m_cursorY + 1);
}

void CrtTextModel::newLines(int count) {
    // Once every kept row has scrolled out empty, further scrolls change nothing that is kept.
    if (m_overflow == Overflow::Scroll && m_cursorY >= 0 && m_cursorY < m_manyRow) {
        const int limit = m_manyRow + m_slots + m_history;
        if (count > limit) {
            m_scrolled += count - limit;
            count = limit;
        }
    }
    for (int i = 0; i < count; ++i)
        newLine();
}

void CrtTextModel::clear() {
    for (int slot = 0; slot < ringSlots(); ++slot)
        clearSlot(slot);
    m_kept = 0;
    m_scrolled = 0;
    m_cursorX = 0;
    m_cursorY = 0;
    m_allDirty = true;
    locateCursorRow();
}

std::span<const CrtTextModel::Cell> CrtTextModel::cells(int row) const {
    if (!holds(row))
        return {};
    const int slot = slotOf(row);
    return {m_cells.data() + std::ptrdiff_t(slot) * m_cols, std::size_t(m_rows[std::size_t(slot)].used)};
}

std::span<const CrtTextModel::Cell> CrtTextModel::keptCells(int row) const {
    if (!keeps(row))
        return {};
    const int slot = slotOf(row);
    return {m_cells.data() + std::ptrdiff_t(slot) * m_cols, std::size_t(m_rows[std::size_t(slot)].used)};
}

bool CrtTextModel::continues(int row) const {
    return keeps(row) && m_rows[std::size_t(slotOf(row))].continues;
}

int CrtTextModel::validLines(int row) const {
    return holds(row) ? m_rows[std::size_t(slotOf(row))].validLines : 0;
}

bool CrtTextModel::isRowDirty(int row) const {
    return m_allDirty || (holds(row) && m_rows[std::size_t(slotOf(row))].dirty);
}

void CrtTextModel::markClean() {
    m_allDirty = false;
    for (int row = firstRow(); row <= lastRow(); ++row)
        m_rows[std::size_t(slotOf(row))].dirty = false;
}

void CrtTextModel::locateCursorRow() {
    m_cursorReady = false;
    if (!holds(m_cursorY)) {
        m_cursorCells = nullptr;
        m_cursorInfo = nullptr;
        return;
    }
    const int slot = slotOf(m_cursorY);
    m_cursorCells = m_cells.data() + std::ptrdiff_t(slot) * m_cols;
    m_cursorInfo = &m_rows[std::size_t(slot)];
    m_cursorLines = visibleLines(m_cursorY);
    m_cursorReady = m_manyRow >= 1 && (m_overflow != Overflow::Scroll || m_cursorY < m_manyRow);
}

// Cells past a row's used ones are stale; draw() empties any it skips over.
void CrtTextModel::clearSlot(int slot) {
    m_rows[std::size_t(slot)] = RowInfo{0, 0, true, false};
}

// The picture moves up one row: the ring turns, and the oldest row it holds comes back empty at
// the bottom; the row that leaves the top is kept while the scrollback has room.
void CrtTextModel::scrollUp() {
    if (m_slots > 0) {
        const int bottom = m_top + m_slots;
        clearSlot(bottom < ringSlots() ? bottom : bottom - ringSlots());
        m_top = m_top + 1 < ringSlots() ? m_top + 1 : 0;
        // Row -1 holds nothing until the first scroll; from then on each scroll keeps one more.
        if (m_scrolled > 0)
            m_kept = std::min(m_kept + 1, m_history);
    }
    ++m_scrolled;
    m_allDirty = true;
    moveToRow(m_cursorY - 1);
}

void CrtTextModel::decodeWide(Cell* out, const unsigned char* bytes, int kept, qsizetype count) {
    for (int i = 0; i < kept;) {
        const unsigned char byte = bytes[i];
        const char16_t pair = byte < 0x80 || i + 1 >= count ? 0 : CodePage949::decodePair(byte, bytes[i + 1]);
        if (pair == 0) {
            out[i].ch = byte < 0x80 ? char16_t(byte) : u'?';
            ++i;
            continue;
        }
        out[i].ch = pair;
        out[i].part = Part::LeftHalf;
        if (i + 1 < kept) {
            out[i + 1].ch = pair;
            out[i + 1].part = Part::RightHalf;
        }
        i += 2;
    }
}
