#pragma once

#include "views/HexText.h"

#include <QByteArrayView>
#include <array>
#include <optional>

// One line of the HEX view's writing: `lineEnds` line ends, then `text`.
struct HexViewLine {
    int lineEnds = 0;
    QByteArrayView text;
};

// What the HEX view writes for received bytes, one line at a time, each made when it is asked for.
// The first line continues the cursor's row with its groups when it follows no line end, and else
// starts with its address, as every later line does; the last is the line the bytes leave
// unfinished, maybe just its address. Reads the bytes, which must outlive it.
class HexViewLines {
public:
    // The bytes from the first line to write on: that line is at `address`, has `column` bytes on
    // its row already and follows `lineEnds` line ends (a jump scroll's, or none).
    HexViewLines(QByteArrayView bytes, quint32 address, qsizetype column, int lineEnds);

    // The next line, none after the last. Its text lives here until the next call.
    [[nodiscard]] std::optional<HexViewLine> next();

private:
    const unsigned char* m_next;
    const unsigned char* m_end;
    quint32 m_address;  // of the next line
    qsizetype m_column; // of the next line's first byte
    int m_lineEnds;     // before the next line
    bool m_done;
    std::array<char, HexText::AddressSize + HexText::GroupsSize + 1> m_text;
};
