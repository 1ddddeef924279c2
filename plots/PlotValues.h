#pragma once

#include <QByteArrayView>
#include <QVarLengthArray>

// The most series a plot keeps; values for more are dropped.
inline constexpr int MaxPlotSeries = 16;

// One number a source read, with the name of the series it belongs to. The name is a view into
// the line or the source's own names, valid until the source reads again.
struct PlotValue {
    QByteArrayView name;
    double value = 0;
};

// The values of one line or frame, all plotted at the same time.
using PlotValues = QVarLengthArray<PlotValue, MaxPlotSeries>;
