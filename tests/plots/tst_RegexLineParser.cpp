#include "ValuesText.h"
#include "plots/RegexLineParser.h"

#include <QTest>

class tst_RegexLineParser : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parses_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("sample");
        QTest::addColumn<QByteArray>("values");
        const QString numbered = R"(T=(\S+) P=(\S+))";
        QTest::newRow("numbered groups")
            << numbered << QByteArray("T=21.5 P=1013") << true << QByteArray("1=21.5|2=1013");
        QTest::newRow("exponent") << numbered << QByteArray("T=2.15e1 P=-1E-2") << true
                                  << QByteArray("1=21.5|2=-0.01");
        QTest::newRow("no match") << numbered << QByteArray("boot ok") << false << QByteArray();
        QTest::newRow("group not a number") << numbered << QByteArray("T=hot P=1") << false << QByteArray();
        const QString named = R"((?<temp>-?[\d.]+)C(?: (?<fan>\d+)rpm)?)";
        QTest::newRow("named groups")
            << named << QByteArray("21.5C 1200rpm") << true << QByteArray("temp=21.5|fan=1200");
        QTest::newRow("optional group missing")
            << named << QByteArray("-4C") << true << QByteArray("temp=-4");
    }
    void parses() {
        QFETCH(QString, pattern);
        QFETCH(QByteArray, line);
        QFETCH(bool, sample);
        QFETCH(QByteArray, values);
        RegexLineParser parser(pattern);
        QVERIFY(parser.isValid());
        PlotValues parsed;
        QCOMPARE(parser.parse(line, parsed), sample);
        if (sample)
            QCOMPARE(valuesText(parsed), values);
    }

    void refusesABrokenPattern() {
        RegexLineParser parser("(unclosed");
        QVERIFY(!parser.isValid());
        QVERIFY(!parser.errorString().isEmpty());
        PlotValues parsed;
        QVERIFY(!parser.parse("(unclosed", parsed));
    }
};

QTEST_APPLESS_MAIN(tst_RegexLineParser)
#include "tst_RegexLineParser.moc"
