#include "controls/CellText.h"

#include <QChar>
#include <QStringList>
#include <algorithm>
#include <limits>

using Part = CrtTextModel::Part;

namespace CellText {
namespace {

[[nodiscard]] Part partAt(const CrtRow& row, int column) {
    return column >= 0 && column < int(row.cells.size()) ? row.cells[std::size_t(column)].part : Part::Empty;
}

[[nodiscard]] bool isWordCell(const CrtRow& row, int column) {
    if (column < 0 || column >= int(row.cells.size()))
        return false;
    const CrtTextModel::Cell& cell = row.cells[std::size_t(column)];
    if (cell.part == Part::LeftHalf || cell.part == Part::RightHalf)
        return true;
    return cell.part == Part::Whole && (QChar(cell.ch).isLetterOrNumber() || cell.ch == u'_');
}

} // namespace

CellSpan between(const CrtHistory& rows, CellPos a, CellPos b) {
    CellPos from = std::min(a, b);
    CellPos to = std::max(a, b);
    CrtRow row;
    rows.row(from.row, row);
    if (partAt(row, from.column) == Part::RightHalf)
        --from.column;
    rows.row(to.row, row);
    to.column += partAt(row, to.column) == Part::LeftHalf ? 2 : 1;
    return {from, to};
}

CellSpan wordAt(const CrtHistory& rows, CellPos cell) {
    CrtRow row;
    rows.row(cell.row, row);
    if (!isWordCell(row, cell.column))
        return between(rows, cell, cell);
    int first = cell.column;
    while (isWordCell(row, first - 1))
        --first;
    int last = cell.column;
    while (isWordCell(row, last + 1))
        ++last;
    return {{cell.row, first}, {cell.row, last + 1}};
}

CellSpan all(const CrtHistory& rows) {
    return {{rows.oldestRow(), 0},
            {std::max(rows.oldestRow(), rows.endRow() - 1), std::numeric_limits<int>::max()}};
}

QString text(const CrtHistory& rows, const CellSpan& span) {
    QString out;
    CrtRow row;
    for (qint64 r = span.from.row; r <= span.to.row && !span.isEmpty(); ++r) {
        rows.row(r, row);
        const int first = r == span.from.row ? span.from.column : 0;
        const int end = std::min<int>(r == span.to.row ? span.to.column : std::numeric_limits<int>::max(),
                                      int(row.cells.size()));
        for (int c = std::max(first, 0); c < end; ++c) {
            const CrtTextModel::Cell& cell = row.cells[std::size_t(c)];
            if (cell.part == Part::Empty)
                out += QLatin1Char(' ');
            else if (cell.part != Part::RightHalf)
                out += QChar(cell.ch);
        }
        const bool lastRow = r == span.to.row;
        const bool toRowEnd = !lastRow || span.to.column >= int(row.cells.size());
        if (toRowEnd && !row.continues) {
            while (out.endsWith(QLatin1Char(' ')))
                out.chop(1);
            if (!lastRow)
                out += QLatin1Char('\n');
        }
    }
    // Empty rows at the end are no text.
    while (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

QString digitPairs(const CrtHistory& rows, const CellSpan& span) {
    QStringList pairs;
    CrtRow row;
    for (qint64 r = span.from.row; r <= span.to.row && !span.isEmpty(); ++r) {
        rows.row(r, row);
        // Pairs are counted from the start of each run of digits, wherever the span begins.
        for (int c = 0; c + 1 < int(row.cells.size());) {
            const CrtTextModel::Cell& high = row.cells[std::size_t(c)];
            const CrtTextModel::Cell& low = row.cells[std::size_t(c) + 1];
            if (!high.digit || !low.digit || hexDigit(high.ch) < 0 || hexDigit(low.ch) < 0) {
                ++c;
                continue;
            }
            if (span.contains({r, c}) || span.contains({r, c + 1}))
                pairs += QStringLiteral("%1")
                             .arg(hexDigit(high.ch) * 16 + hexDigit(low.ch), 2, 16, QLatin1Char('0'))
                             .toUpper();
            c += 2;
        }
    }
    return pairs.join(QLatin1Char(' '));
}

} // namespace CellText
