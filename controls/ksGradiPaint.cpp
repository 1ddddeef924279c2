#include "controls/ksGradiPaint.h"

#include "controls/ImageList.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

namespace ksGradiPaint {

QString captionText(const QString& caption) {
    QString text = caption;
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    if (amp >= 0)
        text.remove(amp, 1);
    return text;
}

QPoint centredOrigin(const QFontMetrics& metrics, const QRect& rect, const QString& text) {
    return {rect.left() + (rect.width() - metrics.horizontalAdvance(text)) / 2,
            rect.top() + (rect.height() - metrics.height()) / 2};
}

void drawText(QPainter& painter, QPoint origin, const QString& text, int tenthsOfDegree) {
    painter.save();
    painter.translate(origin);
    if (tenthsOfDegree > 0)
        painter.rotate(-tenthsOfDegree / 10.0);
    painter.drawText(QPoint(0, painter.fontMetrics().ascent()), text);
    painter.restore();
}

void drawImage(QPainter& painter, const ImageList* images, int index, QPoint at) {
    if (!images || index < 0)
        return;
    const QPixmap image = images->image(index);
    if (!image.isNull())
        painter.drawPixmap(at, image);
}

} // namespace ksGradiPaint
