/*
 * Checks CalcCrc16 against fixed results and then against the bit-at-a-time reference, which
 * covers each single byte and each length from 0 to 300.
 */
#include "CrcReference.h"
#include "codec/crc16.h"

#include <QTest>

class tst_crc16 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void knownValues_data();
    void knownValues();
    void matchesBitwiseAlgorithm();
};

void tst_crc16::knownValues_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("crc");
    QTest::newRow("check digits") << QByteArray("123456789") << 0xBB3Du;
    QTest::newRow("empty") << QByteArray() << 0x0000u;
    // With a start value of 0 a zero byte leaves the register at 0, so this result equals the
    // empty one.
    QTest::newRow("single zero") << QByteArray(1, '\0') << 0x0000u;
    QTest::newRow("A") << QByteArray("A") << 0x30C0u;
    QTest::newRow("ff ff ff ff") << QByteArray(4, '\xFF') << 0x9401u;
    QTest::newRow("every byte value") << CrcReference::allByteValues() << 0xBAD3u;
}

void tst_crc16::knownValues() {
    QFETCH(QByteArray, bytes);
    QFETCH(uint, crc);
    QCOMPARE(uint(CalcCrc16(bytes)), crc);
}

void tst_crc16::matchesBitwiseAlgorithm() {
    // The polynomial is the one used for the Modbus CRC; only the start value differs, 0 here
    // instead of 0xFFFF.
    CrcReference::compareWithBitwise(CalcCrc16, 0U, 0xA001U);
}

QTEST_GUILESS_MAIN(tst_crc16)
#include "tst_crc16.moc"
