#pragma once

#include <QPoint>
#include <QString>

class ImageList;
class QFontMetrics;
class QPainter;
class QRect;

// Caption and image placement shared by the two gradient buttons.
namespace ksGradiPaint {

// The caption as drawn: its first "&" (the accelerator mark) removed.
[[nodiscard]] QString captionText(const QString& caption);

// Top left corner of `text` on one line, centred both ways in `rect`.
[[nodiscard]] QPoint centredOrigin(const QFontMetrics& metrics, const QRect& rect, const QString& text);

// `text` with the top left corner of its line at `origin`, turned counter-clockwise by
// `tenthsOfDegree` around that corner when positive; transparent, in the painter's font and pen.
void drawText(QPainter& painter, QPoint origin, const QString& text, int tenthsOfDegree = 0);

// Image `index` of `images` in its normal look; nothing when there is no list or no such image.
void drawImage(QPainter& painter, const ImageList* images, int index, QPoint at);

} // namespace ksGradiPaint
