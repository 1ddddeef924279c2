#include "monitor/SnapGridCopy.h"

#include "controls/StringGrid.h"

#include <QItemSelectionModel>
#include <map>

namespace SnapGridCopy {

std::optional<unsigned char> cellByte(const QString& text) {
    bool ok = false;
    if (text.size() == 4 && text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')'))) {
        const uint byte = text.mid(1, 2).toUInt(&ok, 16);
        return ok ? std::optional<unsigned char>(static_cast<unsigned char>(byte)) : std::nullopt;
    }
    if (text.size() == 2) {
        const uint byte = text.toUInt(&ok, 16);
        return ok ? std::optional<unsigned char>(static_cast<unsigned char>(byte)) : std::nullopt;
    }
    if (text.size() == 1 && text.at(0).unicode() < 0x100)
        return static_cast<unsigned char>(text.at(0).unicode());
    return std::nullopt;
}

QString text(const QList<QStringList>& rows) {
    QStringList lines;
    for (const QStringList& row : rows)
        lines += row.join(QLatin1Char('\t'));
    return lines.join(QLatin1Char('\n'));
}

QString bytes(const QList<QStringList>& rows) {
    QStringList pairs;
    for (const QStringList& row : rows) {
        for (const QString& cell : row) {
            if (const std::optional<unsigned char> byte = cellByte(cell))
                pairs += QStringLiteral("%1").arg(*byte, 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    return pairs.join(QLatin1Char(' '));
}

QList<QStringList> selectedRows(const StringGrid& grid) {
    std::map<int, std::map<int, QString>> cells;
    for (const QModelIndex& index : grid.selectionModel()->selectedIndexes()) {
        if (!grid.isFixed(index.column(), index.row()))
            cells[index.row()][index.column()] = grid.Cells(index.column(), index.row());
    }
    QList<QStringList> rows;
    for (const auto& [row, columns] : cells) {
        QStringList texts;
        for (int column = columns.begin()->first; column <= columns.rbegin()->first; ++column) {
            const auto found = columns.find(column);
            texts += found != columns.end() ? found->second : QString();
        }
        rows += texts;
    }
    return rows;
}

} // namespace SnapGridCopy
