#pragma once

#include "plots/PlotNumber.h"
#include "plots/PlotValues.h"

#include <QByteArrayList>

// Values as the tables write them: "name=value" parted by '|'.
inline QByteArray valuesText(const PlotValues& values) {
    QByteArrayList parts;
    for (const PlotValue& value : values)
        parts.append(value.name.toByteArray() + '=' + plotNumberText(value.value));
    return parts.join('|');
}
