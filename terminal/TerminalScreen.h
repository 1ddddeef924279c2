#pragma once

#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstddef>
#include <vector>

// The emulation behind the terminal view: received (and locally echoed) code page 949 bytes turned into
// a fixed grid of cells, a cursor and colours. A small VT100/ANSI subset is understood; every other
// sequence is consumed without effect. Any byte string is safe to feed: the parser keeps no more than
// a few integers of state, so broken or hostile input cannot crash it, stall it or make it grow.
class TerminalScreen {
public:
    static constexpr int Columns = 27;
    static constexpr int Rows = 20;

    // The eight ANSI colours; Default is the view's own text or background colour.
    enum class Colour : quint8 { Black, Red, Green, Yellow, Blue, Magenta, Cyan, White, Default };

    struct Attributes {
        Colour foreground = Colour::Default;
        Colour background = Colour::Default;
        bool bold = false;
        bool inverse = false;

        friend bool operator==(const Attributes&, const Attributes&) = default;
    };

    // A double-byte character spans two cells: its left half holds the bytes, the right half none.
    enum class Width : quint8 { Single, WideLeft, WideRight };

    // Eight bytes, so that a cell moves in one step.
    struct alignas(8) Cell {
        char lead = ' ';   // the character, or the lead byte of a double-byte one
        char trail = '\0'; // the trail byte of a double-byte character
        Width width = Width::Single;
        Attributes attributes;
    };

    // Keeps `scrollback` rows that scroll off the top, in the same ring as the screen's rows.
    explicit TerminalScreen(int scrollback = 0);

    void feed(QByteArrayView bytes);
    // Blank screen, cursor home, default colours, any half-received sequence dropped, and nothing
    // kept to scroll back to.
    void eraseAll();

    // Rows are also numbered from the screen's top row at the last erase: row n was the top row
    // after n scrolls. Rows scrolledRows() - keptRows() up to scrolledRows() + Rows - 1 are kept.
    [[nodiscard]] int scrollback() const { return m_history; }
    [[nodiscard]] int keptRows() const { return m_kept; }
    [[nodiscard]] qint64 scrolledRows() const { return m_scrolled; }
    // A kept row's Columns cells by that number; null for a row not kept.
    [[nodiscard]] const Cell* keptRow(qint64 row) const;

    [[nodiscard]] const Cell& cell(int row, int column) const;
    // The character that starts in this cell, decoded; 0 for the right half of a wide one.
    [[nodiscard]] char16_t characterAt(int row, int column) const;
    [[nodiscard]] static char16_t characterOf(const Cell& cell);
    // A whole row as text, blanks included (a wide character counts once).
    [[nodiscard]] QString rowText(int row) const;

    [[nodiscard]] int cursorRow() const { return m_row; }
    [[nodiscard]] int cursorColumn() const { return m_column; }
    // The attributes that the next character gets.
    [[nodiscard]] Attributes attributes() const { return m_attributes; }
    // Bells received so far; a view rings when it grows.
    [[nodiscard]] quint64 bellCount() const { return m_bells; }

private:
    enum class State : quint8 { Ground, Escape, EscapeIntermediate, Csi, String };
    static constexpr int MaxParameters = 16;
    static constexpr int MaxParameterValue = 9999;

    struct SavedCursor {
        int row = 0;
        int column = 0;
        Attributes attributes;
    };

    void feedByte(unsigned char byte);
    void ground(unsigned char byte);
    void escape(unsigned char byte);
    void escapeIntermediate(unsigned char byte);
    void csi(unsigned char byte);
    void execute(unsigned char byte);
    void dispatchCsi(char final);
    void selectGraphicRendition();
    void flushLead();

    void putSingle(char byte);
    const unsigned char* putPrintableRun(const unsigned char* next, const unsigned char* end);
    void putWide(char lead, char trail);
    // Called for every piece of text, so kept where the compiler can fold them in.
    void wrapIfPending() {
        if (m_wrapPending) {
            moveTo(m_row, 0);
            lineFeed();
        }
    }
    // Overwriting either half of a double-byte character blanks the other half.
    void splitWideAt(int row, int column) {
        const Width width = at(row, column).width;
        if (width == Width::WideRight)
            at(row, column - 1) = blankCell();
        else if (width == Width::WideLeft)
            at(row, column + 1) = blankCell();
    }
    void eraseCells(int row, int from, int to);
    void eraseRows(int from, int to);
    void eraseInDisplay(int mode);
    void eraseInLine(int mode);

    void moveTo(int row, int column);
    void lineFeed();
    void reverseIndex();
    void tab();
    void saveCursor();
    void restoreCursor();

    [[nodiscard]] int ringRows() const { return Rows + m_history; }
    [[nodiscard]] std::size_t indexOf(int row, int column) const {
        Q_ASSERT(row >= -m_kept && row < Rows && column >= 0 && column < Columns);
        int slot = m_topRow + row;
        if (slot >= ringRows())
            slot -= ringRows();
        else if (slot < 0)
            slot += ringRows();
        return static_cast<std::size_t>(slot * Columns + column);
    }
    [[nodiscard]] Cell& at(int row, int column) { return m_cells[indexOf(row, column)]; }
    [[nodiscard]] Cell* rowCells(int row) { return &at(row, 0); }
    // Erased cells take the present background, so a coloured screen can be cleared in colour.
    [[nodiscard]] Cell blankCell() const {
        Cell blank;
        blank.attributes.background = m_attributes.background;
        return blank;
    }
    [[nodiscard]] int parameter(int index, int fallback) const;

    int m_history = 0;
    std::vector<Cell> m_cells; // the screen's rows and, above them, the rows kept
    int m_topRow = 0;          // scrolling moves this index instead of the cells
    int m_kept = 0;
    qint64 m_scrolled = 0;
    int m_row = 0;
    int m_column = 0;
    // Writing into the last column parks the cursor there; the next character wraps first.
    bool m_wrapPending = false;
    Attributes m_attributes;
    SavedCursor m_saved;
    quint64 m_bells = 0;

    State m_state = State::Ground;
    unsigned char m_lead = 0; // a lead byte waiting for its trail byte, 0 if none
    std::array<int, MaxParameters> m_parameters{};
    int m_parameterIndex = 0;
    bool m_csiIgnored = false; // private marker or intermediate: consumed without effect
};
