#include "views/HexViewLines.h"

#include <algorithm>

HexViewLines::HexViewLines(QByteArrayView bytes, quint32 address, qsizetype column, int lineEnds)
    : m_next(reinterpret_cast<const unsigned char*>(bytes.data()))
    , m_end(m_next + bytes.size())
    , m_address(address)
    , m_column(column)
    , m_lineEnds(lineEnds)
    , m_done(bytes.isEmpty()) {}

std::optional<HexViewLine> HexViewLines::next() {
    if (m_done)
        return std::nullopt;
    char* out = m_text.data();
    if (m_lineEnds > 0) {
        const std::array<char, HexText::AddressSize> address = HexText::address(m_address);
        out = std::copy(address.begin(), address.end(), out);
    }
    const qsizetype count = std::min<qsizetype>(HexText::LineBytes - m_column, m_end - m_next);
    out = HexText::putGroups(out, m_next, count);
    const HexViewLine line{m_lineEnds, QByteArrayView(m_text.data(), out - m_text.data())};
    m_next += count;
    if (m_column + count < HexText::LineBytes) {
        m_done = true;
    } else {
        m_address += HexText::LineBytes;
        m_column = 0;
        m_lineEnds = 1;
    }
    return line;
}
