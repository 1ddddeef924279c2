#pragma once

#include "plots/SeriesRing.h"

#include <optional>
#include <vector>

// What a series shows in one pixel column: the y of the first and last point the column covers
// and the least and greatest between, so a line from the previous column's last, down and up
// the column's extent and on from its last draws what every point would.
struct ColumnExtent {
    int column = 0;
    double first = 0;
    double last = 0;
    double min = 0;
    double max = 0;
};

struct DecimatedSeries {
    std::vector<ColumnExtent> columns; // the columns that cover a point, left to right
    // The nearest points outside the range, so the line runs on to the edges.
    std::optional<SeriesRing::Point> before;
    std::optional<SeriesRing::Point> after;
};

// The series' points with x in [x0, x1) as `columns` columns of equal width. Each column's
// extent comes from the ring's block summaries, so the work is a summary per block and a few
// points per column, not a read of every point. Where a column covers many blocks, a block goes
// whole to the column of its last point, so a column's edge may be up to a block's points (an
// eighth of a column or less) off.
void decimate(const SeriesRing& ring, double x0, double x1, int columns, DecimatedSeries& result);
