#pragma once

#include <QList>

// Round numbers (1, 2 or 5 times a power of ten apart) for an axis from min to max, at most
// about maxTicks of them, for the grid and the labels.
[[nodiscard]] QList<double> axisTicks(double min, double max, int maxTicks);
