#include "plotview/PlotView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace {

PlotValues oneValue(QByteArrayView name, double value) {
    PlotValues values;
    values.append({name, value});
    return values;
}

// x 0 … 99 by sample number: "step" at -0.5 before 50 and 0.5 from there, "flat" at 0.
void fillStep(SeriesStore& store) {
    for (int i = 0; i < 100; ++i) {
        PlotValues values = oneValue("step", i < 50 ? -0.5 : 0.5);
        values.append({"flat", 0});
        store.append(0, values);
    }
}

// Whether any pixel of the rows [top, bottom] in column x has the colour.
bool columnHas(const QImage& image, int x, int top, int bottom, QColor colour) {
    for (int y = top; y <= bottom; ++y) {
        if (image.pixelColor(x, y).rgb() == colour.rgb())
            return true;
    }
    return false;
}

int pixelsOf(const QImage& image, const QRect& area, QColor colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y).rgb() == colour.rgb();
    return count;
}

void wheel(QWidget& widget, QPoint at, int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

// A move with the buttons held, which QTest's mouseMove cannot say.
void move(QWidget& widget, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

struct Fixture {
    SeriesStore store{500, SeriesStore::TimeAxis::SampleIndex};
    PlotView view{store};

    Fixture() {
        view.resize(400, 300);
        view.show();
    }
    // the row of y in the view's picture
    int rowOf(double y) const {
        const PlotView::Range range = view.shownRange();
        const QRect area = view.plotArea();
        return area.top() +
               static_cast<int>(std::lround((range.y1 - y) / (range.y1 - range.y0) * (area.height() - 1)));
    }
    int columnOf(double x) const {
        const PlotView::Range range = view.shownRange();
        const QRect area = view.plotArea();
        return area.left() +
               static_cast<int>(std::lround((x - range.x0) / (range.x1 - range.x0) * (area.width() - 1)));
    }
};

} // namespace

class tst_PlotView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The step is drawn at its two levels and joined where it steps; nothing of it is drawn
    // where it never is.
    void pictureOfAKnownSeries() {
        Fixture f;
        fillStep(f.store);
        f.view.setYFixed(true, -1, 1);
        const QImage picture = f.view.picture();
        const QColor step = PlotView::seriesColour(0);
        const QColor flat = PlotView::seriesColour(1);
        const int low = f.rowOf(-0.5);
        const int high = f.rowOf(0.5);
        for (const int x : {20, 45, 99}) {
            const int column = f.columnOf(x);
            const bool isHigh = x >= 50;
            QVERIFY2(columnHas(picture, column, (isHigh ? high : low) - 1, (isHigh ? high : low) + 1, step),
                     qPrintable(QString::number(x)));
            QVERIFY(!columnHas(picture, column, (isHigh ? low : high) - 1, (isHigh ? low : high) + 1, step));
            QVERIFY(columnHas(picture, column, f.rowOf(0) - 1, f.rowOf(0) + 1, flat));
            QVERIFY(!columnHas(picture, column, f.rowOf(0.9), f.rowOf(0.6), step));
        }
        // the rise between samples 49 and 50 covers the rows between the levels
        const int rise = (f.columnOf(49) + f.columnOf(50)) / 2;
        QVERIFY(columnHas(picture, rise, high, low, step));
        QVERIFY(columnHas(picture, f.columnOf(49), high + 2, low - 2, step) ||
                columnHas(picture, f.columnOf(50), high + 2, low - 2, step));
    }

    // A million points with one spike: the spike's column reaches it, the others do not.
    void millionPointsShowTheirSpike() {
        Fixture f;
        f.store.setWindowPoints(SeriesStore::MaxWindowPoints);
        for (int i = 0; i < 1'000'000; ++i)
            f.store.append(0, oneValue("v", i == 600'000 ? 10 : std::sin(i * 0.001)));
        f.view.setYFixed(true, -2, 12);
        const QImage picture = f.view.picture();
        const QColor colour = PlotView::seriesColour(0);
        const int top = f.rowOf(10);
        QVERIFY(columnHas(picture, f.columnOf(600'000), top, top + 1, colour));
        QVERIFY(!columnHas(picture, f.columnOf(300'000), top, f.rowOf(2), colour));
        QVERIFY(!columnHas(picture, f.columnOf(900'000), top, f.rowOf(2), colour));
        QVERIFY(columnHas(picture, f.columnOf(300'000), f.rowOf(1), f.rowOf(-1), colour));
    }

    void legendClickHidesAndShows() {
        Fixture f;
        fillStep(f.store);
        const QColor colour = PlotView::seriesColour(0);
        const QRect area = f.view.plotArea().adjusted(0, 60, 0, 0); // below the legend
        QVERIFY(pixelsOf(f.view.picture(), area, colour) > 50);
        QTest::mouseClick(&f.view, Qt::LeftButton, Qt::NoModifier, f.view.legendRow(0).center());
        QVERIFY(!f.view.isSeriesShown(0));
        QVERIFY(f.view.isSeriesShown(1));
        QCOMPARE(pixelsOf(f.view.picture(), area, colour), 0);
        QTest::mouseClick(&f.view, Qt::LeftButton, Qt::NoModifier, f.view.legendRow(0).center());
        QVERIFY(f.view.isSeriesShown(0));
        QVERIFY(pixelsOf(f.view.picture(), area, colour) > 50);
    }

    // Hidden series leave the fitted y range.
    void fitFollowsTheShownSeries() {
        Fixture f;
        for (int i = 0; i < 10; ++i) {
            PlotValues values = oneValue("small", 1);
            values.append({"large", 1000});
            f.store.append(0, values);
        }
        QVERIFY(f.view.shownRange().y1 > 1000);
        QTest::mouseClick(&f.view, Qt::LeftButton, Qt::NoModifier, f.view.legendRow(1).center());
        QVERIFY(f.view.shownRange().y1 < 10);
    }

    void wheelZoomsAndDoubleClickFits() {
        Fixture f;
        fillStep(f.store);
        const PlotView::Range whole = f.view.shownRange();
        QCOMPARE(whole.x0, 0.0);
        QCOMPARE(whole.x1, 99.0);
        const QPoint middle = f.view.plotArea().center();
        wheel(f.view, middle, 2);
        const PlotView::Range zoomed = f.view.shownRange();
        QCOMPARE(zoomed.x1, 99.0); // a live view keeps the newest point at its right edge
        QCOMPARE(zoomed.x1 - zoomed.x0, 99 * 0.64);
        // paused, the wheel zooms about the pointer
        f.view.setPaused(true);
        const double atPointer = zoomed.x0 + (middle.x() - f.view.plotArea().left()) /
                                                 double(f.view.plotArea().width() - 1) *
                                                 (zoomed.x1 - zoomed.x0);
        wheel(f.view, middle, -1);
        const PlotView::Range out = f.view.shownRange();
        QCOMPARE(out.x1 - out.x0, (zoomed.x1 - zoomed.x0) / 0.8);
        QCOMPARE((atPointer - out.x0) / (out.x1 - out.x0), (atPointer - zoomed.x0) / (zoomed.x1 - zoomed.x0));
        // Ctrl and the wheel zoom y, which then stays as zoomed
        const double yWidth = out.y1 - out.y0;
        wheel(f.view, middle, 1, Qt::ControlModifier);
        QVERIFY(f.view.isYFixed());
        QCOMPARE(f.view.shownRange().y1 - f.view.shownRange().y0, yWidth * 0.8);
        QTest::mouseDClick(&f.view, Qt::LeftButton, Qt::NoModifier, middle);
        const PlotView::Range fitted = f.view.shownRange();
        QCOMPARE(fitted.x0, whole.x0);
        QCOMPARE(fitted.x1, whole.x1);
        QCOMPARE(fitted.y0, whole.y0);
        QVERIFY(!f.view.isYFixed());
    }

    void dragPans() {
        Fixture f;
        fillStep(f.store);
        const PlotView::Range before = f.view.shownRange();
        const QRect area = f.view.plotArea();
        const QPoint from = area.center();
        const double perPixel = (before.x1 - before.x0) / (area.width() - 1);
        QTest::mousePress(&f.view, Qt::LeftButton, Qt::NoModifier, from);
        move(f.view, from + QPoint(20, 0), Qt::LeftButton);
        move(f.view, from + QPoint(40, 0), Qt::LeftButton);
        QTest::mouseRelease(&f.view, Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 0));
        const PlotView::Range after = f.view.shownRange();
        QCOMPARE(after.x0, before.x0 - 40 * perPixel);
        QCOMPARE(after.x1, before.x1 - 40 * perPixel);
        QVERIFY(!f.view.isYFixed());
        // a panned view no longer follows new samples
        f.store.append(0, oneValue("step", 0));
        QCOMPARE(f.view.shownRange().x1, after.x1);
        // a vertical drag moves y, which stays put after
        QTest::mousePress(&f.view, Qt::LeftButton, Qt::NoModifier, from);
        move(f.view, from + QPoint(0, 30), Qt::LeftButton);
        QTest::mouseRelease(&f.view, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 30));
        QVERIFY(f.view.isYFixed());
        QVERIFY(f.view.shownRange().y0 > after.y0);
    }

    void crosshairReadsEverySeries() {
        Fixture f;
        fillStep(f.store);
        const QPoint at(f.columnOf(70), f.view.plotArea().center().y());
        QTest::mouseMove(&f.view, at);
        QCOMPARE(f.view.readout(), (QStringList{"#70", "step: 0.5", "flat: 0"}));
        QTest::mouseClick(&f.view, Qt::LeftButton, Qt::NoModifier, f.view.legendRow(1).center());
        QTest::mouseMove(&f.view, QPoint(f.columnOf(10), at.y()));
        QCOMPARE(f.view.readout(), (QStringList{"#10", "step: -0.5"}));
        QTest::mouseMove(&f.view, QPoint(5, 5)); // off the plot
        QVERIFY(f.view.readout().isEmpty());
    }

    void crosshairTimeInSeconds() {
        SeriesStore store;
        PlotView view(store);
        view.resize(400, 300);
        view.show();
        store.append(1'000'000, oneValue("v", 1));
        store.append(3'000'000, oneValue("v", 2));
        QTest::mouseMove(&view, QPoint(view.plotArea().right() - 1, view.plotArea().center().y()));
        const QStringList readout = view.readout();
        QCOMPARE(readout.size(), 2);
        QVERIFY2(readout[0].endsWith(" s") && readout[0].startsWith("1.99"), qPrintable(readout[0]));
        QCOMPARE(readout[1], QString("v: 2"));
    }

    // Paused, the view holds its range while the store goes on; run follows again.
    void pauseHoldsTheView() {
        Fixture f;
        fillStep(f.store);
        QSignalSpy paused(&f.view, &PlotView::pausedChanged);
        f.view.setPaused(true);
        QCOMPARE(paused.size(), 1);
        for (int i = 0; i < 50; ++i)
            f.store.append(0, oneValue("step", 3));
        QCOMPARE(f.view.shownRange().x1, 99.0);
        f.view.setPaused(false);
        QCOMPARE(f.view.shownRange().x1, 149.0);
        QVERIFY(f.view.shownRange().y1 > 3);
    }
};

QTEST_MAIN(tst_PlotView)
#include "tst_PlotView.moc"
