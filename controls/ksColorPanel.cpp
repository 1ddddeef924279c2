/*
 * Paints the base panel first and then up to four border lines over it, each in its side's own
 * colour and all with one shared pen width.
 */
#include "controls/ksColorPanel.h"

#include "controls/ksPaint.h"

#include <QPainter>

TksColorPanel::TksColorPanel(QWidget* parent)
    : BevelPanel(parent) {
    setBevelOuter(bvNone);
}

void TksColorPanel::setBorderThick(int thick) {
    m_borderThick = thick;
    update();
}

void TksColorPanel::setSideColor(Side side, const QColor& color) {
    m_sides[side] = color;
    update();
}

void TksColorPanel::paintPanel(QPainter& painter) {
    paintPlainPanel(painter);
    const int w = width();
    const int h = height();
    const QPoint ends[4][2] = {
        {{0, 0}, {0, h}},             // left
        {{0, 0}, {w, 0}},             // top
        {{w - 1, 0}, {w - 1, h - 1}}, // right
        {{0, h - 1}, {w, h - 1}},     // bottom
    };
    // Side's values index both ends and m_sides, so the enum and the rows above must keep one
    // order.
    for (int side = Left; side <= Bottom; ++side) {
        if (m_sides[side].isValid())
            ksPaint::wideLine(painter, ends[side][0], ends[side][1], m_sides[side], m_borderThick);
    }
}
