#pragma once

#include "plots/Decimation.h"
#include "plots/SeriesStore.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPolygonF>
#include <QTimer>
#include <QWidget>
#include <vector>

// A live plot of a store's series, painted on QPainter: each series decimated to the pixel
// columns it covers, from the ring's block summaries rather than every point. A legend whose rows show or
// hide their series when clicked; the wheel zooms x (with Ctrl, y), a drag pans, a double click
// fits again; a crosshair reads every shown series at the pointer. While it follows, the view
// keeps the newest points in sight; pausing holds the picture still while the store goes on.
class PlotView : public QWidget {
    Q_OBJECT
public:
    struct Range {
        double x0 = 0;
        double x1 = 1;
        double y0 = 0;
        double y1 = 1;
    };

    explicit PlotView(const SeriesStore& store, QWidget* parent = nullptr);

    // The store gained samples: repainted within a frame's time, unless paused.
    void samplesAdded();
    // The store was cleared or its series renewed.
    void storeReset();

    void setPaused(bool paused);
    [[nodiscard]] bool isPaused() const { return m_paused; }
    // Back to following the whole kept range with y fitted to it.
    void fit();
    // y fixed to [min, max], or fitted to what is shown.
    void setYFixed(bool fixed, double min, double max);
    [[nodiscard]] bool isYFixed() const { return !m_yFit; }

    [[nodiscard]] bool isSeriesShown(int series) const;
    void setSeriesShown(int series, bool shown);

    // What the view shows now, in the store's units.
    [[nodiscard]] Range shownRange() const;
    [[nodiscard]] QRect plotArea() const;
    [[nodiscard]] QRect legendRow(int series) const;
    // Each shown series' value at the pointer's x, after the time, as the crosshair writes them.
    [[nodiscard]] QStringList readout() const;
    [[nodiscard]] QImage picture();

    [[nodiscard]] static QColor seriesColour(int series);
    [[nodiscard]] QSize sizeHint() const override { return {800, 400}; }

Q_SIGNALS:
    void pausedChanged(bool paused);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    [[nodiscard]] int legendRowAt(QPoint point) const; // -1 off the legend
    [[nodiscard]] QStringList readout(const Range& range) const;
    [[nodiscard]] double xAt(double pixel, const Range& range) const;
    [[nodiscard]] double yAt(double pixel, const Range& range) const;
    [[nodiscard]] std::vector<bool> shownSeries() const;
    void holdRange(const Range& range);
    void paintGrid(QPainter& painter, const Range& range);
    void paintSeries(QPainter& painter, const Range& range);
    void paintLegend(QPainter& painter);
    void paintCrosshair(QPainter& painter, const Range& range);

    const SeriesStore& m_store;
    QTimer m_repaint;
    QElapsedTimer m_sincePaint;
    bool m_paused = false;
    bool m_follow = true; // x ends at the newest point, m_span wide (all kept when infinite)
    double m_span = 0;    // 0: all kept
    bool m_yFit = true;
    Range m_held; // the range while not following, and y while fixed
    std::vector<bool> m_hidden;
    std::optional<QPoint> m_pointer;
    std::optional<QPoint> m_dragFrom;
    Range m_dragRange;
    DecimatedSeries m_decimated;
    QPolygonF m_line;
};
