#include "controls/BevelPanel.h"

#include "controls/ksColor.h"
#include "controls/ksPaint.h"

#include <QEnterEvent>
#include <QImage>
#include <QPainter>

namespace {

// Rings of a bevel, outermost first, shrinking `rect` as they go.
void drawBevel(QPainter& painter, QRect& rect, BevelPanel::Bevel bevel, int width, const QPalette& palette) {
    if (bevel == BevelPanel::bvNone)
        return;
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const bool raised = bevel == BevelPanel::bvRaised;
    for (int i = 0; i < width; ++i) {
        ksPaint::ring(painter, rect, raised ? light : dark, raised ? dark : light);
        rect.adjust(1, 1, -1, -1);
    }
}

} // namespace

BevelPanel::BevelPanel(QWidget* parent)
    : QWidget(parent) {
    // The panel covers every pixel itself, so Qt need not clear behind it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setColor(palette().color(QPalette::Button));
    updateMargins();
}

void BevelPanel::setCaption(const QString& caption) {
    m_caption = caption;
    update();
}

void BevelPanel::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

void BevelPanel::setBorderWidth(int width) {
    m_borderWidth = width;
    updateMargins();
    update();
}

void BevelPanel::setBevelOuter(Bevel bevel) {
    m_bevelOuter = bevel;
    updateMargins();
    update();
}

void BevelPanel::setBevelInner(Bevel bevel) {
    m_bevelInner = bevel;
    updateMargins();
    update();
}

void BevelPanel::setBevelWidth(int width) {
    m_bevelWidth = width;
    updateMargins();
    update();
}

QColor BevelPanel::color() const {
    return ksColor::background(*this);
}

void BevelPanel::setColor(const QColor& color) {
    ksColor::setBackground(*this, color);
}

void BevelPanel::paintPanel(QPainter& painter) {
    paintPlainPanel(painter);
}

void BevelPanel::paintPlainPanel(QPainter& painter) {
    const QColor fill = color();
    QRect r = rect();
    drawBevel(painter, r, m_bevelOuter, m_bevelWidth, palette());
    for (int i = 0; i < m_borderWidth; ++i) {
        ksPaint::ring(painter, r, fill, fill);
        r.adjust(1, 1, -1, -1);
    }
    drawBevel(painter, r, m_bevelInner, m_bevelWidth, palette());
    painter.fillRect(r, fill);

    // The caption's line box is as high as a "W" and centred in what is left.
    const int lineHeight = painter.fontMetrics().height();
    const int top = (r.top() + r.top() + r.height() - lineHeight) / 2;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(r.left(), top, r.width(), lineHeight),
                     int(m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextExpandTabs,
                     m_caption);
}

void BevelPanel::paintEvent(QPaintEvent*) {
    if (size().isEmpty())
        return;
    QImage image = ksPaint::deviceImage(size(), devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(font());
        paintPanel(painter);
    }
    QPainter(this).drawImage(0, 0, image);
}

void BevelPanel::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    Q_EMIT OnMouseEnter(this);
}

void BevelPanel::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    Q_EMIT OnMouseLeave(this);
}

void BevelPanel::updateMargins() {
    const int bevels =
        (m_bevelOuter != bvNone ? m_bevelWidth : 0) + (m_bevelInner != bvNone ? m_bevelWidth : 0);
    const int margin = m_borderWidth + bevels;
    setContentsMargins(margin, margin, margin, margin);
}
