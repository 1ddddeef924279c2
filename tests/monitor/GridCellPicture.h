#pragma once

#include "controls/StringGrid.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QToolTip>

// A cell of a grid as the grid shows it, and the same cell drawn by hand: its text from the
// cell's left edge in the grid's font, on the grid's colour, nothing cut and no "…".
namespace GridCellPicture {

inline QRect cellRect(const StringGrid& grid, int col, int row) {
    return grid.visualRect(grid.model()->index(row, col));
}

inline QImage shown(StringGrid& grid, int col, int row) {
    return grid.viewport()->grab(cellRect(grid, col, row)).toImage().convertToFormat(QImage::Format_RGB32);
}

inline QImage expected(const StringGrid& grid, int col, int row, const QString& text) {
    const QRect rect = cellRect(grid, col, row);
    QImage image(rect.size(), QImage::Format_RGB32);
    image.fill(grid.Color());
    QPainter painter(&image);
    painter.setFont(grid.font());
    painter.setPen(grid.palette().color(QPalette::Text));
    painter.drawText(QRect(QPoint(0, 0), rect.size()), Qt::AlignLeft | Qt::AlignVCenter, text);
    return image;
}

// The tip the grid shows when the pointer rests on the cell, as the user's hover asks for it.
inline QString toolTip(StringGrid& grid, int col, int row) {
    QToolTip::hideText();
    const QPoint at = cellRect(grid, col, row).center();
    QHelpEvent hover(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(grid.viewport(), &hover);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace GridCellPicture
