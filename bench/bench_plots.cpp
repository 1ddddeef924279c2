// The plot's two costs that grow with the data: drawing 16 series of 1,000,000 points each in a
// view 1600 pixels wide, against a frame of a 60 Hz screen, beside the same view over 1,000
// points a series (a million should draw about as fast); and reading "name:value" lines, in
// lines a second against what 8 series at 10,000 samples a second bring.
//
// Usage: bench_plots
#include "plots/PlotFeed.h"
#include "plotview/PlotView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>

namespace {

constexpr int seriesCount = 16;
constexpr double frameLimitMs = 16;
constexpr int frames = 20;
constexpr double linesNeeded = 10'000; // 8 series in one line, 10,000 lines a second

// Noisy waves with a spike now and then, so every column has an extent to draw.
void fill(SeriesStore& store, qsizetype points) {
    store.setWindowPoints(points);
    QByteArrayList names;
    for (int s = 0; s < seriesCount; ++s)
        names.append("series " + QByteArray::number(s));
    PlotValues values;
    for (qsizetype i = 0; i < points; ++i) {
        values.clear();
        for (int s = 0; s < seriesCount; ++s)
            values.append({names[s], std::sin(double(i) * 0.0003 * (s + 1)) * 10 + s * 20 +
                                         (i * 7919 % 13) * 0.1 + (i % 100'000 == 0 ? 30 : 0)});
        store.append(i * 100, values);
    }
}

// The best of several frames drawn into an image the view's size, as its repaint does.
double frameMs(PlotView& view) {
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    double best = 1e9;
    for (int frame = 0; frame < frames; ++frame) {
        QElapsedTimer clock;
        clock.start();
        view.render(&image);
        best = std::min(best, double(clock.nsecsElapsed()) / 1e6);
    }
    return best;
}

double drawMs(qsizetype points) {
    SeriesStore store(points, SeriesStore::TimeAxis::ReadTime);
    fill(store, points);
    PlotView view(store);
    view.resize(1600 + 76, 600); // a plot area 1600 pixels wide
    return frameMs(view);
}

double linesPerSecond() {
    QByteArray text;
    for (int i = 0; text.size() < (8 << 20); ++i) {
        for (int s = 0; s < 8; ++s)
            text += "ch" + QByteArray::number(s) + ':' +
                    QByteArray::number(std::sin(i * 0.01 + s) * 100, 'f', 3) + (s < 7 ? " " : "\r\n");
    }
    const qsizetype lines = text.count('\n');
    double best = 1e9;
    for (int repeat = 0; repeat < 5; ++repeat) {
        SeriesStore store(SeriesStore::MaxWindowPoints);
        PlotFeed feed(store);
        QElapsedTimer clock;
        clock.start();
        for (qsizetype at = 0; at < text.size(); at += 4096)
            feed.addReceived(QByteArrayView(text).sliced(at, std::min<qsizetype>(4096, text.size() - at)),
                             at);
        best = std::min(best, double(clock.nsecsElapsed()) / 1e9);
        if (store.samples() != lines)
            std::printf("  lines lost: %lld of %lld\n", static_cast<long long>(store.samples()),
                        static_cast<long long>(lines));
    }
    return double(lines) / best;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double millionMs = drawMs(1'000'000);
    const double thousandMs = drawMs(1'000);
    std::printf("drawing %d series at 1600 px wide:\n", seriesCount);
    std::printf("  1,000,000 points each: %.2f ms a frame (limit %.0f ms) = %.2f of the limit%s\n", millionMs,
                frameLimitMs, millionMs / frameLimitMs, millionMs <= frameLimitMs ? "" : "  ABOVE LIMIT");
    std::printf("  1,000 points each: %.2f ms a frame; a million takes %.1f times as long\n", thousandMs,
                millionMs / thousandMs);
    const double rate = linesPerSecond();
    std::printf("reading 8-series name:value lines: %.0f lines/s (needed %.0f) = %.3f of the throughput\n",
                rate, linesNeeded, linesNeeded / rate);
    return millionMs <= frameLimitMs ? 0 : 1;
}
