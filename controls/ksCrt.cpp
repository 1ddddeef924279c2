#include "controls/ksCrt.h"

#include "controls/CrtPainter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

TksCrt::TksCrt(QWidget* parent)
    : TksCrt(CrtTextModel::Overflow::DrawBelow, parent) {}

TksCrt::TksCrt(CrtTextModel::Overflow overflow, QWidget* parent)
    : QWidget(parent)
    , m_model(overflow) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    m_model.setTextColor(m_colorText.rgb());
    m_model.setBackColor(m_colorBack.rgb());
    measureFont();
    applyFontRule();
    // Qt holds back the resize event of a hidden widget until it shows; the rule applies now.
    resize(100, 100);
    resizeBuffer();
    applySizeRule();
}

void TksCrt::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    Clear();
}

void TksCrt::setColorBack(const QColor& color) {
    m_colorBack = color;
    m_model.setBackColor(color.rgb());
}

void TksCrt::setColorText(const QColor& color) {
    m_colorText = color;
    m_model.setTextColor(color.rgb());
}

void TksCrt::MoveToRow(int value) {
    m_model.moveToRow(value);
    scheduleRepaint();
}

void TksCrt::WriteLn(QByteArrayView text) {
    Write(text);
    m_model.newLine();
    scheduleRepaint();
}

void TksCrt::NewLines(int count) {
    m_model.newLines(count);
    scheduleRepaint();
}

void TksCrt::Clear() {
    m_model.clear();
    scheduleRepaint();
}

void TksCrt::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // The text and the cursor stay; the cells are laid out in the new font's metrics.
        measureFont();
        m_model.setPicture(width(), height(), CharWidth, m_lineHeight);
        applyFontRule();
        scheduleRepaint();
    }
    QWidget::changeEvent(event);
}

void TksCrt::moveEvent(QMoveEvent* event) {
    applySizeRule();
    QWidget::moveEvent(event);
}

void TksCrt::resizeEvent(QResizeEvent* event) {
    resizeBuffer();
    applySizeRule();
    QWidget::resizeEvent(event);
    Q_EMIT OnResize();
}

void TksCrt::paintEvent(QPaintEvent*) {
    m_repaintPending = false;
    // Moved to a screen of another density: drawn anew for its device pixels.
    if (Buffer.devicePixelRatio() != devicePixelRatioF()) {
        measureFont();
        resizeBuffer();
    }
    renderBuffer();
    QPainter(this).drawImage(0, 0, Buffer);
}

void TksCrt::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
}

void TksCrt::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        Q_EMIT OnClick();
}

void TksCrt::measureFont() {
    const QFontMetrics metrics = fontMetrics();
    CharWidth = std::max(1, metrics.averageCharWidth());
    m_lineHeight = std::max(1, metrics.height() + metrics.leading() + 2);
    m_pictures.reset(font(), logicalDpiY(), CharWidth, metrics.height(), metrics.ascent(),
                     devicePixelRatioF());
}

// The two rules differ by design: after a font change the console keeps a wider margin until its
// size or position next changes.
void TksCrt::applyFontRule() {
    m_model.setGrid((width() - 9) / CharWidth, (height() - 8) / m_lineHeight);
}

void TksCrt::applySizeRule() {
    m_model.setGrid((width() - 3) / CharWidth, (height() - 4) / m_lineHeight);
}

// The text grid is in the control's own pixels; the picture has the screen's device pixels, so a
// dense screen shows glyphs drawn for it, not scaled ones.
void TksCrt::resizeBuffer() {
    const qreal scale = devicePixelRatioF();
    Buffer = QImage((QSizeF(size()) * scale).toSize(), QImage::Format_RGB32);
    Buffer.setDevicePixelRatio(scale);
    m_model.setPicture(width(), height(), CharWidth, m_lineHeight);
}

// Only the rows written since the last paint are painted again, unless the picture moved.
void TksCrt::renderBuffer() {
    if (Buffer.isNull())
        return;
    CrtPainter painter(Buffer, m_model, m_pictures, m_color.rgb());
    for (int row = m_model.firstRow(); row <= m_model.lastRow(); ++row) {
        if (m_model.isRowDirty(row))
            painter.paintRow(row);
    }
    m_model.markClean();
}

void TksCrt::requestRepaint() {
    m_repaintPending = true;
    m_throttle.request();
}
