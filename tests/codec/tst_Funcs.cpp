/*
 * Checks the byte sum, the XOR and the values derived from them, along with their hexadecimal
 * text. The payload rows feed one input through the whole chain, so the complement is taken from
 * the computed sum and the top-bit variant from the computed XOR. The remaining tables cover how
 * many digits are kept and which byte is rendered.
 */
#include "codec/Funcs.h"

#include <QTest>

class tst_Funcs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void payloadChecks_data();
    void payloadChecks();
    void sumHexDigits_data();
    void sumHexDigits();
    void twoCharHexTakesLowestByteUpperCase_data();
    void twoCharHexTakesLowestByteUpperCase();
};

void tst_Funcs::payloadChecks_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<uint>("sum");
    QTest::addColumn<uint>("complement");
    QTest::addColumn<uint>("xorValue");
    QTest::addColumn<uint>("negXor");
    QTest::addColumn<QByteArray>("sumCharacters");
    // The sum 477 is 0x1DD, so its 16-bit complement is 0xFE22 and its last two digits are DD. The
    // XOR 0x31 becomes 0xB1 once bit 7 is set.
    QTest::newRow("check digits") << QByteArray("123456789") << 477u << 0xFE22u << 0x31u << 0xB1u
                                  << QByteArray("DD");
    QTest::newRow("empty") << QByteArray() << 0u << 0xFFFFu << 0x00u << 0x80u << QByteArray("00");
    // Bit 7 is set, not toggled: 0xFF stays 0xFF, where toggling would give 0x7F.
    QTest::newRow("ff keeps its top bit")
        << QByteArray(1, '\xFF') << 255u << 0xFF00u << 0xFFu << 0xFFu << QByteArray("FF");
    // 300 x 0xFF = 76500 = 0x12AD4: the complement sees only the low 16 bits.
    QTest::newRow("sum past 16 bits")
        << QByteArray(300, '\xFF') << 76500u << (0x2AD4u ^ 0xFFFFu) << 0x00u << 0x80u << QByteArray("D4");
}

void tst_Funcs::payloadChecks() {
    QFETCH(QByteArray, payload);
    QFETCH(uint, sum);
    QFETCH(uint, complement);
    QFETCH(uint, xorValue);
    QFETCH(uint, negXor);
    QFETCH(QByteArray, sumCharacters);
    QCOMPARE(uint(CalcByteSum(payload)), sum);
    QCOMPARE(uint(SumComplement(CalcByteSum(payload))), complement);
    QCOMPARE(uint(CalcXor(payload)), xorValue);
    QCOMPARE(uint(XorWithTopBit(CalcXor(payload))), negXor);
    QCOMPARE(CalcSumHex(payload, 2), sumCharacters);
}

void tst_Funcs::sumHexDigits_data() {
    QTest::addColumn<int>("digits");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("one") << 1 << QByteArray("D");
    QTest::newRow("two") << 2 << QByteArray("DD");
    // Digits are taken from the right of a zero-padded ten-digit number, so 0x1DD gives D, DD or
    // 00000001DD for counts of 1, 2 and 10.
    QTest::newRow("all ten") << 10 << QByteArray("00000001DD");
    // Outside 1 to 10 the count is clamped rather than read past the ten digits.
    QTest::newRow("zero") << 0 << QByteArray();
    QTest::newRow("negative") << -3 << QByteArray();
    QTest::newRow("more than ten") << 11 << QByteArray("00000001DD");
}

void tst_Funcs::sumHexDigits() {
    QFETCH(int, digits);
    QFETCH(QByteArray, text);
    QCOMPARE(CalcSumHex("123456789", digits), text);
}

void tst_Funcs::twoCharHexTakesLowestByteUpperCase_data() {
    QTest::addColumn<uint>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("byte sum") << 0x1DDu << QByteArray("DD");
    QTest::newRow("crc16") << 0xBB3Du << QByteArray("3D");
    QTest::newRow("crc32") << 0x340BC6D9u << QByteArray("D9");
    QTest::newRow("crc32 of nothing") << 0xFFFFFFFFu << QByteArray("FF");
    // Only the lowest byte counts: 0x0100 gives 00, with both digits kept even though the byte is
    // zero.
    QTest::newRow("leading zero") << 0x0100u << QByteArray("00");
    QTest::newRow("xor") << 0xB1u << QByteArray("B1");
}

void tst_Funcs::twoCharHexTakesLowestByteUpperCase() {
    QFETCH(uint, value);
    QFETCH(QByteArray, text);
    QCOMPARE(TwoCharHex(value), text);
}

QTEST_GUILESS_MAIN(tst_Funcs)
#include "tst_Funcs.moc"
