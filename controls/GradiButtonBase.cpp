#include "controls/GradiButtonBase.h"

#include "controls/ksColor.h"
#include "controls/ksGradiPaint.h"
#include "controls/ksPaint.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QImage>

GradiButtonBase::GradiButtonBase(QWidget* parent)
    : QAbstractButton(parent) {
    // Every paint covers the whole button from its off-screen image.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GradiButtonBase::setCapX(int x) {
    m_capX = x;
    update();
}

void GradiButtonBase::setCapY(int y) {
    m_capY = y;
    update();
}

void GradiButtonBase::setIconX(int x) {
    m_iconX = x;
    update();
}

void GradiButtonBase::setIconY(int y) {
    m_iconY = y;
    update();
}

void GradiButtonBase::setColors(TksGradiColors* colors) {
    if (m_colors.reset(colors, this, [this] { update(); }))
        update();
}

void GradiButtonBase::setImages(ImageList* images) {
    m_images.reset(images, this, [this] { update(); });
    update();
}

void GradiButtonBase::setImageIndex(int index) {
    if (index == m_imageIndex)
        return;
    m_imageIndex = index;
    update();
}

void GradiButtonBase::setVerticalGradi(bool vertical) {
    if (vertical == m_verticalGradi)
        return;
    m_verticalGradi = vertical;
    update();
}

QColor GradiButtonBase::color() const {
    return ksColor::background(*this);
}

void GradiButtonBase::setColor(const QColor& color) {
    ksColor::setBackground(*this, color);
}

QImage GradiButtonBase::blankFace() const {
    QImage face = ksPaint::deviceImage(size(), devicePixelRatioF(), QImage::Format_RGB32);
    face.fill(color());
    return face;
}

GradientStepper GradiButtonBase::gradient(const TksGradiColors& colors) const {
    return GradientStepper(colors.clrBegin(), colors.clrEnd(), m_verticalGradi ? width() : height());
}

QRect GradiButtonBase::centredCaptionRect(bool shifted) const {
    return QRect(shifted ? 2 : 1, 1, width() - 1, height() - 1);
}

QPoint GradiButtonBase::captionOrigin(const QFontMetrics& metrics, const QString& text, bool shifted) const {
    if (m_capX < 0)
        return ksGradiPaint::centredOrigin(metrics, centredCaptionRect(shifted), text);
    return {m_capX + (shifted ? 1 : 0), m_capY};
}

void GradiButtonBase::drawFaceImage(QPainter& painter) const {
    ksGradiPaint::drawImage(painter, images(), m_imageIndex, {m_iconX, m_iconY});
}

void GradiButtonBase::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    m_mouseInside = true;
    repaint();
}

void GradiButtonBase::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    m_mouseInside = false;
    update();
}

void GradiButtonBase::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
}
