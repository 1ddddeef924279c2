#include "CrtTextModel.h"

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

[[nodiscard]] bool isAscii(const unsigned char* bytes, qsizetype count) {
    unsigned char any = 0;
    for (qsizetype i = 0; i < count; ++i)
        any |= bytes[i];
    return any < 0x80;
}

} // namespace

CrtTextModel::CrtTextModel(Overflow overflow)
    : m_overflow(overflow) {}

void CrtTextModel::setPicture(int width, int height, int charWidth, int lineHeight) {
    const int oldCols = m_cols;
    const int oldLast = lastRow();
    const bool relaid = lineHeight != m_lineHeight;
    std::vector<Cell> oldCells = std::exchange(m_cells, {});
    std::vector<RowInfo> oldRows = std::exchange(m_rows, {});
    const int oldTop = m_top;
    const int oldSlots = m_slots;

    m_width = width;
    m_height = height;
    m_charWidth = std::max(1, charWidth);
    m_lineHeight = std::max(1, lineHeight);
    m_cols = width > OriginX ? (width - OriginX - 1) / m_charWidth + 1 : 0;
    m_slots = height <= 0 ? 0 : 1 + (height > OriginY ? (height - OriginY - 1) / m_lineHeight + 1 : 0);
    m_top = 0;
    m_cells.assign(std::size_t(m_slots) * std::size_t(m_cols), Cell{});
    m_rows.assign(std::size_t(m_slots), RowInfo{});
    m_allDirty = true;

    for (int row = firstRow(); row <= std::min(oldLast, lastRow()); ++row) {
        int oldSlot = oldTop + row - firstRow();
        if (oldSlot >= oldSlots)
            oldSlot -= oldSlots;
        const RowInfo& old = oldRows[std::size_t(oldSlot)];
        const int kept = std::min(old.used, m_cols);
        const auto from = oldCells.begin() + std::ptrdiff_t(oldSlot) * oldCols;
        std::copy(from, from + kept, m_cells.begin() + std::ptrdiff_t(slotOf(row)) * m_cols);
        RowInfo& info = m_rows[std::size_t(slotOf(row))];
        info.used = kept;
        // A new line height moves every row, so the cells are laid out afresh; otherwise what the
        // smaller picture cut off stays lost.
        info.validLines = relaid ? visibleLines(row) : std::min(old.validLines, visibleLines(row));
    }
}

void CrtTextModel::setGrid(int manyCol, int manyRow) {
    m_manyCol = manyCol;
    m_manyRow = manyRow;
}

void CrtTextModel::setColors(QRgb text, QRgb back) {
    m_text = text;
    m_back = back;
}

void CrtTextModel::put(QByteArrayView text) {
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
        if (m_cursorX >= m_manyCol)
            newLine();
        qsizetype n = m_manyCol - m_cursorX;
        if (left < n)
            n = left;
        else if (countHighBytes(bytes, n) % 2 == 1)
            ++n; // keeps a double-byte character at the row's end whole: the row overruns by one
        const qsizetype take = std::min(n, left);
        if (const void* cr = std::memchr(bytes, '\r', std::size_t(take))) {
            const qsizetype before = static_cast<const unsigned char*>(cr) - bytes;
            draw(bytes, before);
            bytes += before + 1;
            left -= before + 1;
            newLine();
        } else {
            draw(bytes, take);
            bytes += take;
            left -= take;
            m_cursorX += int(n);
        }
    }
}

void CrtTextModel::moveToRow(int value) {
    m_cursorY = value;
    if (m_overflow != Overflow::Scroll)
        return;
    if (m_cursorY == m_manyRow)
        scrollUp();
    else if (m_cursorY < 0)
        m_cursorY = 0;
}

void CrtTextModel::newLine() {
    m_cursorX = 0;
    moveToRow(m_cursorY + 1);
}

void CrtTextModel::clear() {
    for (int slot = 0; slot < m_slots; ++slot)
        clearSlot(slot);
    m_cursorX = 0;
    m_cursorY = 0;
    m_allDirty = true;
}

std::span<const CrtTextModel::Cell> CrtTextModel::cells(int row) const {
    if (!holds(row))
        return {};
    const int slot = slotOf(row);
    return {m_cells.data() + std::ptrdiff_t(slot) * m_cols, std::size_t(m_rows[std::size_t(slot)].used)};
}

int CrtTextModel::validLines(int row) const {
    return holds(row) ? m_rows[std::size_t(slotOf(row))].validLines : 0;
}

bool CrtTextModel::isRowDirty(int row) const {
    return m_allDirty || (holds(row) && m_rows[std::size_t(slotOf(row))].dirty);
}

void CrtTextModel::markClean() {
    m_allDirty = false;
    for (RowInfo& info : m_rows)
        info.dirty = false;
}

int CrtTextModel::visibleLines(int row) const {
    return std::clamp(m_height - (row * m_lineHeight + OriginY), 0, m_lineHeight);
}

void CrtTextModel::clearSlot(int slot) {
    RowInfo& info = m_rows[std::size_t(slot)];
    const auto begin = m_cells.begin() + std::ptrdiff_t(slot) * m_cols;
    std::fill(begin, begin + info.used, Cell{});
    info = RowInfo{0, 0, true};
}

// The picture moves up one row: the ring turns, the row that leaves at the top comes back empty
// at the bottom.
void CrtTextModel::scrollUp() {
    if (m_slots > 0) {
        clearSlot(m_top);
        m_top = m_top + 1 < m_slots ? m_top + 1 : 0;
    }
    m_allDirty = true;
    moveToRow(m_cursorY - 1);
}

// One segment as one text call would draw it: double-byte pairs are found within the segment only,
// so the halves of a character split between two writes show as "?" marks.
void CrtTextModel::draw(const unsigned char* bytes, qsizetype count) {
    if (count == 0 || !holds(m_cursorY) || m_cursorX >= m_cols)
        return;
    const int slot = slotOf(m_cursorY);
    const int kept = int(std::min<qsizetype>(count, m_cols - m_cursorX));
    Cell* out = m_cells.data() + std::ptrdiff_t(slot) * m_cols + m_cursorX;
    const QRgb text = m_text;
    const QRgb back = m_back;

    if (isAscii(bytes, kept)) {
        for (int i = 0; i < kept; ++i)
            out[i] = Cell{char16_t(bytes[i]), Part::Whole, text, back};
    } else {
        for (int i = 0; i < kept;) {
            const unsigned char byte = bytes[i];
            const char16_t pair = byte < 0x80 || i + 1 >= count ? 0 : m_pairs.decode(byte, bytes[i + 1]);
            if (pair == 0) {
                out[i] = Cell{byte < 0x80 ? char16_t(byte) : u'?', Part::Whole, text, back};
                ++i;
                continue;
            }
            out[i] = Cell{pair, Part::LeftHalf, text, back};
            if (i + 1 < kept)
                out[i + 1] = Cell{pair, Part::RightHalf, text, back};
            i += 2;
        }
    }

    RowInfo& info = m_rows[std::size_t(slot)];
    info.used = std::max(info.used, m_cursorX + kept);
    info.validLines = visibleLines(m_cursorY);
    info.dirty = true;
}
