#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class StringGrid;

// Copying from the grid snapshot: the selected cells as shown, or as the bytes they stand for.
namespace SnapGridCopy {

// The byte a cell shows: "(0d)" a code, "3A" a check byte in hex, one character itself; none for
// an empty cell or any other text.
[[nodiscard]] std::optional<unsigned char> cellByte(const QString& text);

// Rows of cells as text: cells apart by a tab, rows by a line end.
[[nodiscard]] QString text(const QList<QStringList>& rows);
// The bytes of the cells as upper-case hex pairs, "01 03 00 6B"; cells with no byte left out.
[[nodiscard]] QString bytes(const QList<QStringList>& rows);

// The selected cells of the grid that are not headings, row by row, each row from its first to
// its last selected cell.
[[nodiscard]] QList<QStringList> selectedRows(const StringGrid& grid);

} // namespace SnapGridCopy
