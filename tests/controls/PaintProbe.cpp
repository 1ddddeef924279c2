/*
 * Turns a widget into an image and finds the rectangle of pixels that differ from a background.
 * Text measured on its own goes through the same scan, so its box can be compared with one taken
 * from a widget.
 */
#include "PaintProbe.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

namespace PaintProbe {

QImage shot(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QColor at(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y));
}

QRect inkBox(const QImage& image, const QColor& background, const QRect& area) {
    // An area lying wholly outside the image leaves nothing to scan, and the result is a null
    // rectangle.
    const QRect scan = area.isEmpty() ? image.rect() : area & image.rect();
    QRect box;
    for (int y = scan.top(); y <= scan.bottom(); ++y) {
        for (int x = scan.left(); x <= scan.right(); ++x) {
            if (QColor(image.pixel(x, y)) != background)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QRect textInkBox(const QFont& font, QPoint origin, const QString& text) {
    const QFontMetrics metrics(font);
    QImage image(origin.x() + metrics.horizontalAdvance(text) + 20, origin.y() + metrics.height() + 20,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // drawText takes the baseline, hence the ascent added to the top.
        painter.drawText(QPoint(origin.x(), origin.y() + metrics.ascent()), text);
    }
    return inkBox(image, Qt::white);
}

} // namespace PaintProbe
