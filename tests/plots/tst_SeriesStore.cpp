#include "plots/SeriesStore.h"

#include <QTest>

namespace {

PlotValues values(std::initializer_list<PlotValue> list) {
    PlotValues result;
    for (const PlotValue& value : list)
        result.append(value);
    return result;
}

} // namespace

class tst_SeriesStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seriesComeInTheOrderOfTheirNames() {
        SeriesStore store;
        store.append(1'000'000, values({{"b", 1}, {"a", 2}}));
        store.append(1'500'000, values({{"a", 3}, {"c", 4}}));
        QCOMPARE(store.seriesCount(), 3);
        QCOMPARE(store.series(0).name, QByteArray("b"));
        QCOMPARE(store.series(1).name, QByteArray("a"));
        QCOMPARE(store.series(2).name, QByteArray("c"));
        QCOMPARE(store.series(1).points.size(), 2);
        // x is seconds since the first sample
        QCOMPARE(store.series(1).points.at(1).x, 0.5);
        QCOMPARE(store.samples(), 2);
    }

    void sampleIndexAxis() {
        SeriesStore store(500, SeriesStore::TimeAxis::SampleIndex);
        for (int i = 0; i < 3; ++i)
            store.append(999, values({{"v", double(i)}}));
        QCOMPARE(store.series(0).points.at(2).x, 2.0);
    }

    void aSeventeenthNameIsDropped() {
        SeriesStore store;
        PlotValues many;
        QByteArrayList names;
        for (int i = 0; i < 17; ++i)
            names.append("s" + QByteArray::number(i));
        for (const QByteArray& name : names)
            many.append({name, 1});
        store.append(0, many);
        QCOMPARE(store.seriesCount(), MaxPlotSeries);
        QCOMPARE(store.droppedValues(), 1);
    }

    void windowIsClampedAndRolls_data() {
        QTest::addColumn<qsizetype>("asked");
        QTest::addColumn<qsizetype>("window");
        QTest::newRow("below") << qsizetype(10) << SeriesStore::MinWindowPoints;
        QTest::newRow("above") << qsizetype(5'000'000) << SeriesStore::MaxWindowPoints;
        QTest::newRow("inside") << qsizetype(2000) << qsizetype(2000);
    }
    void windowIsClampedAndRolls() {
        QFETCH(qsizetype, asked);
        QFETCH(qsizetype, window);
        SeriesStore store;
        store.setWindowPoints(asked);
        QCOMPARE(store.windowPoints(), window);
        for (qsizetype i = 0; i < window + 10; ++i)
            store.append(i, values({{"v", double(i)}}));
        const SeriesRing& points = store.series(0).points;
        QVERIFY(points.size() >= window && points.size() < window + SeriesRing::BlockPoints);
        QCOMPARE(points.at(points.size() - 1).y, double(window + 9));
    }

    // A read time before the first (a restarted clock) never runs x backwards.
    void timeNeverRunsBack() {
        SeriesStore store;
        store.append(5'000'000, values({{"v", 1}}));
        store.append(6'000'000, values({{"v", 2}}));
        store.append(1'000'000, values({{"v", 3}}));
        QCOMPARE(store.series(0).points.at(2).x, 1.0);
    }

    void rangesOfShownSeries() {
        SeriesStore store(500, SeriesStore::TimeAxis::SampleIndex);
        for (int i = 0; i < 10; ++i)
            store.append(0, values({{"a", double(i)}, {"b", double(-i * 10)}}));
        const std::optional<SeriesStore::Range> x = store.xRange();
        QVERIFY(x);
        QCOMPARE(x->min, 0.0);
        QCOMPARE(x->max, 9.0);
        std::optional<SeriesStore::Range> y = store.yRange(2, 4, {true, true});
        QVERIFY(y);
        QCOMPARE(y->min, -40.0);
        QCOMPARE(y->max, 4.0);
        y = store.yRange(2, 4, {true, false});
        QCOMPARE(y->min, 2.0);
        QVERIFY(!store.yRange(20, 30, {true, true}));
        store.clear();
        QVERIFY(!store.xRange());
    }
};

QTEST_APPLESS_MAIN(tst_SeriesStore)
#include "tst_SeriesStore.moc"
