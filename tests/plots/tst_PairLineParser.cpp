#include "ValuesText.h"
#include "plots/PairLineParser.h"

#include <QTest>

class tst_PairLineParser : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parses_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("sample");
        QTest::addColumn<QByteArray>("values");
        QTest::newRow("comma") << QByteArray("a:1,b:2") << true << QByteArray("a=1|b=2");
        QTest::newRow("blank") << QByteArray("a:1 b:2") << true << QByteArray("a=1|b=2");
        QTest::newRow("tab") << QByteArray("a:1\tb:2") << true << QByteArray("a=1|b=2");
        QTest::newRow("comma and blank") << QByteArray("a:1, b:2") << true << QByteArray("a=1|b=2");
        QTest::newRow("label with blanks") << QByteArray("room temp:21.5 rel humidity:40") << true
                                           << QByteArray("room temp=21.5|rel humidity=40");
        QTest::newRow("label with blanks, comma") << QByteArray("room temp:21.5,rel humidity:40") << true
                                                  << QByteArray("room temp=21.5|rel humidity=40");
        QTest::newRow("blank after colon") << QByteArray("x: 5") << true << QByteArray("x=5");
        QTest::newRow("exponents") << QByteArray("v:1.5e-3,w:-2E+2") << true << QByteArray("v=0.0015|w=-200");
        QTest::newRow("values without labels")
            << QByteArray("10 20 30") << true << QByteArray("1=10|2=20|3=30");
        QTest::newRow("unlabelled after labelled") << QByteArray("a:1 7") << true << QByteArray("a=1|2=7");
        QTest::newRow("Korean label") << QByteArray("온도:21") << true << QByteArray("온도=21");
        QTest::newRow("empty line") << QByteArray("") << false << QByteArray();
        QTest::newRow("text") << QByteArray("hello world") << false << QByteArray();
        QTest::newRow("label without value") << QByteArray("a:") << false << QByteArray();
        QTest::newRow("value not a number") << QByteArray("a:on") << false << QByteArray();
        QTest::newRow("value without label") << QByteArray(":5") << false << QByteArray();
        QTest::newRow("boot message") << QByteArray("Starting sensor v1.2") << false << QByteArray();
    }
    void parses() {
        QFETCH(QByteArray, line);
        QFETCH(bool, sample);
        QFETCH(QByteArray, values);
        PairLineParser parser;
        PlotValues parsed;
        QCOMPARE(parser.parse(line, parsed), sample);
        if (sample)
            QCOMPARE(valuesText(parsed), values);
    }
};

QTEST_APPLESS_MAIN(tst_PairLineParser)
#include "tst_PairLineParser.moc"
