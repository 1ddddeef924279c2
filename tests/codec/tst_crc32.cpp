#include "crc32.h"

#include <QTest>

class tst_crc32 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void knownValues_data();
    void knownValues();
    void everySingleByteMatchesBitwiseAlgorithm();
};

void tst_crc32::knownValues_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("crc");
    // Not inverted at the end: the complement of the common CRC-32 (0xCBF43926, 0xD202EF8D).
    QTest::newRow("check digits") << QByteArray("123456789") << 0x340BC6D9u;
    QTest::newRow("empty") << QByteArray() << 0xFFFFFFFFu;
    QTest::newRow("single zero") << QByteArray(1, '\0') << 0x2DFD1072u;
    QTest::newRow("A") << QByteArray("A") << 0x2C266174u;
    QTest::newRow("ff ff ff ff") << QByteArray(4, '\xFF') << 0x00000000u;
}

void tst_crc32::knownValues() {
    QFETCH(QByteArray, bytes);
    QFETCH(uint, crc);
    QCOMPARE(uint(CalcCrc32(bytes)), crc);
}

void tst_crc32::everySingleByteMatchesBitwiseAlgorithm() {
    for (unsigned byte = 0; byte < 256; ++byte) {
        std::uint32_t expected = 0xFFFFFFFFU ^ byte;
        for (int bit = 0; bit < 8; ++bit)
            expected = (expected & 1U) ? (expected >> 1) ^ 0xEDB88320U : expected >> 1;
        const char input = static_cast<char>(byte);
        QCOMPARE(uint(CalcCrc32(QByteArrayView(&input, 1))), uint(expected));
    }
}

QTEST_GUILESS_MAIN(tst_crc32)
#include "tst_crc32.moc"
