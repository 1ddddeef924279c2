#include "plots/Decimation.h"

#include <QTest>
#include <cmath>

namespace {

QByteArray columnsText(const DecimatedSeries& series) {
    QByteArrayList parts;
    for (const ColumnExtent& c : series.columns)
        parts.append(QByteArray::number(c.column) + ':' + QByteArray::number(c.first) + ',' +
                     QByteArray::number(c.last) + ',' + QByteArray::number(c.min) + ',' +
                     QByteArray::number(c.max));
    return parts.join(' ');
}

} // namespace

class tst_Decimation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Points 0..9 at x 0..9, y as given, in 5 columns of 2 over x [0, 10).
    void columnsHoldFirstLastMinMax() {
        SeriesRing ring(500);
        const double ys[] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3};
        for (int i = 0; i < 10; ++i)
            ring.append(i, ys[i]);
        DecimatedSeries result;
        decimate(ring, 0, 10, 5, result);
        QCOMPARE(columnsText(result), QByteArray("0:3,1,1,3 1:4,1,1,4 2:5,9,5,9 3:2,6,2,6 4:5,3,3,5"));
        QVERIFY(!result.before && !result.after);
    }

    // A range inside the points: the neighbours outside it are given, columns without a point
    // are left out.
    void rangeInsideHasNeighboursAndGaps() {
        SeriesRing ring(500);
        for (int i = 0; i < 10; ++i)
            ring.append(i * 10, i);
        DecimatedSeries result;
        decimate(ring, 25, 55, 6, result); // columns of 5: 30 in column 1, 40 in 3, 50 in 5
        QCOMPARE(columnsText(result), QByteArray("1:3,3,3,3 3:4,4,4,4 5:5,5,5,5"));
        QVERIFY(result.before && result.after);
        QCOMPARE(result.before->x, 20.0);
        QCOMPARE(result.after->x, 60.0);
    }

    // Brute force: each column's points, by the column their x falls in.
    static std::vector<ColumnExtent> bruteColumns(const SeriesRing& ring, double x0, double x1, int columns) {
        std::vector<ColumnExtent> expected;
        for (qsizetype i = 0; i < ring.size(); ++i) {
            const SeriesRing::Point& point = ring.at(i);
            if (point.x < x0 || point.x >= x1)
                continue;
            const int column = static_cast<int>((point.x - x0) / ((x1 - x0) / columns));
            if (expected.empty() || expected.back().column != column)
                expected.push_back({column, point.y, point.y, point.y, point.y});
            ColumnExtent& extent = expected.back();
            extent.last = point.y;
            extent.min = std::min(extent.min, point.y);
            extent.max = std::max(extent.max, point.y);
        }
        return expected;
    }

    // Up to eight blocks a column, every column holds exactly what its own points hold, also in a
    // wrapped ring.
    void fewPointsAColumnAreExact() {
        SeriesRing ring(100'000);
        for (int i = 0; i < 150'000; ++i)
            ring.append(i, std::sin(i * 0.0007) + (i % 7) * 0.01);
        const int columns = 1600;
        const double x0 = ring.at(0).x + 0.5;
        const double x1 = ring.at(ring.size() - 1).x;
        const std::vector<ColumnExtent> expected = bruteColumns(ring, x0, x1, columns);
        DecimatedSeries result;
        decimate(ring, x0, x1, columns, result);
        QCOMPARE(result.columns.size(), expected.size());
        for (std::size_t c = 0; c < expected.size(); ++c) {
            QCOMPARE(result.columns[c].column, expected[c].column);
            QCOMPARE(result.columns[c].first, expected[c].first);
            QCOMPARE(result.columns[c].last, expected[c].last);
            QCOMPARE(result.columns[c].min, expected[c].min);
            QCOMPARE(result.columns[c].max, expected[c].max);
        }
    }

    // A million points in 1600 columns, made of whole blocks: a spike shows in its own column, and
    // each column lies between the extent of its points without a block at each edge and with
    // one more.
    void millionPointsKeepTheirExtremes() {
        SeriesRing ring(1'000'000);
        for (int i = 0; i < 1'200'000; ++i)
            ring.append(i, i == 1'100'000 ? 1e6 : std::sin(i * 0.0007) + (i % 7) * 0.01);
        const int columns = 1600;
        const double x0 = ring.at(0).x;
        const double x1 = ring.at(ring.size() - 1).x + 1;
        DecimatedSeries result;
        decimate(ring, x0, x1, columns, result);
        QCOMPARE(result.columns.size(), std::size_t(columns));
        const double perColumn = (x1 - x0) / columns;
        const qsizetype block = SeriesRing::BlockPoints;
        for (const ColumnExtent& column : result.columns) {
            const qsizetype first = static_cast<qsizetype>(column.column * perColumn);
            const qsizetype last = static_cast<qsizetype>((column.column + 1) * perColumn);
            const SeriesRing::Extent inner = ring.extent(first + block, last - block);
            const SeriesRing::Extent outer =
                ring.extent(std::max<qsizetype>(0, first - block), std::min(ring.size(), last + block));
            QVERIFY(column.min <= inner.min && column.min >= outer.min);
            QVERIFY(column.max >= inner.max && column.max <= outer.max);
        }
        const int spike = static_cast<int>((1'100'000 - 200'000) / perColumn);
        for (const ColumnExtent& column : result.columns)
            QCOMPARE(column.max == 1e6, column.column == spike);
    }

    void emptyRangeGivesNothing() {
        SeriesRing ring(500);
        ring.append(1, 1);
        DecimatedSeries result;
        decimate(ring, 5, 5, 100, result);
        QVERIFY(result.columns.empty());
        decimate(ring, 0, 10, 0, result);
        QVERIFY(result.columns.empty());
    }
};

QTEST_APPLESS_MAIN(tst_Decimation)
#include "tst_Decimation.moc"
