#include "controls/ksPal.h"

#include "controls/ksBox.h"

#include <algorithm>

TksPalette::TksPalette(QObject* parent)
    : QObject(parent) {
    m_colors.fill(QColor(Qt::black));
}

void TksPalette::setColor(Shade shade, const QColor& color) {
    m_colors[shade] = color;
    if (!m_designMode)
        return;
    if (shade == Brightest || shade == Darkest) {
        const auto middle = middleShades(m_colors[Brightest], m_colors[Darkest]);
        std::copy(middle.begin(), middle.end(), m_colors.begin() + Bright);
    }
    if (parent()) {
        for (TksBox* box : parent()->findChildren<TksBox*>())
            box->repaint();
    }
}

std::array<QColor, 3> TksPalette::middleShades(const QColor& brightest, const QColor& darkest) {
    const int a[3] = {brightest.red(), brightest.green(), brightest.blue()};
    const int e[3] = {darkest.red(), darkest.green(), darkest.blue()};
    std::array<QColor, 3> shades;
    for (int n = 1; n <= 3; ++n) {
        int c[3];
        for (int i = 0; i < 3; ++i)
            c[i] = a[i] - n * ((a[i] - e[i]) / 5);
        shades[n - 1] = QColor(c[0], c[1], c[2]);
    }
    return shades;
}
