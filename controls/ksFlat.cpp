/*
 * Paints a strip in layers: the fill, a silver line for each side flag set in border(), then the
 * caption on top.
 */
#include "controls/ksFlat.h"

#include "controls/ksPaint.h"

#include <QPainter>

TksFlat::TksFlat(QWidget* parent)
    : TksCBox(parent) {
    // Qt does not erase the background for this attribute, so paintPanel must go on filling all of
    // rect().
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TksFlat::setFillColor(TFillColor fillColor) {
    m_fillColor = fillColor;
    update();
}

void TksFlat::paintPanel(QPainter& painter) {
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), color());
    const QColor silver(0xC0, 0xC0, 0xC0);
    if (border() & brLeft)
        ksPaint::line(painter, {0, 0}, {0, h}, silver);
    if (border() & brTop)
        ksPaint::line(painter, {0, 0}, {w, 0}, silver);
    if (border() & brRight)
        ksPaint::line(painter, {w - 1, 0}, {w - 1, h - 1}, silver);
    if (border() & brBottom)
        ksPaint::line(painter, {0, h - 1}, {w - 1, h - 1}, silver);
    paintCaption(painter);
}
