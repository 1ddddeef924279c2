#include "plots/Decimation.h"

void decimate(const SeriesRing& ring, double x0, double x1, int columns, DecimatedSeries& result) {
    result.columns.clear();
    result.before.reset();
    result.after.reset();
    if (columns <= 0 || !(x1 > x0))
        return;
    const double width = (x1 - x0) / columns;
    qsizetype begin = ring.lowerBound(x0);
    if (begin > 0)
        result.before = ring.at(begin - 1);
    for (int column = 0; column < columns && begin < ring.size(); ++column) {
        const double columnEnd = column + 1 == columns ? x1 : x0 + (column + 1) * width;
        qsizetype end = begin;
        // Most columns cover few points or none: a short walk finds the end before a bisection.
        while (end < ring.size() && end < begin + 8 && ring.at(end).x < columnEnd)
            ++end;
        if (end == begin + 8)
            end = ring.lowerBound(columnEnd);
        if (end == begin)
            continue;
        const SeriesRing::Extent extent = ring.extent(begin, end);
        result.columns.push_back({column, ring.at(begin).y, ring.at(end - 1).y, extent.min, extent.max});
        begin = end;
    }
    if (begin < ring.size())
        result.after = ring.at(begin);
}
