#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>

class QWidget;

// Looking at painted faces in tests.
namespace PaintProbe {

// The widget as painted, in 32-bit RGB.
[[nodiscard]] QImage shot(QWidget& widget);

[[nodiscard]] QColor at(const QImage& image, int x, int y);

// Smallest rectangle holding every pixel of `area` (the whole image if empty) that differs from
// `background`: where the ink of a caption lies.
[[nodiscard]] QRect inkBox(const QImage& image, const QColor& background, const QRect& area = {});

// Where `text` puts ink when its line's top left corner is at `origin`, drawn the way the
// controls draw captions.
[[nodiscard]] QRect textInkBox(const QFont& font, QPoint origin, const QString& text);

} // namespace PaintProbe
