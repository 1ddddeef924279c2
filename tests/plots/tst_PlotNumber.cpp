#include "plots/PlotNumber.h"

#include <QTest>

class tst_PlotNumber : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parses_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << QByteArray("42") << true << 42.0;
        QTest::newRow("negative") << QByteArray("-7") << true << -7.0;
        QTest::newRow("plus sign") << QByteArray("+3.5") << true << 3.5;
        QTest::newRow("blanks around") << QByteArray(" \t12.25\r") << true << 12.25;
        QTest::newRow("leading point") << QByteArray(".5") << true << 0.5;
        QTest::newRow("exponent") << QByteArray("1.5e-3") << true << 0.0015;
        QTest::newRow("capital exponent") << QByteArray("-2E+2") << true << -200.0;
        QTest::newRow("empty") << QByteArray("") << false << 0.0;
        QTest::newRow("word") << QByteArray("abc") << false << 0.0;
        QTest::newRow("trailing junk") << QByteArray("12V") << false << 0.0;
        QTest::newRow("inside blank") << QByteArray("1 2") << false << 0.0;
        QTest::newRow("nan") << QByteArray("nan") << false << 0.0;
        QTest::newRow("inf") << QByteArray("-inf") << false << 0.0;
        QTest::newRow("overflow") << QByteArray("1e999") << false << 0.0;
        QTest::newRow("two signs") << QByteArray("+-1") << false << 0.0;
        QTest::newRow("hex") << QByteArray("0x10") << false << 0.0;
    }
    void parses() {
        QFETCH(QByteArray, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        const std::optional<double> parsed = parsePlotNumber(text);
        QCOMPARE(parsed.has_value(), isNumber);
        if (isNumber)
            QCOMPARE(*parsed, value);
    }
};

QTEST_APPLESS_MAIN(tst_PlotNumber)
#include "tst_PlotNumber.moc"
