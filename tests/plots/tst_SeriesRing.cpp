#include "plots/SeriesRing.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

SeriesRing::Extent bruteExtent(const SeriesRing& ring, qsizetype begin, qsizetype end) {
    SeriesRing::Extent extent{ring.at(begin).y, ring.at(begin).y};
    for (qsizetype i = begin; i < end; ++i) {
        extent.min = std::min(extent.min, ring.at(i).y);
        extent.max = std::max(extent.max, ring.at(i).y);
    }
    return extent;
}

} // namespace

class tst_SeriesRing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsTheNewest() {
        SeriesRing ring(100); // rounded up to whole blocks
        QCOMPARE(ring.capacity(),
                 (100 + SeriesRing::BlockPoints - 1) / SeriesRing::BlockPoints * SeriesRing::BlockPoints);
        for (int i = 0; i < 1000; ++i)
            ring.append(i, -i);
        QCOMPARE(ring.size(), ring.capacity());
        QCOMPARE(ring.at(0).x, 1000.0 - ring.capacity());
        QCOMPARE(ring.at(ring.size() - 1).y, -999.0);
        QCOMPARE(ring.lowerBound(900.5), 901 - (1000 - ring.capacity()));
        QCOMPARE(ring.lowerBound(-1), 0);
        QCOMPARE(ring.lowerBound(5000), ring.size());
        ring.clear();
        QCOMPARE(ring.size(), 0);
    }

    // The block summaries give what the points give, for every kind of run, also after the ring
    // wrapped in the middle of a block (the oldest block partly dropped).
    void extentMatchesThePoints_data() {
        QTest::addColumn<int>("appended");
        QTest::newRow("part of one block") << 40;
        QTest::newRow("not yet full") << 300;
        QTest::newRow("wrapped mid-block") << int(5 * SeriesRing::BlockPoints + 1000 + 17);
        QTest::newRow("wrapped on a block edge") << int(5 * SeriesRing::BlockPoints * 3);
    }
    void extentMatchesThePoints() {
        QFETCH(int, appended);
        SeriesRing ring(5 * SeriesRing::BlockPoints);
        QRandomGenerator random(appended);
        for (int i = 0; i < appended; ++i)
            ring.append(i, random.bounded(-1000, 1000));
        for (int trial = 0; trial < 2000; ++trial) {
            const qsizetype begin = random.bounded(ring.size());
            const qsizetype end = begin + 1 + random.bounded(ring.size() - begin);
            const SeriesRing::Extent fast = ring.extent(begin, end);
            const SeriesRing::Extent slow = bruteExtent(ring, begin, end);
            QCOMPARE(fast.min, slow.min);
            QCOMPARE(fast.max, slow.max);
        }
    }
};

QTEST_APPLESS_MAIN(tst_SeriesRing)
#include "tst_SeriesRing.moc"
