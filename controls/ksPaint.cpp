#include "controls/ksPaint.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

int sign(int value) {
    return (value > 0) - (value < 0);
}

// The top-left quarter of an e x e ellipse, relative to the corner. Each column and each row of
// the quarter gets the pixel nearest the circle through the pixel centres, so the arc is closed
// and thin; a 2-pixel ellipse has no arc pixels at all and merely cuts the corner pixel.
QList<QPoint> cornerArc(int ellipse) {
    QList<QPoint> arc;
    const double centre = (ellipse - 1) / 2.0;
    for (int x = 0; x <= centre; ++x) {
        const double dx = centre - x;
        const int y = int(std::floor(centre - std::sqrt(centre * centre - dx * dx) + 0.5));
        arc << QPoint(x, y) << QPoint(y, x);
    }
    return arc;
}

} // namespace

namespace ksPaint {

void line(QPainter& painter, QPoint from, QPoint to, const QColor& color) {
    const QPoint delta = to - from;
    if (delta.isNull())
        return;
    Q_ASSERT(delta.x() == 0 || delta.y() == 0 || std::abs(delta.x()) == std::abs(delta.y()));
    const QPoint step(sign(delta.x()), sign(delta.y()));
    if (step.x() == 0 || step.y() == 0) {
        const QPoint last = to - step;
        painter.fillRect(QRect(QPoint(std::min(from.x(), last.x()), std::min(from.y(), last.y())),
                               QPoint(std::max(from.x(), last.x()), std::max(from.y(), last.y()))),
                         color);
        return;
    }
    for (QPoint pixel = from; pixel != to; pixel += step)
        painter.fillRect(QRect(pixel, QSize(1, 1)), color);
}

void wideLine(QPainter& painter, QPoint from, QPoint to, const QColor& color, int width) {
    if (width <= 1) {
        line(painter, from, to, color);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
    painter.restore();
}

void ring(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight) {
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.right();
    const int bottom = rect.bottom();
    line(painter, {left, bottom}, {left, top}, topLeft);
    line(painter, {left, top}, {right, top}, topLeft);
    line(painter, {right, top}, {right, bottom}, bottomRight);
    line(painter, {right, bottom}, {left - 1, bottom}, bottomRight);
}

void roundRect(QPainter& painter, const QRect& rect, int ellipse, const QColor& pen, const QColor& fill) {
    if (rect.isEmpty())
        return;
    const int e = std::clamp(ellipse, 0, std::min(rect.width(), rect.height()));
    const int inset = e / 2;
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.right();
    const int bottom = rect.bottom();

    // Outline pixels, and per row the leftmost one, which bounds the fill.
    QList<QPoint> outline;
    for (int x = left + inset; x <= right - inset; ++x)
        outline << QPoint(x, top) << QPoint(x, bottom);
    for (int y = top + inset; y <= bottom - inset; ++y)
        outline << QPoint(left, y) << QPoint(right, y);
    for (const QPoint& p : cornerArc(e)) {
        outline << QPoint(left + p.x(), top + p.y()) << QPoint(right - p.x(), top + p.y())
                << QPoint(left + p.x(), bottom - p.y()) << QPoint(right - p.x(), bottom - p.y());
    }

    if (fill.isValid()) {
        QList<int> rowLeft(rect.height(), right);
        for (const QPoint& p : std::as_const(outline))
            rowLeft[p.y() - top] = std::min(rowLeft[p.y() - top], p.x());
        for (int y = top + 1; y < bottom; ++y) {
            const int from = rowLeft[y - top] + 1;
            const int to = right - (rowLeft[y - top] - left) - 1; // the outline is symmetric
            if (from <= to)
                painter.fillRect(QRect(QPoint(from, y), QPoint(to, y)), fill);
        }
    }
    for (const QPoint& p : std::as_const(outline))
        painter.fillRect(QRect(p, QSize(1, 1)), pen);
}

QImage deviceImage(QSize size, qreal scale, int format) {
    QImage image((QSizeF(size) * scale).toSize(), QImage::Format(format));
    image.setDevicePixelRatio(scale);
    return image;
}

void grayscale(QImage& image, int divisor) {
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = row[x];
            const int grey = (32 * qRed(c) + 64 * qGreen(c) + 12 * qBlue(c)) / divisor;
            row[x] = qRgba(grey, grey, grey, qAlpha(c));
        }
    }
}

void invertDottedFrame(QImage& image, const QRect& logical) {
    auto invert = [&image](int x, int y) {
        if ((x + y) % 2 != 0 || !image.rect().contains(x, y))
            return;
        const QRgb c = image.pixel(x, y);
        image.setPixel(x, y, qRgba(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c), qAlpha(c)));
    };
    if (logical.isEmpty())
        return;
    const qreal scale = image.devicePixelRatio();
    const QRect rect = scale == 1
                           ? logical
                           : QRect(QPoint(qRound(logical.left() * scale), qRound(logical.top() * scale)),
                                   QPoint(qRound((logical.right() + 1) * scale) - 1,
                                          qRound((logical.bottom() + 1) * scale) - 1));
    for (int x = rect.left(); x <= rect.right(); ++x) {
        invert(x, rect.top());
        if (rect.bottom() != rect.top())
            invert(x, rect.bottom());
    }
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        invert(rect.left(), y);
        if (rect.right() != rect.left())
            invert(rect.right(), y);
    }
}

} // namespace ksPaint
