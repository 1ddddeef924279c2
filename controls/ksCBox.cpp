/*
 * Draws the caption straight over whatever lies behind the widget, with CapX selecting between
 * aligned and fixed placement.
 */
#include "controls/ksCBox.h"

#include <QPainter>

TksCBox::TksCBox(QWidget* parent)
    : TksBox(parent) {
    // Only the caption is drawn: what lies behind must show through.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TksCBox::setCapX(int x) {
    m_capX = x;
    update();
}

void TksCBox::setCapY(int y) {
    m_capY = y;
    update();
}

void TksCBox::paintPanel(QPainter& painter) {
    paintCaption(painter);
}

void TksCBox::paintCaption(QPainter& painter) {
    painter.setPen(palette().color(QPalette::WindowText));
    if (m_capX < 0) {
        // Only the horizontal part of the alignment is used; the vertical part is masked off so
        // that it cannot conflict with AlignVCenter.
        painter.drawText(rect(),
                         int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine,
                         caption());
        return;
    }
    // drawText() takes a baseline at this point, so the ascent turns the caption's top into one:
    // CapY 4 with ascent 12 gives y 17.
    painter.drawText(QPoint(m_capX + 1, m_capY + 1 + painter.fontMetrics().ascent()), caption());
}
