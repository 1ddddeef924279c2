#include "plots/SeriesStore.h"

#include <algorithm>

SeriesStore::SeriesStore(qsizetype windowPoints, TimeAxis axis)
    : m_windowPoints(std::clamp(windowPoints, MinWindowPoints, MaxWindowPoints))
    , m_axis(axis) {}

void SeriesStore::setWindowPoints(qsizetype points) {
    m_windowPoints = std::clamp(points, MinWindowPoints, MaxWindowPoints);
    m_series.clear();
    clear();
}

void SeriesStore::setTimeAxis(TimeAxis axis) {
    m_axis = axis;
    clear();
}

void SeriesStore::clear() {
    for (const std::unique_ptr<Series>& series : m_series)
        series->points.clear();
    m_samples = 0;
    m_droppedValues = 0;
    m_startUs.reset();
}

SeriesStore::Series* SeriesStore::seriesNamed(QByteArrayView name) {
    for (const std::unique_ptr<Series>& series : m_series) {
        if (series->name == name)
            return series.get();
    }
    if (m_series.size() >= MaxPlotSeries)
        return nullptr;
    m_series.push_back(std::make_unique<Series>(Series{name.toByteArray(), SeriesRing(m_windowPoints)}));
    return m_series.back().get();
}

void SeriesStore::append(qint64 monotonicUs, const PlotValues& values) {
    if (values.isEmpty())
        return;
    if (!m_startUs)
        m_startUs = monotonicUs;
    // A read time before the first (a clock the caller reset) must not run x backwards.
    const double x = m_axis == TimeAxis::SampleIndex
                         ? static_cast<double>(m_samples)
                         : static_cast<double>(std::max<qint64>(0, monotonicUs - *m_startUs)) / 1e6;
    for (const PlotValue& value : values) {
        Series* series = seriesNamed(value.name);
        if (series == nullptr) {
            ++m_droppedValues;
            continue;
        }
        const qsizetype kept = series->points.size();
        const double lastX = kept > 0 ? series->points.at(kept - 1).x : x;
        series->points.append(std::max(x, lastX), value.value);
    }
    ++m_samples;
}

std::optional<SeriesStore::Range> SeriesStore::xRange() const {
    std::optional<Range> range;
    for (const std::unique_ptr<Series>& series : m_series) {
        const SeriesRing& points = series->points;
        if (points.size() == 0)
            continue;
        const double first = points.at(0).x;
        const double last = points.at(points.size() - 1).x;
        range = range ? Range{std::min(range->min, first), std::max(range->max, last)} : Range{first, last};
    }
    return range;
}

std::optional<SeriesStore::Range> SeriesStore::yRange(double x0, double x1,
                                                      const std::vector<bool>& shown) const {
    std::optional<Range> range;
    for (std::size_t i = 0; i < m_series.size(); ++i) {
        if (i < shown.size() && !shown[i])
            continue;
        const SeriesRing& points = m_series[i]->points;
        const qsizetype begin = points.lowerBound(x0);
        qsizetype end = points.lowerBound(x1);
        while (end < points.size() && points.at(end).x <= x1)
            ++end;
        if (begin >= end)
            continue;
        const SeriesRing::Extent extent = points.extent(begin, end);
        range = range ? Range{std::min(range->min, extent.min), std::max(range->max, extent.max)}
                      : Range{extent.min, extent.max};
    }
    return range;
}
