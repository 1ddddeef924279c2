#pragma once

#include "views/HexText.h"
#include "views/HexViewLines.h"

#include <QByteArray>
#include <QByteArrayView>
#include <array>

// Whole lines of received bytes for the stored dump, the first at `address`.
struct HexDumpLines {
    quint32 address = 0;
    QByteArrayView bytes; // a multiple of 16
};

// Received bytes in lines of 16, for the HEX view and its stored dump. The line a block leaves
// unfinished is kept and continued by the next block: HexAddress is its address and HexLineCount
// its bytes so far. Those bytes are kept as they are, not as the texts HexLine and HexPart, which
// are made only when the line is shown or saved.
class HexLineAssembler {
public:
    // What a block adds, valid until the next add. Its parts read the block and this assembler.
    struct Added {
        HexViewLines view;
        HexDumpLines finished; // the kept line, when the block finished it
        HexDumpLines whole;    // the block's own whole lines after that
    };

    // Lines that would scroll out of a view of `viewRows` rows before the block ends are kept in
    // the dump but not drawn: the view jumps past them with as many line ends. A view without a
    // row is written every line.
    [[nodiscard]] Added add(QByteArrayView block, int viewRows);
    // Back to an empty line at address 0.
    void clear();

    // The address wraps past 4 GiB rather than overflowing.
    [[nodiscard]] quint32 HexAddress() const { return m_address; }
    [[nodiscard]] qsizetype HexLineCount() const { return m_count; }
    [[nodiscard]] QByteArrayView unfinishedBytes() const {
        return {reinterpret_cast<const char*>(m_line.data()), m_count};
    }
    // The kept line's address and its bytes as text: "00000000:" after a clear.
    [[nodiscard]] QByteArray HexLine() const;
    // The kept line as the dump would hold it: with no bytes, the address, three blanks and CR LF.
    [[nodiscard]] QByteArray unfinishedDumpLine() const;

private:
    quint32 m_address = 0;
    qsizetype m_count = 0;
    std::array<unsigned char, HexText::LineBytes> m_line{};
    std::array<unsigned char, HexText::LineBytes> m_finished{}; // the last line a block finished
};
