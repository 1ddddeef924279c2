/*
 * Checks four checksum functions and two rendering helpers against fixed results. Each table test
 * pairs a `_data` slot with the slot of the same name, and Qt Test runs the latter once per row.
 * Expected values are stored as uint, so results are widened with uint() to give QCOMPARE two
 * operands of one type. The Modbus CRC is also compared with the bit-at-a-time reference.
 */
#include "CrcReference.h"
#include "codec/DeviceChecks.h"

#include <QTest>

namespace {

// A Modbus request of the protocol's examples: device 0x11 reads three holding registers from
// address 0x006B.
const QByteArray readRegisters = QByteArray::fromHex("1103006B0003");

} // namespace

class tst_DeviceChecks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modbusCrc_data();
    void modbusCrc();
    void modbusCrcMatchesBitwiseAlgorithm();
    void ccittFalse_data();
    void ccittFalse();
    void lrc_data();
    void lrc();
    void asciiLrc_data();
    void asciiLrc();
    void renderings();
};

void tst_DeviceChecks::modbusCrc_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("crc");
    QTest::newRow("check digits") << QByteArray("123456789") << 0x4B37u;
    QTest::newRow("empty") << QByteArray() << 0xFFFFu;
    QTest::newRow("read holding registers") << readRegisters << 0x8776u;
    // The CRC 0x8776 is appended low byte first, as 76 87. Running this CRC over a message plus
    // its own CRC in that order ends at 0, which a receiver can use as its check.
    QTest::newRow("frame with its crc leaves zero") << readRegisters + QByteArray::fromHex("7687") << 0x0000u;
}

void tst_DeviceChecks::modbusCrc() {
    QFETCH(QByteArray, bytes);
    QFETCH(uint, crc);
    QCOMPARE(uint(CalcCrc16Modbus(bytes)), crc);
}

void tst_DeviceChecks::modbusCrcMatchesBitwiseAlgorithm() {
    // The initial value must agree with the "empty" row, because the comparison starts at length
    // 0, where the reference returns 0xFFFF unchanged.
    CrcReference::compareWithBitwise(CalcCrc16Modbus, 0xFFFFU, 0xA001U);
}

void tst_DeviceChecks::ccittFalse_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("crc");
    QTest::newRow("check digits") << QByteArray("123456789") << 0x29B1u;
    QTest::newRow("empty") << QByteArray() << 0xFFFFu;
    QTest::newRow("A") << QByteArray("A") << 0xB915u;
    // A zero byte still changes the result because the register starts at 0xFFFF; from a start of
    // 0 it would stay 0.
    QTest::newRow("single zero") << QByteArray(1, '\0') << 0xE1F0u;
}

void tst_DeviceChecks::ccittFalse() {
    QFETCH(QByteArray, bytes);
    QFETCH(uint, crc);
    QCOMPARE(uint(CalcCrc16CcittFalse(bytes)), crc);
}

void tst_DeviceChecks::lrc_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("lrc");
    QTest::newRow("empty") << QByteArray() << 0x00u;
    QTest::newRow("read holding registers") << readRegisters << 0x7Eu;
    // 0xFF + 0xFF = 0x1FE; the low byte 0xFE negated in eight bits is 0x02.
    QTest::newRow("sum beyond a byte") << QByteArray(2, '\xFF') << 0x02u;
}

void tst_DeviceChecks::lrc() {
    QFETCH(QByteArray, bytes);
    QFETCH(uint, lrc);
    QCOMPARE(uint(CalcLrc(bytes)), lrc);
}

void tst_DeviceChecks::asciiLrc_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<uint>("lrc");
    QTest::newRow("frame text") << QByteArray("1103006B0003") << 0x7Eu;
    QTest::newRow("lower-case digits") << QByteArray("1103006b0003") << 0x7Eu;
    // Three digits cannot form whole bytes, so the characters are summed: 0x31 + 0x31 + 0x30 =
    // 0x92, negated to 0x6E.
    QTest::newRow("odd digit count is summed as it is") << QByteArray("110") << uint(0x100 - 0x92);
    QTest::newRow("not hex is summed as it is") << QByteArray("1G") << uint(0x100 - 0x78);
    QTest::newRow("empty") << QByteArray() << 0x00u;
}

void tst_DeviceChecks::asciiLrc() {
    QFETCH(QByteArray, payload);
    QFETCH(uint, lrc);
    QCOMPARE(uint(ModbusAsciiLrc(payload)), lrc);
}

void tst_DeviceChecks::renderings() {
    QCOMPARE(LowByteFirst(0x8776), QByteArray::fromHex("7687"));
    QCOMPARE(FourCharHex(0x29B1), QByteArray("29B1"));
    QCOMPARE(FourCharHex(0x000A), QByteArray("000A"));
}

QTEST_GUILESS_MAIN(tst_DeviceChecks)
#include "tst_DeviceChecks.moc"
