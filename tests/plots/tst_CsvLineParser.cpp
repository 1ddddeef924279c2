#include "ValuesText.h"
#include "plots/CsvLineParser.h"

#include <QTest>

class tst_CsvLineParser : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parses_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("sample");
        QTest::addColumn<QByteArray>("values");
        QTest::newRow("three fields") << QByteArray("1,2.5,-3") << true << QByteArray("1=1|2=2.5|3=-3");
        QTest::newRow("blanks around fields") << QByteArray(" 1 ,\t2 ") << true << QByteArray("1=1|2=2");
        QTest::newRow("exponents") << QByteArray("1e3,2.5E-2,-1e+1") << true
                                   << QByteArray("1=1000|2=0.025|3=-10");
        QTest::newRow("missing middle field") << QByteArray("1,,3") << true << QByteArray("1=1|3=3");
        QTest::newRow("missing last fields") << QByteArray("1") << true << QByteArray("1=1");
        QTest::newRow("trailing separator") << QByteArray("4,5,") << true << QByteArray("1=4|2=5");
        QTest::newRow("extra fields past 16")
            << QByteArray("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18") << true
            << QByteArray("1=1|2=2|3=3|4=4|5=5|6=6|7=7|8=8|9=9|10=10|11=11|12=12|13=13|14=14|15=15|16=16");
        QTest::newRow("heading is garbage") << QByteArray("temp,humidity") << false << QByteArray();
        QTest::newRow("one word among numbers") << QByteArray("1,x,3") << false << QByteArray();
        QTest::newRow("empty line") << QByteArray("") << false << QByteArray();
        QTest::newRow("separators only") << QByteArray(",,") << false << QByteArray();
        QTest::newRow("unit after number") << QByteArray("12V,3") << false << QByteArray();
    }
    void parses() {
        QFETCH(QByteArray, line);
        QFETCH(bool, sample);
        QFETCH(QByteArray, values);
        CsvLineParser parser;
        PlotValues parsed;
        QCOMPARE(parser.parse(line, parsed), sample);
        if (sample)
            QCOMPARE(valuesText(parsed), values);
    }

    void takesOtherSeparators() {
        CsvLineParser parser(';');
        PlotValues parsed;
        QVERIFY(parser.parse("1;2,5", parsed) == false);
        parsed.clear();
        QVERIFY(parser.parse("1;2.5", parsed));
        QCOMPARE(valuesText(parsed), QByteArray("1=1|2=2.5"));
    }
};

QTEST_APPLESS_MAIN(tst_CsvLineParser)
#include "tst_CsvLineParser.moc"
