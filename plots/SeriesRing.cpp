#include "plots/SeriesRing.h"

#include <algorithm>

namespace {

void widenBy(SeriesRing::Extent& extent, const SeriesRing::Extent& by) {
    extent.min = std::min(extent.min, by.min);
    extent.max = std::max(extent.max, by.max);
}

} // namespace

SeriesRing::SeriesRing(qsizetype capacity) {
    const qsizetype blocks = std::max<qsizetype>(1, (capacity + BlockPoints - 1) / BlockPoints);
    m_points.resize(static_cast<std::size_t>(blocks * BlockPoints));
    m_blocks.resize(static_cast<std::size_t>(blocks));
}

qsizetype SeriesRing::size() const {
    return static_cast<qsizetype>(std::min<qint64>(m_appended, capacity()));
}

void SeriesRing::append(double x, double y) {
    m_points[slot(m_appended)] = {x, y};
    if (m_appended >= capacity())
        m_firstSlot = slot(m_appended + 1);
    Block& block = m_blocks[blockSlot(m_appended / BlockPoints)];
    if (m_appended % BlockPoints == 0) {
        block.extent = {y, y};
        block.firstY = y;
    } else {
        widenBy(block.extent, {y, y});
    }
    block.lastY = y;
    block.lastX = x;
    ++m_appended;
}

void SeriesRing::clear() {
    m_appended = 0;
    m_firstSlot = 0;
}

qsizetype SeriesRing::lowerBound(double x) const {
    qsizetype low = 0;
    qsizetype high = size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (at(middle).x < x)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

qsizetype SeriesRing::blockStartFrom(qsizetype index) const {
    const qint64 sequence = first() + index;
    const qint64 start = (sequence + BlockPoints - 1) / BlockPoints * BlockPoints;
    return std::min(static_cast<qsizetype>(start - first()), size());
}

void SeriesRing::widen(Extent& extent, qsizetype begin, qsizetype end) const {
    for (qsizetype i = begin; i < end; ++i)
        widenBy(extent, {at(i).y, at(i).y});
}

SeriesRing::Extent SeriesRing::extent(qsizetype begin, qsizetype end) const {
    Extent extent{at(begin).y, at(begin).y};
    const qsizetype blocksFrom = std::min(blockStartFrom(begin), end);
    widen(extent, begin, blocksFrom);
    const qsizetype blocksEnd = visitBlocks(blocksFrom, end, [&](const Block& block) {
        widenBy(extent, block.extent);
        return true;
    });
    widen(extent, blocksEnd, end);
    return extent;
}

SeriesRing::Run SeriesRing::runBefore(qsizetype begin, double xEnd) const {
    Run run{begin, {}};
    if (begin >= size() || at(begin).x >= xEnd)
        return run;
    run.extent = {at(begin).y, at(begin).y};
    const auto pointsBefore = [&](qsizetype stop) {
        for (; run.end < stop && at(run.end).x < xEnd; ++run.end)
            widenBy(run.extent, {at(run.end).y, at(run.end).y});
    };
    const qsizetype blocksFrom = blockStartFrom(begin);
    pointsBefore(blocksFrom);
    if (run.end == blocksFrom) {
        run.end = visitBlocks(run.end, size(), [&](const Block& block) {
            if (block.lastX >= xEnd)
                return false;
            widenBy(run.extent, block.extent);
            return true;
        });
        pointsBefore(size());
    }
    return run;
}
