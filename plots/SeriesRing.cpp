#include "plots/SeriesRing.h"

#include <algorithm>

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
    Extent& block = m_blocks[blockSlot(m_appended / BlockPoints)];
    if (m_appended % BlockPoints == 0)
        block = {y, y};
    else
        block = {std::min(block.min, y), std::max(block.max, y)};
    ++m_appended;
}

void SeriesRing::clear() {
    m_appended = 0;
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

void SeriesRing::widen(Extent& extent, qint64 from, qint64 to) const {
    for (qint64 sequence = from; sequence < to; ++sequence) {
        const double y = m_points[slot(sequence)].y;
        extent.min = std::min(extent.min, y);
        extent.max = std::max(extent.max, y);
    }
}

SeriesRing::Extent SeriesRing::extent(qsizetype begin, qsizetype end) const {
    const qint64 from = first() + begin;
    const qint64 to = first() + end;
    const double y = m_points[slot(from)].y;
    Extent extent{y, y};
    // Whole blocks inside the run are read from their summary; only the parts at its ends point
    // by point. A block partly dropped from the ring never lies wholly inside a kept run.
    const qint64 firstWhole = (from + BlockPoints - 1) / BlockPoints;
    const qint64 endWhole = to / BlockPoints;
    if (firstWhole >= endWhole) {
        widen(extent, from, to);
        return extent;
    }
    widen(extent, from, firstWhole * BlockPoints);
    for (qint64 block = firstWhole; block < endWhole; ++block) {
        const Extent& summary = m_blocks[blockSlot(block)];
        extent.min = std::min(extent.min, summary.min);
        extent.max = std::max(extent.max, summary.max);
    }
    widen(extent, endWhole * BlockPoints, to);
    return extent;
}
