/*
 * Fills a fixed-size widget with one of two colours chosen by the lit flag; changing the flag or a
 * colour schedules a repaint.
 */
#include "controls/StatusLight.h"

#include <QPainter>

StatusLight::StatusLight(QWidget* parent)
    : QWidget(parent) {
    setFixedSize(LightWidth, LightHeight);
}

void StatusLight::setLit(bool lit) {
    // Setting the same state repeatedly causes no repaints.
    if (lit == m_lit)
        return;
    m_lit = lit;
    update();
}

void StatusLight::setLitColor(const QColor& color) {
    m_litColor = color;
    update();
}

void StatusLight::setUnlitColor(const QColor& color) {
    m_unlitColor = color;
    update();
}

void StatusLight::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_lit ? m_litColor : m_unlitColor);
}
