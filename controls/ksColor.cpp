/*
 * Converts packed colour numbers and reads or changes a widget's window colour through its
 * palette.
 */
#include "controls/ksColor.h"

#include <QWidget>

namespace ksColor {

QColor fromBgr(quint32 value) {
    // 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF; bits above the low 24 are ignored.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QColor background(const QWidget& widget) {
    return widget.palette().color(QPalette::Window);
}

void setBackground(QWidget& widget, const QColor& color) {
    // Works on a copy of the current palette so that the other roles keep their colours.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, color);
    widget.setPalette(palette);
}

} // namespace ksColor
