#include "plots/Decimation.h"

#include <algorithm>

namespace {

// Where a column covers this many blocks, columns are made of whole blocks, each in the column of
// its last point: a block's points lie within an eighth of a column, and the walk then reads
// the summaries alone, front to back, never the points between.
constexpr qsizetype BlocksPerColumnForSummaries = 8;

struct ColumnWriter {
    DecimatedSeries& result;
    double x0;
    double width;
    int columns;

    void add(double x, double first, double last, const SeriesRing::Extent& extent) {
        const int column = std::clamp(static_cast<int>((x - x0) / width), 0, columns - 1);
        if (!result.columns.empty() && result.columns.back().column == column) {
            ColumnExtent& into = result.columns.back();
            into.last = last;
            into.min = std::min(into.min, extent.min);
            into.max = std::max(into.max, extent.max);
        } else {
            result.columns.push_back({column, first, last, extent.min, extent.max});
        }
    }
    void addPoint(const SeriesRing::Point& point) { add(point.x, point.y, point.y, {point.y, point.y}); }
};

void exactColumns(const SeriesRing& ring, qsizetype begin, double x0, double x1, int columns,
                  DecimatedSeries& result) {
    const double width = (x1 - x0) / columns;
    for (int column = 0; column < columns && begin < ring.size(); ++column) {
        const double columnEnd = column + 1 == columns ? x1 : x0 + (column + 1) * width;
        const SeriesRing::Run run = ring.runBefore(begin, columnEnd);
        if (run.end == begin)
            continue;
        result.columns.push_back(
            {column, ring.at(begin).y, ring.at(run.end - 1).y, run.extent.min, run.extent.max});
        begin = run.end;
    }
}

void blockColumns(const SeriesRing& ring, qsizetype begin, qsizetype end, double x0, double x1, int columns,
                  DecimatedSeries& result) {
    ColumnWriter writer{result, x0, (x1 - x0) / columns, columns};
    const qsizetype blocksFrom = std::min(ring.blockStartFrom(begin), end);
    qsizetype at = begin;
    for (; at < blocksFrom; ++at)
        writer.addPoint(ring.at(at));
    at = ring.visitBlocks(at, end, [&](const SeriesRing::Block& block) {
        writer.add(block.lastX, block.firstY, block.lastY, block.extent);
        return true;
    });
    for (; at < end; ++at)
        writer.addPoint(ring.at(at));
}

} // namespace

void decimate(const SeriesRing& ring, double x0, double x1, int columns, DecimatedSeries& result) {
    result.columns.clear();
    result.before.reset();
    result.after.reset();
    if (columns <= 0 || !(x1 > x0))
        return;
    const qsizetype begin = ring.lowerBound(x0);
    const qsizetype end = ring.lowerBound(x1);
    if (begin > 0)
        result.before = ring.at(begin - 1);
    if (end < ring.size())
        result.after = ring.at(end);
    if (end - begin >= columns * SeriesRing::BlockPoints * BlocksPerColumnForSummaries)
        blockColumns(ring, begin, end, x0, x1, columns, result);
    else
        exactColumns(ring, begin, x0, x1, columns, result);
}
