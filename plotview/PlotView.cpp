#include "plotview/PlotView.h"

#include "plots/AxisTicks.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <array>
#include <cmath>

namespace {

constexpr int LeftMargin = 64;
constexpr int RightMargin = 12;
constexpr int TopMargin = 10;
constexpr int BottomMargin = 24;
constexpr int FrameMs = 25; // repaints while samples stream in, at most 40 a second
constexpr double WheelStep = 0.8;

// Widens a range of no width, so a single point or a flat line has room.
void widen(double& min, double& max) {
    if (max > min)
        return;
    const double half = std::max(std::abs(min) * 0.05, 0.5);
    min -= half;
    max += half;
}

QString tickText(double value) {
    return QString::number(value, 'g', 6);
}

} // namespace

PlotView::PlotView(const SeriesStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(240, 140);
    m_repaint.setSingleShot(true);
    connect(&m_repaint, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

QColor PlotView::seriesColour(int series) {
    static constexpr std::array<QRgb, MaxPlotSeries> colours{
        0x1f77b4, 0xd62728, 0x2ca02c, 0xff7f0e, 0x9467bd, 0x8c564b, 0xe377c2, 0x17becf,
        0x7f7f7f, 0xbcbd22, 0x000080, 0x800000, 0x008080, 0x808000, 0xff00ff, 0x00c000};
    return QColor(colours.at(static_cast<std::size_t>(series) % colours.size()));
}

void PlotView::samplesAdded() {
    // A frame is due FrameMs after the last, not FrameMs after the samples that follow it: samples
    // that come every 20 ms would otherwise be drawn every 40.
    if (m_paused || m_repaint.isActive())
        return;
    const qint64 since = m_sincePaint.isValid() ? m_sincePaint.elapsed() : FrameMs;
    m_repaint.start(static_cast<int>(std::max<qint64>(0, FrameMs - since)));
}

void PlotView::storeReset() {
    m_hidden.clear();
    update();
}

void PlotView::setPaused(bool paused) {
    if (paused == m_paused)
        return;
    if (paused && m_follow)
        holdRange(shownRange());
    if (!paused)
        m_follow = true;
    m_paused = paused;
    update();
    Q_EMIT pausedChanged(paused);
}

void PlotView::fit() {
    m_follow = true;
    m_span = 0;
    m_yFit = true;
    if (m_paused)
        holdRange(shownRange());
    update();
}

void PlotView::setYFixed(bool fixed, double min, double max) {
    m_yFit = !fixed;
    if (fixed && min < max) {
        m_held.y0 = min;
        m_held.y1 = max;
    }
    update();
}

bool PlotView::isSeriesShown(int series) const {
    return series < 0 || static_cast<std::size_t>(series) >= m_hidden.size() ||
           !m_hidden[static_cast<std::size_t>(series)];
}

void PlotView::setSeriesShown(int series, bool shown) {
    if (series < 0 || series >= MaxPlotSeries)
        return;
    if (m_hidden.size() <= static_cast<std::size_t>(series))
        m_hidden.resize(static_cast<std::size_t>(series) + 1, false);
    m_hidden[static_cast<std::size_t>(series)] = !shown;
    update();
}

std::vector<bool> PlotView::shownSeries() const {
    std::vector<bool> shown;
    for (int i = 0; i < m_store.seriesCount(); ++i)
        shown.push_back(isSeriesShown(i));
    return shown;
}

PlotView::Range PlotView::shownRange() const {
    Range range = m_held;
    if (m_follow) {
        const std::optional<SeriesStore::Range> kept = m_store.xRange();
        range.x1 = kept ? kept->max : 1;
        range.x0 = m_span > 0 ? range.x1 - m_span : (kept ? kept->min : 0);
    }
    widen(range.x0, range.x1);
    if (m_yFit) {
        const std::optional<SeriesStore::Range> y = m_store.yRange(range.x0, range.x1, shownSeries());
        range.y0 = y ? y->min : 0;
        range.y1 = y ? y->max : 1;
        widen(range.y0, range.y1);
        const double margin = (range.y1 - range.y0) * 0.05;
        range.y0 -= margin;
        range.y1 += margin;
    }
    widen(range.y0, range.y1);
    return range;
}

QRect PlotView::plotArea() const {
    return rect().adjusted(LeftMargin, TopMargin, -RightMargin, -BottomMargin);
}

QRect PlotView::legendRow(int series) const {
    int width = 0;
    for (int i = 0; i < m_store.seriesCount(); ++i)
        width = std::max(width, fontMetrics().horizontalAdvance(QString::fromUtf8(m_store.series(i).name)));
    const int rowHeight = fontMetrics().height() + 2;
    const QRect area = plotArea();
    return {area.left() + 8, area.top() + 6 + series * rowHeight, width + 26, rowHeight};
}

int PlotView::legendRowAt(QPoint point) const {
    for (int i = 0; i < m_store.seriesCount(); ++i) {
        if (legendRow(i).contains(point))
            return i;
    }
    return -1;
}

double PlotView::xAt(double pixel, const Range& range) const {
    const QRect area = plotArea();
    return range.x0 + (pixel - area.left()) / std::max(1, area.width() - 1) * (range.x1 - range.x0);
}

double PlotView::yAt(double pixel, const Range& range) const {
    const QRect area = plotArea();
    return range.y1 - (pixel - area.top()) / std::max(1, area.height() - 1) * (range.y1 - range.y0);
}

void PlotView::holdRange(const Range& range) {
    m_follow = false;
    m_held = range;
}

QStringList PlotView::readout() const {
    return readout(shownRange());
}

QStringList PlotView::readout(const Range& range) const {
    if (!m_pointer || !plotArea().contains(*m_pointer))
        return {};
    const double x = xAt(m_pointer->x(), range);
    QStringList lines{m_store.timeAxis() == SeriesStore::TimeAxis::SampleIndex
                          ? QStringLiteral("#%1").arg(std::llround(x))
                          : QStringLiteral("%1 s").arg(x, 0, 'f', 3)};
    for (int i = 0; i < m_store.seriesCount(); ++i) {
        const SeriesRing& points = m_store.series(i).points;
        if (!isSeriesShown(i) || points.size() == 0)
            continue;
        qsizetype at = points.lowerBound(x);
        if (at == points.size() || (at > 0 && x - points.at(at - 1).x < points.at(at).x - x))
            --at;
        lines.append(QStringLiteral("%1: %2").arg(QString::fromUtf8(m_store.series(i).name),
                                                  tickText(points.at(at).y)));
    }
    return lines;
}

QImage PlotView::picture() {
    return grab().toImage();
}

void PlotView::paintEvent(QPaintEvent*) {
    m_sincePaint.start();
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QRect area = plotArea();
    if (area.width() < 2 || area.height() < 2)
        return;
    painter.fillRect(area, Qt::white);
    const Range range = shownRange();
    paintGrid(painter, range);
    // The frame goes under the curves, so the newest point at the right edge stays in sight.
    painter.setPen(palette().windowText().color());
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.save();
    painter.setClipRect(area);
    paintSeries(painter, range);
    painter.restore();
    paintLegend(painter);
    paintCrosshair(painter, range);
}

void PlotView::paintGrid(QPainter& painter, const Range& range) {
    const QRect area = plotArea();
    const QFontMetrics metrics = fontMetrics();
    const QColor grid(0xe4, 0xe4, 0xe4);
    const QColor text = palette().windowText().color();
    for (const double tick : axisTicks(range.x0, range.x1, std::max(2, area.width() / 90))) {
        const int px =
            area.left() +
            static_cast<int>(std::lround((tick - range.x0) / (range.x1 - range.x0) * (area.width() - 1)));
        painter.setPen(grid);
        painter.drawLine(px, area.top(), px, area.bottom());
        painter.setPen(text);
        const QString label = tickText(tick);
        painter.drawText(px - metrics.horizontalAdvance(label) / 2, area.bottom() + metrics.ascent() + 4,
                         label);
    }
    for (const double tick : axisTicks(range.y0, range.y1, std::max(2, area.height() / 40))) {
        const int py =
            area.top() +
            static_cast<int>(std::lround((range.y1 - tick) / (range.y1 - range.y0) * (area.height() - 1)));
        painter.setPen(grid);
        painter.drawLine(area.left(), py, area.right(), py);
        painter.setPen(text);
        const QString label = tickText(tick);
        painter.drawText(area.left() - 6 - metrics.horizontalAdvance(label), py + metrics.ascent() / 2,
                         label);
    }
}

void PlotView::paintSeries(QPainter& painter, const Range& range) {
    const QRect area = plotArea();
    const double xScale = (area.width() - 1) / (range.x1 - range.x0);
    const double yScale = (area.height() - 1) / (range.y1 - range.y0);
    // Far outside the area the raster engine's fixed-point coordinates would overflow.
    const auto mapY = [&](double y) { return std::clamp(area.top() + (range.y1 - y) * yScale, -1e5, 1e5); };
    const auto mapX = [&](double x) { return std::clamp(area.left() + (x - range.x0) * xScale, -1e5, 1e5); };
    // Column c holds the points whose pixel rounds to c.
    const double half = 0.5 / xScale;
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < m_store.seriesCount(); ++i) {
        if (!isSeriesShown(i))
            continue;
        decimate(m_store.series(i).points, range.x0 - half, range.x1 + half, area.width(), m_decimated);
        m_line.clear();
        if (m_decimated.before)
            m_line.append({mapX(m_decimated.before->x), mapY(m_decimated.before->y)});
        for (const ColumnExtent& column : m_decimated.columns) {
            const double px = area.left() + column.column;
            m_line.append({px, mapY(column.first)});
            if (column.min != column.max) {
                m_line.append({px, mapY(column.min)});
                m_line.append({px, mapY(column.max)});
                m_line.append({px, mapY(column.last)});
            }
        }
        if (m_decimated.after)
            m_line.append({mapX(m_decimated.after->x), mapY(m_decimated.after->y)});
        painter.setPen(QPen(seriesColour(i), 0));
        if (m_line.size() == 1)
            painter.drawPoint(m_line.front());
        else
            painter.drawPolyline(m_line);
    }
}

void PlotView::paintLegend(QPainter& painter) {
    if (m_store.seriesCount() == 0)
        return;
    const QRect first = legendRow(0);
    const QRect last = legendRow(m_store.seriesCount() - 1);
    painter.fillRect(first.united(last), QColor(255, 255, 255, 220));
    for (int i = 0; i < m_store.seriesCount(); ++i) {
        const QRect row = legendRow(i);
        const bool shown = isSeriesShown(i);
        const QRect swatch(row.left() + 4, row.center().y() - 5, 12, 10);
        if (shown)
            painter.fillRect(swatch, seriesColour(i));
        painter.setPen(seriesColour(i));
        painter.drawRect(swatch);
        painter.setPen(shown ? palette().windowText().color() : QColor(Qt::gray));
        painter.drawText(row.adjusted(22, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromUtf8(m_store.series(i).name));
    }
}

void PlotView::paintCrosshair(QPainter& painter, const Range& range) {
    const QStringList lines = readout(range);
    if (lines.isEmpty())
        return;
    const QRect area = plotArea();
    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 0, Qt::DashLine));
    painter.drawLine(m_pointer->x(), area.top(), m_pointer->x(), area.bottom());
    painter.drawLine(area.left(), m_pointer->y(), area.right(), m_pointer->y());
    const QFontMetrics metrics = fontMetrics();
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    QRect box(m_pointer->x() + 12, m_pointer->y() + 12, width + 12,
              static_cast<int>(lines.size()) * metrics.height() + 8);
    if (box.right() > area.right())
        box.moveRight(m_pointer->x() - 12);
    if (box.bottom() > area.bottom())
        box.moveBottom(m_pointer->y() - 12);
    painter.fillRect(box, QColor(255, 255, 230, 235));
    painter.setPen(palette().windowText().color());
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(box.left() + 6,
                         box.top() + 4 + metrics.ascent() + static_cast<int>(i) * metrics.height(), lines[i]);
}

void PlotView::wheelEvent(QWheelEvent* event) {
    const double factor = std::pow(WheelStep, event->angleDelta().y() / 120.0);
    const Range range = shownRange();
    const QPointF at = event->position();
    if (event->modifiers() & Qt::ControlModifier) {
        const double y = yAt(at.y(), range);
        m_yFit = false;
        m_held.y0 = y - (y - range.y0) * factor;
        m_held.y1 = y + (range.y1 - y) * factor;
        if (!m_follow) {
            m_held.x0 = range.x0;
            m_held.x1 = range.x1;
        }
    } else if (m_follow && !m_paused) {
        m_span = (range.x1 - range.x0) * factor;
    } else {
        const double x = xAt(at.x(), range);
        Range zoomed = range;
        zoomed.x0 = x - (x - range.x0) * factor;
        zoomed.x1 = x + (range.x1 - x) * factor;
        holdRange(zoomed);
    }
    event->accept();
    update();
}

void PlotView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    if (const int series = legendRowAt(event->position().toPoint()); series >= 0) {
        setSeriesShown(series, !isSeriesShown(series));
        return;
    }
    if (plotArea().contains(event->position().toPoint())) {
        m_dragFrom = event->position().toPoint();
        m_dragRange = shownRange();
    }
}

void PlotView::mouseMoveEvent(QMouseEvent* event) {
    m_pointer = event->position().toPoint();
    if (m_dragFrom && (event->buttons() & Qt::LeftButton)) {
        const QPoint moved = *m_pointer - *m_dragFrom;
        const QRect area = plotArea();
        Range panned = m_dragRange;
        const double dx = moved.x() * (panned.x1 - panned.x0) / std::max(1, area.width() - 1);
        panned.x0 -= dx;
        panned.x1 -= dx;
        if (moved.y() != 0) {
            const double dy = moved.y() * (panned.y1 - panned.y0) / std::max(1, area.height() - 1);
            panned.y0 += dy;
            panned.y1 += dy;
            m_yFit = false;
        }
        holdRange(panned);
    }
    update();
}

void PlotView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_dragFrom.reset();
    QWidget::mouseReleaseEvent(event);
}

void PlotView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    // The second click of a quick pair on the legend is a click of its own.
    if (const int series = legendRowAt(event->position().toPoint()); series >= 0) {
        setSeriesShown(series, !isSeriesShown(series));
        return;
    }
    m_dragFrom.reset();
    fit();
}

void PlotView::leaveEvent(QEvent* event) {
    m_pointer.reset();
    update();
    QWidget::leaveEvent(event);
}
