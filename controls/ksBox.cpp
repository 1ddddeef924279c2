#include "controls/ksBox.h"

TksBox::TksBox(QWidget* parent)
    : BevelPanel(parent) {
    resize(100, 30);
}

void TksBox::setBorder(TBorders border) {
    m_border = border;
    update();
}

void TksBox::setBorderThick(int thick) {
    if (thick < 1 || thick > 6)
        return;
    m_borderThick = thick;
    update();
}

void TksBox::setColorPalette(TksPalette* palette) {
    // A destroyed palette is noticed while its owner may be tearing down: request the repaint.
    if (m_colorPalette.reset(palette, this, [this] { update(); }))
        repaint();
}
