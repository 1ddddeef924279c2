/*
 * Paints the black face first and the two frame rings over it, taking each shade from the palette
 * or, without one, from a fixed grey or white.
 */
#include "controls/ksBlackPnl.h"

#include "controls/ksPaint.h"

#include <QPainter>

TksBlackPanel::TksBlackPanel(QWidget* parent)
    : TksBox(parent) {}

void TksBlackPanel::paintPanel(QPainter& painter) {
    const TksPalette* shades = colorPalette();
    const QColor outerTopLeft = shades ? shades->dDarkColor() : QColor(0xC0, 0xC0, 0xC0);
    const QColor outerBottomRight = shades ? shades->bBrightColor() : QColor(0xFF, 0xFF, 0xFF);
    const QColor innerTopLeft = shades ? shades->eDarkestColor() : QColor(0x80, 0x80, 0x80);
    const QColor innerBottomRight = shades ? shades->cFaceColor() : QColor(0xC0, 0xC0, 0xC0);

    // Stops one pixel short at the right and bottom, where the outer ring is drawn.
    painter.fillRect(QRect(0, 0, width() - 1, height() - 1), Qt::black);
    ksPaint::ring(painter, rect(), outerTopLeft, outerBottomRight);
    // Each side moves in by one pixel, so a 100 x 30 panel gets its inner ring at (1, 1) sized 98
    // x 28.
    ksPaint::ring(painter, rect().adjusted(1, 1, -1, -1), innerTopLeft, innerBottomRight);
}
