#include "links/StopBits.h"

#include <QTest>

class tst_StopBits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void whatTheLineRuns_data();
    void whatTheLineRuns();
    void caption_data();
    void caption();
};

void tst_StopBits::whatTheLineRuns_data() {
    QTest::addColumn<StopBitCode>("code");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<bool>("setsTwo");
    QTest::addColumn<QString>("runs");
    for (const int dataBits : {6, 7, 8}) {
        QTest::addRow("one, %d data bits", dataBits) << StopBitCode::One << dataBits << false << "1";
        QTest::addRow("two, %d data bits", dataBits) << StopBitCode::Two << dataBits << true << "2";
        QTest::addRow("1.5, %d data bits", dataBits) << StopBitCode::OneAndHalf << dataBits << true << "2";
    }
    // A UART runs two stop bits after 5 data bits as 1.5, and the line is always set that way.
    QTest::newRow("one, 5 data bits") << StopBitCode::One << 5 << true << "1.5";
    QTest::newRow("two, 5 data bits") << StopBitCode::Two << 5 << true << "1.5";
    QTest::newRow("1.5, 5 data bits") << StopBitCode::OneAndHalf << 5 << true << "1.5";
    // Codes no menu offers, from a hand-edited INI file.
    QTest::newRow("code 0") << StopBitCode(0) << 8 << true << "2";
    QTest::newRow("code 3") << StopBitCode(3) << 8 << true << "2";
    QTest::newRow("code -1") << StopBitCode(-1) << 7 << true << "2";
}

void tst_StopBits::whatTheLineRuns() {
    QFETCH(StopBitCode, code);
    QFETCH(int, dataBits);
    QFETCH(bool, setsTwo);
    QFETCH(QString, runs);
    QCOMPARE(setsTwoStopBits(code, dataBits), setsTwo);
    QCOMPARE(stopBitsRun(code, dataBits), runs);
}

void tst_StopBits::caption_data() {
    QTest::addColumn<StopBitCode>("code");
    QTest::addColumn<QString>("caption");
    QTest::newRow("one") << StopBitCode::One << "1";
    QTest::newRow("two") << StopBitCode::Two << "2";
    QTest::newRow("1.5") << StopBitCode::OneAndHalf << "1.5";
    QTest::newRow("code 3") << StopBitCode(3) << "3";
}

void tst_StopBits::caption() {
    QFETCH(StopBitCode, code);
    QFETCH(QString, caption);
    QCOMPARE(stopBitCaption(code), caption);
}

QTEST_GUILESS_MAIN(tst_StopBits)
#include "tst_StopBits.moc"
