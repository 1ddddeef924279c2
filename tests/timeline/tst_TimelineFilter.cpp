#include "timeline/TimelineFilter.h"

#include <QTest>

class tst_TimelineFilter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseHex_data();
    void parseHex();
};

void tst_TimelineFilter::parseHex_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << "" << true << QByteArray();
    QTest::newRow("spaced") << "01 03 0a" << true << QByteArray::fromHex("01030a");
    QTest::newRow("run of pairs") << "0103AbFf" << true << QByteArray::fromHex("0103abff");
    QTest::newRow("commas and spaces around") << " 01,03 " << true << QByteArray::fromHex("0103");
    QTest::newRow("a lone digit") << "01 3" << false << QByteArray();
    QTest::newRow("a digit parted from its pair") << "0 1" << false << QByteArray();
    QTest::newRow("not hex") << "0g" << false << QByteArray();
    QTest::newRow("a Hangul letter") << "01 가" << false << QByteArray();
    QTest::newRow("a full-width digit") << "０1" << false << QByteArray();
}

void tst_TimelineFilter::parseHex() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QByteArray, bytes);
    const std::optional<QByteArray> parsed = TimelineFilter::parseHex(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, bytes);
}

QTEST_GUILESS_MAIN(tst_TimelineFilter)
#include "tst_TimelineFilter.moc"
