#pragma once

#include "controls/ksCrt.h"

#include <QApplication>
#include <QWheelEvent>

// A user's gestures over a console, at the places a user would make them.

// Notches of the mouse wheel over the middle of the widget: positive turns away from the user
// (back).
inline void turnWheel(QWidget& widget, int notches) {
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

// The centre of a cell of the shown rows.
inline QPoint cellCentre(const TksCrt& crt, int column, int row) {
    return {3 + column * crt.CellWidth() + crt.CellWidth() / 2,
            4 + row * crt.LineHeight() + crt.LineHeight() / 2};
}
