/*
 * Checks how a list of slot codes and a payload become the bytes to send and the texts of the grid
 * cells. Item indexes pass through slotCodeFromIndex first, then ComposeFrame appends the output
 * of each slot in list order. Bytes and cells are compared separately because they differ in form,
 * and because the cell limit cuts only the cells.
 */
#include "codec/ProtocolFrame.h"

#include <QTest>
#include <vector>

namespace {

// The transmit row can show columns 1 to 500.
constexpr qsizetype gridCells = 500;

// Rows hold plain item indexes, -1 included, so each composed frame also exercises the index
// conversion.
std::vector<SlotCode> slotCodes(const QList<int>& itemIndexes) {
    std::vector<SlotCode> codes;
    for (const int index : itemIndexes)
        codes.push_back(slotCodeFromIndex(index));
    return codes;
}

// Gives one cell per character, the form expected for printable payload and for checks sent as
// text.
QStringList characterCells(QLatin1StringView characters) {
    QStringList cells;
    for (const QChar c : QString(characters))
        cells << QString(c);
    return cells;
}

} // namespace

class tst_ProtocolFrame : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void protocolNames();
    void slotCodeFromIndexTreatsUnknownAsNone_data();
    void slotCodeFromIndexTreatsUnknownAsNone();
    void compose_data();
    void compose();
    void cellsStopAtTheLimitButBytesDoNot();
};

void tst_ProtocolFrame::protocolNames() {
    // The position of a name is its item index, so this order must stay in step with the slot
    // codes: "data" is item 3 and "LRC" is item 12.
    const QStringList expected{"-",     "stx",   "etx",         "data",      "Check Sum", "xor", "-xor",
                               "CRC16", "CRC32", "Enter($D$A)", "ModbusCRC", "CCITT16",   "LRC"};
    QStringList names;
    for (const QLatin1StringView name : ProtocolNames)
        names << QString(name);
    QCOMPARE(names, expected);
}

void tst_ProtocolFrame::slotCodeFromIndexTreatsUnknownAsNone_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("code");
    QTest::newRow("no selection") << -1 << int(SlotCode::None);
    QTest::newRow("first") << 0 << int(SlotCode::None);
    QTest::newRow("data") << 3 << int(SlotCode::Data);
    QTest::newRow("last of the first ten") << 9 << int(SlotCode::Enter);
    QTest::newRow("modbus crc") << 10 << int(SlotCode::ModbusCrc);
    QTest::newRow("last") << 12 << int(SlotCode::Lrc);
    // There are 13 names, so 12 is the last valid index and 13 falls back to None, just as -1
    // does.
    QTest::newRow("past the table") << 13 << int(SlotCode::None);
}

void tst_ProtocolFrame::slotCodeFromIndexTreatsUnknownAsNone() {
    QFETCH(int, index);
    QFETCH(int, code);
    QCOMPARE(int(slotCodeFromIndex(index)), code);
}

void tst_ProtocolFrame::compose_data() {
    QTest::addColumn<QList<int>>("slots");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("cells");

    const QByteArray digits("123456789");
    const QStringList digitCells = characterCells(QLatin1StringView("123456789"));

    // The sum is sent as two text characters, each with its own cell, while stx and etx are single
    // raw bytes shown as bare hex. Enter yields two bytes, shown in parentheses.
    QTest::newRow("stx data etx sum enter")
        << QList<int>{1, 3, 2, 4, 9} << digits << "\x02" + digits + "\x03" + "DD\r\n"
        << QStringList{"02"} + digitCells + QStringList{"03", "D", "D", "(0d)", "(0a)"};
    // Both XOR values go out as one raw byte each, but their cells show two upper-case hex digits.
    QTest::newRow("xor and -xor") << QList<int>{3, 5, 6, 0, 0} << digits << QByteArray("123456789\x31\xB1")
                                  << digitCells + QStringList{"31", "B1"};
    // Each CRC is reduced to the two hex digits of its lowest byte: 0xBB3D gives 3D, and the CRC32
    // ending in D9 gives D9.
    QTest::newRow("crc characters") << QList<int>{7, 8, 0, 0, 0} << digits << QByteArray("3DD9")
                                    << QStringList{"3", "D", "D", "9"};
    QTest::newRow("default slots send the payload alone")
        << QList<int>{3, 0, 0, 0, 0} << digits << digits << digitCells;
    QTest::newRow("all slots none") << QList<int>{0, 0, 0, 0, 0} << digits << QByteArray() << QStringList();
    QTest::newRow("no selection acts as none")
        << QList<int>{-1, 3, -1, -1, -1} << digits << digits << digitCells;
    // The length 4 is needed because the literal contains a NUL. "00FF" is joined separately,
    // since its digits would otherwise be read as part of the \x80 escape. In slot order the
    // output is sum 00, raw 0x00, raw 0x80, CRC16 00 and CRC32 FF.
    QTest::newRow("checks of an empty payload")
        << QList<int>{4, 5, 6, 7, 8} << QByteArray() << QByteArray("00\0\x80", 4) + "00FF"
        << QStringList{"0", "0", "00", "80", "0", "0", "F", "F"};
    // Checks never cover framing bytes, other checks or a second copy of the payload.
    QTest::newRow("checks over the payload alone")
        << QList<int>{4, 3, 3, 1, 4} << QByteArray("A") << QByteArray("41AA\x02") + "41"
        << QStringList{"4", "1", "A", "A", "02", "4", "1"};
    // Covers the edges of what is shown as itself: blank and 0x80 become parenthesised hex, while
    // 0x7F stays a character. The explicit length keeps the trailing NUL in the payload.
    QTest::newRow("payload cells") << QList<int>{3, 0, 0, 0, 0} << QByteArray("\x20\x80\x7F\x00", 4)
                                   << QByteArray("\x20\x80\x7F\x00", 4)
                                   << QStringList{"(20)", "(80)", QString(QChar(0x7F)), "(00)"};
    // The CRC 0x8776 is sent as two raw bytes, low byte first. Its cells are bare hex, unlike the
    // unprintable payload bytes in parentheses; 0x6B is printable and shows as k.
    QTest::newRow("modbus rtu request")
        << QList<int>{3, 10, 0, 0, 0} << QByteArray::fromHex("1103006B0003")
        << QByteArray::fromHex("1103006B00037687")
        << QStringList{"(11)", "(03)", "(00)", "k", "(00)", "(03)", "76", "87"};
    // The LRC is taken over the six bytes that the hex text stands for, and is sent as the two
    // characters 7E.
    QTest::newRow("modbus ascii request")
        << QList<int>{3, 12, 9, 0, 0} << QByteArray("1103006B0003") << QByteArray("1103006B00037E\r\n")
        << characterCells(QLatin1StringView("1103006B00037E")) + QStringList{"(0d)", "(0a)"};
    // All four digits are sent as text with the high byte first, unlike the ModbusCRC slot, which
    // sends two raw bytes with the low one first.
    QTest::newRow("ccitt characters")
        << QList<int>{11, 0, 0, 0, 0} << digits << QByteArray("29B1") << QStringList{"2", "9", "B", "1"};
    QTest::newRow("xor of ff keeps its top bit") << QList<int>{5, 6, 0, 0, 0} << QByteArray(1, '\xFF')
                                                 << QByteArray("\xFF\xFF") << QStringList{"FF", "FF"};
}

void tst_ProtocolFrame::compose() {
    QFETCH(QList<int>, slots);
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, cells);
    const ComposedFrame frame = ComposeFrame(slotCodes(slots), payload, gridCells);
    QCOMPARE(frame.bytes, bytes);
    QCOMPARE(frame.cells, cells);
}

// The frame has 1 + 600 + 2 = 603 bytes but only 500 cells: one for stx and 499 for payload, so
// the last cell is an x and Enter is not shown.
void tst_ProtocolFrame::cellsStopAtTheLimitButBytesDoNot() {
    const QByteArray payload(600, 'x');
    const std::vector<SlotCode> codes{SlotCode::Stx, SlotCode::Data, SlotCode::Enter};

    const ComposedFrame frame = ComposeFrame(codes, payload, gridCells);
    QCOMPARE(frame.bytes, "\x02" + payload + "\r\n");
    QCOMPARE(frame.cells.size(), gridCells);
    QCOMPARE(frame.cells.first(), QStringLiteral("02"));
    QCOMPARE(frame.cells.last(), QStringLiteral("x"));

    // A limit of 0 suppresses every cell and must leave the bytes identical.
    const ComposedFrame hidden = ComposeFrame(codes, payload, 0);
    QCOMPARE(hidden.bytes, frame.bytes);
    QVERIFY(hidden.cells.isEmpty());
}

QTEST_GUILESS_MAIN(tst_ProtocolFrame)
#include "tst_ProtocolFrame.moc"
