#include "crc16.h"

#include <QTest>

class tst_crc16 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void knownValues_data();
    void knownValues();
    void everySingleByteMatchesBitwiseAlgorithm();
};

void tst_crc16::knownValues_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("crc");
    QTest::newRow("check digits") << QByteArray("123456789") << 0xBB3Du;
    QTest::newRow("empty") << QByteArray() << 0x0000u;
    QTest::newRow("single zero") << QByteArray(1, '\0') << 0x0000u;
    QTest::newRow("A") << QByteArray("A") << 0x30C0u;
    QTest::newRow("ff ff ff ff") << QByteArray(4, '\xFF') << 0x9401u;
}

void tst_crc16::knownValues() {
    QFETCH(QByteArray, bytes);
    QFETCH(uint, crc);
    QCOMPARE(uint(CalcCrc16(bytes)), crc);
}

// Catches a wrong table entry anywhere, not just the ones the check string touches.
void tst_crc16::everySingleByteMatchesBitwiseAlgorithm() {
    for (unsigned byte = 0; byte < 256; ++byte) {
        unsigned expected = byte;
        for (int bit = 0; bit < 8; ++bit)
            expected = (expected & 1U) ? (expected >> 1) ^ 0xA001U : expected >> 1;
        const char input = static_cast<char>(byte);
        QCOMPARE(uint(CalcCrc16(QByteArrayView(&input, 1))), expected);
    }
}

QTEST_GUILESS_MAIN(tst_crc16)
#include "tst_crc16.moc"
