#include "plots/PlotFeed.h"

#include <QTest>

namespace {

PlotSettings sourced(PlotSettings::Source source) {
    PlotSettings settings;
    settings.source = source;
    return settings;
}

} // namespace

class tst_PlotFeed : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Lines split across reads are plotted at the read that finished them; garbage lines are
    // skipped and counted, blank ones only skipped.
    void linesAcrossReads() {
        SeriesStore store;
        PlotFeed feed(store);
        feed.addReceived("boot v1.0\r\ntemp:2", 1'000'000);
        feed.addReceived("1.5\r\n\r\ntemp:22 hum:40\r\n", 1'250'000);
        feed.addReceived("garbage\n", 1'500'000);
        QCOMPARE(store.seriesCount(), 2);
        const SeriesRing& temp = store.series(0).points;
        QCOMPARE(temp.size(), 2);
        QCOMPARE(temp.at(0).y, 21.5);
        QCOMPARE(temp.at(1).x, 0.0); // both lines finished in the same read
        QCOMPARE(feed.skipped(), 2);
    }

    void framesOnlyForAFrameSource() {
        SeriesStore store;
        PlotFeed feed(store);
        PlotSettings settings = sourced(PlotSettings::Source::Frame);
        settings.fields = *parseFrameFields("v@1:u16be");
        feed.setSource(settings);
        QVERIFY(feed.readsFrames());
        feed.addReceived("v:1\n", 0);
        feed.addFrame(QByteArray::fromHex("000102"), 0);
        feed.addFrame(QByteArray::fromHex("00"), 10);
        QCOMPARE(store.series(0).points.size(), 1);
        QCOMPARE(store.series(0).points.at(0).y, 258.0);
        QCOMPARE(feed.skipped(), 1);
    }

    void csvAndRegexSources() {
        SeriesStore store;
        PlotFeed feed(store);
        feed.setSource(sourced(PlotSettings::Source::Csv));
        feed.addReceived("1,2\n", 0);
        QCOMPARE(store.seriesCount(), 2);
        PlotSettings regex = sourced(PlotSettings::Source::Regex);
        regex.pattern = "(";
        feed.setSource(regex);
        QVERIFY(!feed.sourceError().isEmpty());
        regex.pattern = R"(rpm=(?<rpm>\d+))";
        feed.setSource(regex);
        QVERIFY(feed.sourceError().isEmpty());
        feed.addReceived("rpm=900\n", 0);
        QCOMPARE(store.series(2).name, QByteArray("rpm"));
    }
};

QTEST_APPLESS_MAIN(tst_PlotFeed)
#include "tst_PlotFeed.moc"
