#pragma once

#include "plots/SeriesStore.h"

class QIODevice;

// What the store keeps as CSV: a heading ("time_s" or "sample", then the series' names), then a
// row per x, oldest first, with a field per series, empty where that series has no point at
// that x. Numbers in the shortest text that reads back as the same double. Returns false when
// the device refused a write.
[[nodiscard]] bool writeCsv(const SeriesStore& store, QIODevice& device);
