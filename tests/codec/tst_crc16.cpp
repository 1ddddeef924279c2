#include "CrcReference.h"
#include "crc16.h"

#include <QTest>

namespace {

std::uint32_t bitwise(QByteArrayView bytes) {
    return CrcReference::bitwise(bytes, 0U, 0xA001U);
}

} // namespace

class tst_crc16 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void knownValues_data();
    void knownValues();
    void everySingleByteMatchesBitwiseAlgorithm();
    void everyLengthMatchesBitwiseAlgorithm();
};

void tst_crc16::knownValues_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("crc");
    QTest::newRow("check digits") << QByteArray("123456789") << 0xBB3Du;
    QTest::newRow("empty") << QByteArray() << 0x0000u;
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

// Catches a wrong table entry anywhere, not just the ones the check string touches.
void tst_crc16::everySingleByteMatchesBitwiseAlgorithm() {
    for (unsigned byte = 0; byte < 256; ++byte) {
        const char input = static_cast<char>(byte);
        QCOMPARE(uint(CalcCrc16(QByteArrayView(&input, 1))), uint(bitwise(QByteArrayView(&input, 1))));
    }
}

// Lengths on both sides of every multiple of eight, so the wide steps and the tail both count.
void tst_crc16::everyLengthMatchesBitwiseAlgorithm() {
    const QByteArray bytes = CrcReference::pseudoRandomBytes();
    for (qsizetype length = 0; length <= bytes.size(); ++length) {
        const QByteArrayView prefix(bytes.constData(), length);
        QCOMPARE(uint(CalcCrc16(prefix)), uint(bitwise(prefix)));
    }
}

QTEST_GUILESS_MAIN(tst_crc16)
#include "tst_crc16.moc"
