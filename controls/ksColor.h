#pragma once

#include <QColor>

class QWidget;

// Colour values as the layouts give them, and the one colour a widget shows behind its face.
namespace ksColor {

// A decimal layout colour holds blue in its high byte, green in the middle and red in the low
// byte: 13687771 is RGB DB DB D0.
[[nodiscard]] QColor fromBgr(quint32 value);

// The colour a panel fills with or a button shows around its face: the widget's window role, so
// that children that do not set their own inherit it as their parent's colour.
[[nodiscard]] QColor background(const QWidget& widget);
void setBackground(QWidget& widget, const QColor& color);

} // namespace ksColor
