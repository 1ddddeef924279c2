#include "plots/PlotSettings.h"

#include <QHash>
#include <QTest>

namespace {

using Section = QHash<QByteArray, QByteArray>;

PlotSettings readFrom(const Section& section) {
    return PlotSettings::read([&](const QByteArray& key) { return section.value(key); });
}

} // namespace

class tst_PlotSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultsWhenMissing() { QCOMPARE(readFrom({}), PlotSettings()); }

    void writtenReadsBack() {
        PlotSettings settings;
        settings.source = PlotSettings::Source::Frame;
        settings.pattern = "온도=(\\d+)";
        settings.fields = *parseFrameFields("t@1:i16be*0.1+-40");
        settings.windowPoints = 250'000;
        settings.timeAxis = SeriesStore::TimeAxis::SampleIndex;
        settings.yFixed = true;
        settings.yMin = -1.5;
        settings.yMax = 0.1;
        Section section;
        settings.write([&](const QByteArray& key, const QByteArray& value) { section.insert(key, value); });
        QCOMPARE(section.value("PlotSource"), QByteArray("frame"));
        QCOMPARE(section.value("PlotYMax"), QByteArray("0.1"));
        QCOMPARE(readFrom(section), settings);
    }

    void wrongValuesKeepDefaults_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("source") << QByteArray("PlotSource") << QByteArray("graph");
        QTest::newRow("fields") << QByteArray("PlotFields") << QByteArray("t@x:u8");
        QTest::newRow("window") << QByteArray("PlotWindow") << QByteArray("many");
        QTest::newRow("y range backwards") << QByteArray("PlotYMin") << QByteArray("500");
    }
    void wrongValuesKeepDefaults() {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QCOMPARE(readFrom({{key, value}}), PlotSettings());
    }

    void windowIsClamped() {
        QCOMPARE(readFrom({{"PlotWindow", "3"}}).windowPoints, SeriesStore::MinWindowPoints);
        QCOMPARE(readFrom({{"PlotWindow", "99999999"}}).windowPoints, SeriesStore::MaxWindowPoints);
    }
};

QTEST_APPLESS_MAIN(tst_PlotSettings)
#include "tst_PlotSettings.moc"
