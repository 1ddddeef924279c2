#include "monitor/HexDumpHistory.h"

#include "views/HexDumpStream.h"
#include "views/HexLineAssembler.h"
#include "views/HexText.h"

#include <QRegularExpression>
#include <QString>

namespace {

// Where byte `index` of a line has its digits in the view: after the address and a blank.
constexpr int digitsColumn(qsizetype index) {
    return int(HexText::AddressSize + 3 * index + 1);
}

} // namespace

HexDumpHistory::HexDumpHistory(const HexDumpStream& dump, const HexLineAssembler& lines, QRgb text, QRgb back)
    : m_dump(dump)
    , m_lines(lines)
    , m_text(text)
    , m_back(back) {}

qint64 HexDumpHistory::oldestRow() const {
    return m_dump.firstLine();
}

qint64 HexDumpHistory::endRow() const {
    return m_dump.endLine() + 1;
}

void HexDumpHistory::put(CrtRow& out, char ch, bool digit) const {
    out.cells.push_back(
        {m_text, m_back, char16_t(static_cast<unsigned char>(ch)), CrtTextModel::Part::Whole, digit});
}

void HexDumpHistory::row(qint64 row, CrtRow& out) const {
    out.cells.clear();
    out.continues = false;
    const bool unfinished = row == m_dump.endLine();
    if (!unfinished && (row < m_dump.firstLine() || row > m_dump.endLine()))
        return;
    const quint32 address = unfinished ? m_lines.HexAddress() : m_dump.lineAddress(row);
    const auto* bytes = unfinished ? reinterpret_cast<const unsigned char*>(m_lines.unfinishedBytes().data())
                                   : m_dump.line(row);
    const qsizetype count = unfinished ? m_lines.unfinishedBytes().size() : HexText::LineBytes;
    for (const char ch : HexText::address(address))
        put(out, ch, false);
    for (qsizetype i = 0; i < count; ++i) {
        char digits[2];
        HexText::putDigits(digits, bytes[i]);
        put(out, ' ', false);
        put(out, digits[0], true);
        put(out, digits[1], true);
    }
}

std::vector<CellSpan> HexDumpHistory::find(const FindQuery& query) const {
    const QByteArray bytes = m_dump.keptBytes() + m_lines.unfinishedBytes().toByteArray();
    const qint64 first = m_dump.firstLine();
    const auto spanOf = [first](qsizetype from, qsizetype to) {
        constexpr qsizetype line = HexText::LineBytes;
        return CellSpan{{first + from / line, digitsColumn(from % line)},
                        {first + (to - 1) / line, digitsColumn((to - 1) % line) + 2}};
    };
    std::vector<CellSpan> found;
    if (query.kind == FindQuery::Kind::Expression) {
        for (auto matches = query.expression.globalMatch(QString::fromLatin1(bytes)); matches.hasNext();) {
            const QRegularExpressionMatch match = matches.next();
            if (match.capturedLength() > 0)
                found.push_back(spanOf(match.capturedStart(), match.capturedEnd()));
        }
        return found;
    }
    const QByteArrayView view(bytes);
    for (qsizetype at = view.indexOf(query.bytes); at >= 0;
         at = view.indexOf(query.bytes, at + query.bytes.size()))
        found.push_back(spanOf(at, at + query.bytes.size()));
    return found;
}
