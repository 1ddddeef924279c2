#pragma once

#include "plots/PlotValues.h"
#include "plots/SeriesRing.h"

#include <QByteArray>
#include <memory>
#include <optional>
#include <vector>

// The samples a plot keeps: up to MaxPlotSeries series, each a ring of the newest windowPoints
// points (rounded up to whole blocks of the ring), created in the order their names first arrive. x is the
// read's time in seconds since the first sample kept after a clear, or the sample's number (one per line or
// frame).
class SeriesStore {
public:
    enum class TimeAxis { ReadTime, SampleIndex };

    static constexpr qsizetype MinWindowPoints = 500;
    static constexpr qsizetype MaxWindowPoints = 1'000'000;

    struct Series {
        QByteArray name;
        SeriesRing points;
    };
    struct Range {
        double min = 0;
        double max = 0;
    };

    explicit SeriesStore(qsizetype windowPoints = 10'000, TimeAxis axis = TimeAxis::ReadTime);

    // The window is clamped to [MinWindowPoints, MaxWindowPoints]; changing it or the axis
    // starts the plot afresh.
    void setWindowPoints(qsizetype points);
    void setTimeAxis(TimeAxis axis);
    [[nodiscard]] qsizetype windowPoints() const { return m_windowPoints; }
    [[nodiscard]] TimeAxis timeAxis() const { return m_axis; }

    // One sample: every value at the same x. Values for a 17th name are dropped and counted.
    void append(qint64 monotonicUs, const PlotValues& values);
    void clear();

    [[nodiscard]] int seriesCount() const { return static_cast<int>(m_series.size()); }
    [[nodiscard]] const Series& series(int index) const { return *m_series[static_cast<std::size_t>(index)]; }
    [[nodiscard]] qint64 samples() const { return m_samples; }
    [[nodiscard]] qint64 droppedValues() const { return m_droppedValues; }
    // The x of the oldest and newest kept point of any series, nothing while none is kept.
    [[nodiscard]] std::optional<Range> xRange() const;
    // The y the chosen series reach with x in [x0, x1]; nothing when none has a point there.
    [[nodiscard]] std::optional<Range> yRange(double x0, double x1, const std::vector<bool>& shown) const;

private:
    [[nodiscard]] Series* seriesNamed(QByteArrayView name);

    qsizetype m_windowPoints;
    TimeAxis m_axis;
    std::vector<std::unique_ptr<Series>> m_series;
    qint64 m_samples = 0;
    qint64 m_droppedValues = 0;
    std::optional<qint64> m_startUs;
};
