/*
 * Checks CalcCrc32 against a table of fixed checksums and then against a reference computation
 * that is handed an all-ones start value and the reflected CRC-32 polynomial 0xEDB88320.
 */
#include "CrcReference.h"
#include "codec/crc32.h"

#include <QTest>

class tst_crc32 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void knownValues_data();
    void knownValues();
    void matchesBitwiseAlgorithm();
};

void tst_crc32::knownValues_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("crc");
    // Not inverted at the end: the complement of the common CRC-32 (0xCBF43926, 0xD202EF8D).
    QTest::newRow("check digits") << QByteArray("123456789") << 0x340BC6D9u;
    // With no input the all-ones start value comes back unchanged, because no final inversion
    // follows.
    QTest::newRow("empty") << QByteArray() << 0xFFFFFFFFu;
    QTest::newRow("single zero") << QByteArray(1, '\0') << 0x2DFD1072u;
    QTest::newRow("A") << QByteArray("A") << 0x2C266174u;
    // Four FF bytes cancel the all-ones start value exactly, leaving zero.
    QTest::newRow("ff ff ff ff") << QByteArray(4, '\xFF') << 0x00000000u;
    QTest::newRow("every byte value") << CrcReference::allByteValues() << 0xD6FA738Cu;
}

void tst_crc32::knownValues() {
    QFETCH(QByteArray, bytes);
    QFETCH(uint, crc);
    QCOMPARE(uint(CalcCrc32(bytes)), crc);
}

void tst_crc32::matchesBitwiseAlgorithm() {
    CrcReference::compareWithBitwise(CalcCrc32, 0xFFFFFFFFU, 0xEDB88320U);
}

QTEST_GUILESS_MAIN(tst_crc32)
#include "tst_crc32.moc"
