#pragma once

#include "controls/ksGradiClrs.h"

#include <QColor>

// A colour set whose gradient is flat, so a face pixel is `face` wherever no line lies.
inline TksGradiColors* flatColors(QObject* owner, const QColor& face = Qt::white) {
    auto* colors = new TksGradiColors(owner);
    colors->setClrBegin(face);
    colors->setClrEnd(face);
    return colors;
}
