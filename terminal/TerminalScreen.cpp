#include "terminal/TerminalScreen.h"

#include "codec/ByteClass.h"
#include "platform/CodePage949Pairs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

constexpr unsigned char Bel = 0x07;
constexpr unsigned char Bs = 0x08;
constexpr unsigned char Tab = 0x09;
constexpr unsigned char Lf = 0x0A;
constexpr unsigned char Vt = 0x0B;
constexpr unsigned char Ff = 0x0C;
constexpr unsigned char Cr = 0x0D;
constexpr unsigned char Can = 0x18;
constexpr unsigned char Sub = 0x1A;
constexpr unsigned char Esc = 0x1B;
constexpr unsigned char Del = 0x7F;
constexpr int TabWidth = 8;

// Cells are copied whole: a plain fill would store them field by field.
void fillCells(TerminalScreen::Cell* out, int count, const TerminalScreen::Cell& cell) {
    for (int i = 0; i < count; ++i)
        std::memcpy(static_cast<void*>(out + i), &cell, sizeof cell);
}

// Eight bytes read as one word are all printable when none is below 0x20 and none above 0x7E.
// A byte out of range may disturb its neighbours' test through a carry, but it is caught itself,
// so the answer for the word is exact.
[[nodiscard]] bool allPrintable(std::uint64_t eightBytes) {
    constexpr std::uint64_t ones = 0x0101010101010101U;
    constexpr std::uint64_t highBits = 0x8080808080808080U;
    // Finds bytes below 0x20: 0x1F - 0x20 borrows and leaves the high bit set, 0x41 - 0x20 = 0x21
    // does not. Bytes from 0x80 up are masked out by ~eightBytes and left to the next test.
    const std::uint64_t below = (eightBytes - 0x20 * ones) & ~eightBytes & highBits;
    // Adding one takes 0x7F to 0x80 while 0x7E stops at 0x7F. The OR keeps bytes that had the high
    // bit already, such as 0xFF, which the addition would turn into 0x00.
    const std::uint64_t above = ((eightBytes + ones) | eightBytes) & highBits;
    return (below | above) == 0;
}

// Where the printable bytes from next[from] on end, at most at limit: a word at a time, then the
// last few one by one.
[[nodiscard]] int printableEnd(const unsigned char* next, int from, int limit) {
    for (std::uint64_t word = 0; from + int(sizeof word) <= limit; from += int(sizeof word)) {
        std::memcpy(&word, next + from, sizeof word);
        if (!allPrintable(word))
            break;
    }
    while (from < limit && isPrintable(next[from]))
        ++from;
    return from;
}

} // namespace

TerminalScreen::TerminalScreen(int scrollback)
    : m_history(std::max(0, scrollback))
    , m_cells(std::size_t(Rows + m_history) * Columns) {}

void TerminalScreen::feed(QByteArrayView bytes) {
    const auto* next = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = next + bytes.size();
    while (next != end) {
        // Only here are printable bytes plain text: inside a sequence they belong to it, and after
        // a lead byte they may be its trail byte.
        if (m_state == State::Ground && m_lead == 0 && isPrintable(*next))
            next = putPrintableRun(next, end);
        else
            feedByte(*next++);
    }
}

void TerminalScreen::eraseAll() {
    const quint64 bells = m_bells; // a count of events, not part of the screen
    *this = TerminalScreen(m_history);
    m_bells = bells;
}

const TerminalScreen::Cell* TerminalScreen::keptRow(qint64 row) const {
    const qint64 screenRow = row - m_scrolled;
    if (screenRow < -m_kept || screenRow >= Rows)
        return nullptr;
    return &m_cells[indexOf(int(screenRow), 0)];
}

const TerminalScreen::Cell& TerminalScreen::cell(int row, int column) const {
    return m_cells[indexOf(row, column)];
}

char16_t TerminalScreen::characterAt(int row, int column) const {
    return characterOf(cell(row, column));
}

char16_t TerminalScreen::characterOf(const Cell& c) {
    switch (c.width) {
    case Width::Single:
        return static_cast<unsigned char>(c.lead);
    case Width::WideLeft: {
        const char16_t character =
            CodePage949::decodePair(static_cast<unsigned char>(c.lead), static_cast<unsigned char>(c.trail));
        // A pair the code page leaves undefined still fills its two columns.
        return character != 0 ? character : u'?';
    }
    case Width::WideRight:
        break;
    }
    return 0;
}

QString TerminalScreen::rowText(int row) const {
    QString text;
    text.reserve(Columns);
    for (int column = 0; column < Columns; ++column) {
        const Cell& c = cell(row, column);
        if (c.width == Width::Single)
            text += QLatin1Char(c.lead);
        else if (c.width == Width::WideLeft)
            text += QChar(characterAt(row, column));
    }
    return text;
}

void TerminalScreen::feedByte(unsigned char byte) {
    // These two act in every state, as on a VT100.
    if (byte == Esc || byte == Can || byte == Sub) {
        // A lead byte waiting for its pair shows as '?' before the sequence starts.
        flushLead();
        m_state = byte == Esc ? State::Escape : State::Ground;
        return;
    }
    switch (m_state) {
    case State::Ground:
        ground(byte);
        break;
    case State::Escape:
        escape(byte);
        break;
    case State::EscapeIntermediate:
        escapeIntermediate(byte);
        break;
    case State::Csi:
        csi(byte);
        break;
    case State::String:
        // Operating system commands and device strings: skipped up to BEL or ESC \.
        if (byte == Bel)
            m_state = State::Ground;
        break;
    }
}

void TerminalScreen::ground(unsigned char byte) {
    if (m_lead != 0) {
        const auto lead = static_cast<char>(std::exchange(m_lead, 0));
        if (CodePage949::isTrailByte(byte)) {
            putWide(lead, static_cast<char>(byte));
            return;
        }
        // A byte that cannot complete the pair costs only the lead byte; it is still handled
        // below, so a carriage return here keeps its effect.
        putSingle('?');
    }
    if (byte < 0x20)
        execute(byte);
    else if (isPrintable(byte))
        putSingle(static_cast<char>(byte));
    else if (CodePage949::isLeadByte(byte))
        m_lead = byte;
    else if (byte != Del)
        putSingle('?');
}

void TerminalScreen::escape(unsigned char byte) {
    if (byte < 0x20) {
        execute(byte);
        return;
    }
    if (byte == Del)
        return;
    // 0x20 to 0x2F announce a longer sequence: in ESC ( B the parenthesis comes here and B ends it
    // in escapeIntermediate().
    if (byte < 0x30) {
        m_state = State::EscapeIntermediate;
        return;
    }
    m_state = State::Ground;
    switch (byte) {
    case '[':
        m_state = State::Csi;
        m_parameters.fill(0);
        m_parameterIndex = 0;
        m_csiIgnored = false;
        break;
    case ']':
    case 'P':
    case 'X':
    case '^':
    case '_':
        m_state = State::String;
        break;
    case '7':
        saveCursor();
        break;
    case '8':
        restoreCursor();
        break;
    case 'D':
        lineFeed();
        break;
    case 'E':
        moveTo(m_row, 0);
        lineFeed();
        break;
    case 'M':
        reverseIndex();
        break;
    case 'c':
        eraseAll();
        break;
    default:
        break;
    }
}

void TerminalScreen::escapeIntermediate(unsigned char byte) {
    if (byte < 0x20)
        execute(byte);
    else if (byte >= 0x30 && byte != Del)
        m_state = State::Ground; // the final byte: character set choices and the like
}

// For ESC [ 12 ; 5 H the digits build 12 in slot 0, the semicolon moves on to slot 1 for the 5,
// and H dispatches: the cursor goes to row 11, column 4, counted from zero.
void TerminalScreen::csi(unsigned char byte) {
    if (byte < 0x20) {
        execute(byte);
    } else if (byte >= '0' && byte <= '9') {
        if (m_parameterIndex < MaxParameters) {
            int& value = m_parameters[m_parameterIndex];
            // Capping after each digit bounds the sum at 99999, so a long run of digits cannot
            // overflow the int.
            value = std::min(value * 10 + (byte - '0'), MaxParameterValue);
        }
    } else if (byte == ';' || byte == ':') {
        m_parameterIndex = std::min(m_parameterIndex + 1, MaxParameters);
    } else if (byte < 0x40) {
        m_csiIgnored = true; // private markers < = > ? and intermediates
    } else if (byte < Del) {
        m_state = State::Ground;
        if (!m_csiIgnored)
            dispatchCsi(static_cast<char>(byte));
    } else if (byte > Del) {
        m_state = State::Ground;
    }
}

void TerminalScreen::execute(unsigned char byte) {
    switch (byte) {
    case Bel:
        ++m_bells;
        break;
    case Bs:
        moveTo(m_row, m_column - 1);
        break;
    case Tab:
        tab();
        break;
    case Lf:
    case Vt:
    case Ff:
        lineFeed();
        break;
    case Cr:
        moveTo(m_row, 0);
        break;
    default:
        break;
    }
}

int TerminalScreen::parameter(int index, int fallback) const {
    const int value = index < MaxParameters ? m_parameters[index] : 0;
    return value == 0 ? fallback : value;
}

void TerminalScreen::dispatchCsi(char final) {
    // Serves as a distance and as a position counted from 1; the absolute moves subtract one, so
    // ESC [ H lands on row 0, column 0.
    const int count = parameter(0, 1);
    switch (final) {
    case 'A':
        moveTo(m_row - count, m_column);
        break;
    case 'B':
        moveTo(m_row + count, m_column);
        break;
    case 'C':
        moveTo(m_row, m_column + count);
        break;
    case 'D':
        moveTo(m_row, m_column - count);
        break;
    case 'E':
        moveTo(m_row + count, 0);
        break;
    case 'F':
        moveTo(m_row - count, 0);
        break;
    case 'G':
        moveTo(m_row, count - 1);
        break;
    case 'd':
        moveTo(count - 1, m_column);
        break;
    case 'H':
    case 'f':
        moveTo(count - 1, parameter(1, 1) - 1);
        break;
    case 'J':
        // Modes are read raw because 0 is a choice of its own here, not a request for the
        // fallback.
        eraseInDisplay(m_parameters[0]);
        break;
    case 'K':
        eraseInLine(m_parameters[0]);
        break;
    case 'm':
        selectGraphicRendition();
        break;
    case 's':
        saveCursor();
        break;
    case 'u':
        restoreCursor();
        break;
    default:
        break;
    }
}

void TerminalScreen::selectGraphicRendition() {
    // A sequence without parameters still counts one, the cleared 0, so ESC [ m resets the
    // attributes.
    const int count = std::min(m_parameterIndex + 1, MaxParameters);
    // In 38;5;196;1 the 38 at index 0 adds 2 and the loop step 1 more, so the next code read is
    // the 1 for bold. A skip past the end just ends the loop.
    for (int i = 0; i < count; ++i) {
        const int code = m_parameters[i];
        if (code == 0)
            m_attributes = {};
        else if (code == 1)
            m_attributes.bold = true;
        else if (code == 22)
            m_attributes.bold = false;
        else if (code == 7)
            m_attributes.inverse = true;
        else if (code == 27)
            m_attributes.inverse = false;
        else if (code >= 30 && code <= 37)
            m_attributes.foreground = static_cast<Colour>(code - 30);
        else if (code == 39)
            m_attributes.foreground = Colour::Default;
        else if (code >= 40 && code <= 47)
            m_attributes.background = static_cast<Colour>(code - 40);
        else if (code == 49)
            m_attributes.background = Colour::Default;
        else if ((code == 38 || code == 48) && i + 1 < count)
            // Palette (5;n) and true colour (2;r;g;b) choices are skipped whole, so their numbers
            // are not taken for codes of their own.
            i += m_parameters[i + 1] == 5 ? 2 : m_parameters[i + 1] == 2 ? 4 : 0;
    }
}

void TerminalScreen::flushLead() {
    if (std::exchange(m_lead, 0) != 0)
        putSingle('?');
}

void TerminalScreen::putSingle(char byte) {
    wrapIfPending();
    splitWideAt(m_row, m_column);
    at(m_row, m_column) = Cell{byte, '\0', Width::Single, m_attributes};
    if (m_column == Columns - 1)
        m_wrapPending = true;
    else
        ++m_column;
}

// Plain text, the bulk of most streams, is written a row's piece at a time with the same effect as
// one putSingle() per byte: a wide character that the piece cuts at either end loses its other half.
const unsigned char* TerminalScreen::putPrintableRun(const unsigned char* next, const unsigned char* end) {
    while (next != end && isPrintable(*next)) {
        // Wrapping may scroll and so change m_topRow; the cell pointer below is right only if
        // taken afterwards.
        wrapIfPending();
        const auto limit = static_cast<int>(std::min<qsizetype>(Columns - m_column, end - next));
        Cell* const cells = rowCells(m_row) + m_column;
        Cell cell{' ', '\0', Width::Single, m_attributes};
        const auto put = [&](int at) { // whole cells, as fillCells() moves them
            cell.lead = static_cast<char>(next[at]);
            std::memcpy(static_cast<void*>(cells + at), &cell, sizeof cell);
        };
        // Short runs, as in coloured text, are checked as they are written; a longer one's end is
        // found a word at a time first.
        constexpr int shortRun = 8;
        int count = 0;
        do
            put(count);
        while (++count < limit && count < shortRun && isPrintable(next[count]));
        if (count == shortRun) {
            for (const int end = printableEnd(next, count, limit); count < end; ++count)
                put(count);
        }
        // A WideLeft just before the piece has had its right half overwritten; likewise a
        // WideRight just after it has lost its left half. Both tests need m_column as it was
        // before the advance.
        if (m_column > 0 && cells[-1].width == Width::WideLeft)
            cells[-1] = blankCell();
        if (m_column + count < Columns && cells[count].width == Width::WideRight)
            cells[count] = blankCell();
        next += count;
        m_column += count;
        if (m_column == Columns) {
            m_column = Columns - 1;
            m_wrapPending = true;
        }
    }
    return next;
}

void TerminalScreen::putWide(char lead, char trail) {
    wrapIfPending();
    // A pair does not fit in the last column: that cell keeps what it had and the pair starts the
    // next row.
    if (m_column == Columns - 1) {
        moveTo(m_row, 0);
        lineFeed();
    }
    splitWideAt(m_row, m_column);
    // Needed when an old wide character starts in the second column: writing columns 4 and 5 over
    // one at 5 and 6 must blank column 6.
    splitWideAt(m_row, m_column + 1);
    at(m_row, m_column) = Cell{lead, trail, Width::WideLeft, m_attributes};
    at(m_row, m_column + 1) = Cell{'\0', '\0', Width::WideRight, m_attributes};
    if (m_column + 2 == Columns) {
        m_column = Columns - 1;
        m_wrapPending = true;
    } else {
        m_column += 2;
    }
}

// Both ends are inclusive. A wide character that straddles an end is blanked whole: erasing from
// column 5 also clears column 4 when the character lies at 4 and 5.
void TerminalScreen::eraseCells(int row, int from, int to) {
    splitWideAt(row, from);
    splitWideAt(row, to);
    Cell* cells = rowCells(row);
    fillCells(cells + from, to + 1 - from, blankCell());
}

// An empty range does nothing, which eraseInDisplay() relies on: with the cursor in the last row
// it asks for rows 20 to 19.
void TerminalScreen::eraseRows(int from, int to) {
    for (int row = from; row <= to; ++row)
        eraseCells(row, 0, Columns - 1);
}

void TerminalScreen::eraseInDisplay(int mode) {
    if (mode == 0) {
        eraseCells(m_row, m_column, Columns - 1);
        eraseRows(m_row + 1, Rows - 1);
    } else if (mode == 1) {
        eraseRows(0, m_row - 1);
        eraseCells(m_row, 0, m_column);
    } else if (mode == 2) {
        eraseRows(0, Rows - 1);
    } else {
        return;
    }
    // The cursor stays put but is no longer parked, so the next character goes into the last
    // column instead of wrapping.
    m_wrapPending = false;
}

void TerminalScreen::eraseInLine(int mode) {
    if (mode == 0)
        eraseCells(m_row, m_column, Columns - 1);
    else if (mode == 1)
        eraseCells(m_row, 0, m_column);
    else if (mode == 2)
        eraseCells(m_row, 0, Columns - 1);
    else
        return;
    m_wrapPending = false;
}

// Targets outside the grid stop at its edge, so callers need not check: 9999 columns to the right
// ends at column 26.
void TerminalScreen::moveTo(int row, int column) {
    m_row = std::clamp(row, 0, Rows - 1);
    m_column = std::clamp(column, 0, Columns - 1);
    m_wrapPending = false;
}

void TerminalScreen::lineFeed() {
    m_wrapPending = false;
    if (m_row < Rows - 1) {
        ++m_row;
        return;
    }
    // The row leaving the top stays in the ring; the oldest kept one comes back as the new bottom.
    m_topRow = m_topRow + 1 < ringRows() ? m_topRow + 1 : 0;
    m_kept = std::min(m_kept + 1, m_history);
    ++m_scrolled;
    fillCells(rowCells(Rows - 1), Columns, blankCell()); // a whole row: no wide character to split
}

void TerminalScreen::reverseIndex() {
    m_wrapPending = false;
    if (m_row > 0) {
        --m_row;
        return;
    }
    // The newest kept row becomes the screen's top row and is erased.
    m_topRow = (m_topRow + ringRows() - 1) % ringRows();
    m_kept = std::max(0, m_kept - 1);
    m_scrolled = std::max<qint64>(0, m_scrolled - 1);
    eraseCells(0, 0, Columns - 1);
}

void TerminalScreen::tab() {
    // Column 5 goes to 8 and 8 to 16; from 24 the stop at 32 is cut to column 26.
    moveTo(m_row, (m_column / TabWidth + 1) * TabWidth);
}

void TerminalScreen::saveCursor() {
    m_saved = {m_row, m_column, m_attributes};
}

// Without an earlier save this goes to the top left corner with default attributes, the initial
// m_saved. A pending wrap is not brought back.
void TerminalScreen::restoreCursor() {
    moveTo(m_saved.row, m_saved.column);
    m_attributes = m_saved.attributes;
}
