#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

class QImage;
class QPainter;

// Pixel-exact drawing primitives for the painted controls. The faces are fixed pixel by pixel, so
// these place every pixel themselves instead of leaving it to a rasteriser.
namespace ksPaint {

// A one-pixel line that covers `from` and every pixel up to, but not including, `to`. Lines are
// horizontal, vertical or diagonal at 45 degrees.
void line(QPainter& painter, QPoint from, QPoint to, const QColor& color);

// A line `width` pixels wide centred on the path from `from` to `to`; one pixel wide it is line().
void wideLine(QPainter& painter, QPoint from, QPoint to, const QColor& color, int width);

// One ring of a raised or sunken frame on the outermost pixels of `rect`: top and left in
// `topLeft`, right and bottom in `bottomRight`; the top-right and bottom-left corners belong to
// the right and bottom lines.
void ring(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight);

// The outline of `rect` with its corners rounded by an ellipse `ellipse` pixels wide and high,
// filled inside with `fill` unless that is invalid.
void roundRect(QPainter& painter, const QRect& rect, int ellipse, const QColor& pen, const QColor& fill = {});

// An off-screen picture of a control `size` pixels large, holding `scale` device pixels to each of
// them: a face drawn into it in the control's own pixels is as sharp as the screen it goes to.
[[nodiscard]] QImage deviceImage(QSize size, qreal scale, int format);

// Every pixel becomes the grey (32 R + 64 G + 12 B) / divisor, truncated.
void grayscale(QImage& image, int divisor);

// A dotted focus rectangle on the outermost pixels of `rect` (in the control's pixels), drawn by
// inverting every other device pixel.
void invertDottedFrame(QImage& image, const QRect& rect);

} // namespace ksPaint
