#pragma once

#include "controls/CrtHistory.h"
#include "controls/TextFind.h"

#include <vector>

class HexDumpStream;
class HexLineAssembler;

// The HEX view's rows to scroll back to and find in: the stored dump's lines, then the unfinished
// line, drawn as the view draws them, their byte groups as digits. Row n is dump line n.
class HexDumpHistory : public CrtHistory {
public:
    HexDumpHistory(const HexDumpStream& dump, const HexLineAssembler& lines, QRgb text, QRgb back);

    [[nodiscard]] qint64 oldestRow() const override;
    [[nodiscard]] qint64 endRow() const override;
    void row(qint64 row, CrtRow& out) const override;

    // Looks through the received bytes themselves: text as its code page 949 bytes, hex bytes, or
    // an expression over the bytes read one character each.
    [[nodiscard]] std::vector<CellSpan> find(const FindQuery& query) const;

private:
    void put(CrtRow& out, char ch, bool digit) const;

    const HexDumpStream& m_dump;
    const HexLineAssembler& m_lines;
    QRgb m_text;
    QRgb m_back;
};
