#include "codec/DeviceChecks.h"
#include "framing/DecoderRegistry.h"
#include "framing/ModbusDecoder.h"

#include <QTest>

namespace {

constexpr quint8 unit = 0x11;
constexpr qint64 answerUs = 12345;

// An RTU frame of unit 0x11 with the PDU given in hex, and its CRC.
QByteArray rtu(const char* pduHex) {
    const QByteArray body = char(unit) + QByteArray::fromHex(pduHex);
    return body + LowByteFirst(CalcCrc16Modbus(body));
}

Frame frameAt(QByteArray bytes, qint64 monotonicUs, Direction direction = Direction::Rx) {
    Frame frame;
    frame.bytes = std::move(bytes);
    frame.monotonicUs = monotonicUs;
    frame.direction = direction;
    return frame;
}

} // namespace

class tst_ModbusDecoder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requestAndResponse_data();
    void requestAndResponse();
    void lone_data();
    void lone();
    void badCrc();
    void ascii_data();
    void ascii();
    void answerPairsWithTheLastRequestOfItsUnit();
    void resetForgetsTheRequest();
    void linesWrittenLaterReadAlike();
    void registry();
};

// The examples of the Modbus application protocol's function descriptions, sent to unit 0x11.
void tst_ModbusDecoder::requestAndResponse_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QString>("requestLine");
    QTest::addColumn<QString>("responseLine");
    const auto row = [](const char* name, const char* request, const char* response, const char* requestText,
                        const char* responseText) {
        QTest::newRow(name) << rtu(request) << rtu(response)
                            << QString::fromUtf8(QByteArray("unit 17 ") + requestText + " · CRC ✓")
                            << QString::fromUtf8(QByteArray("unit 17 ") + responseText +
                                                 " · CRC ✓ · answer after 12.345 ms");
    };
    row("read coils", "0100130013", "0103CD6B05", "Read Coils start 19 count 19",
        "Read Coils 19 coils: 1011001111010110101");
    row("read discrete inputs", "0200C40016", "0203ACDB35", "Read Discrete Inputs start 196 count 22",
        "Read Discrete Inputs 22 inputs: 0011010111011011101011");
    row("read holding registers", "03006B0003", "0306022B00000064",
        "Read Holding Registers start 107 count 3", "Read Holding Registers 3 registers: 555 0 100");
    row("read input register", "0400080001", "0402000A", "Read Input Registers start 8 count 1",
        "Read Input Registers 1 register: 10");
    row("write single coil", "0500ACFF00", "0500ACFF00", "Write Single Coil address 172 ON",
        "Write Single Coil address 172 ON");
    row("write single register", "0600010003", "0600010003", "Write Single Register address 1 value 3",
        "Write Single Register address 1 value 3");
    row("read exception status", "07", "076D", "Read Exception Status", "Read Exception Status status 0x6D");
    row("diagnostics", "080000A537", "080000A537", "Diagnostics sub-function 0 data A5 37",
        "Diagnostics sub-function 0 data A5 37");
    row("get comm event counter", "0B", "0BFFFF0108", "Get Comm Event Counter",
        "Get Comm Event Counter status 0xFFFF events 264");
    row("write multiple coils", "0F0013000A02CD01", "0F0013000A",
        "Write Multiple Coils start 19 count 10: 1011001110", "Write Multiple Coils start 19 count 10");
    row("write multiple registers", "100001000204000A0102", "1000010002",
        "Write Multiple Registers start 1 count 2: 10 258", "Write Multiple Registers start 1 count 2");
    row("mask write register", "16000400F20025", "16000400F20025",
        "Mask Write Register address 4 AND 0x00F2 OR 0x0025",
        "Mask Write Register address 4 AND 0x00F2 OR 0x0025");
    row("read/write multiple registers", "170003000600 0E000306 00FF00FF00FF", "170C00FE0ACD00010003000D00FF",
        "Read/Write Multiple Registers read start 3 count 6, write start 14 count 3: 255 255 255",
        "Read/Write Multiple Registers 6 registers: 254 2765 1 3 13 255");
    row("read fifo queue", "1804DE", "1800060002 01B81284", "Read FIFO Queue address 1246",
        "Read FIFO Queue 2 registers: 440 4740");
    row("exception", "0104A10001", "8102", "Read Coils start 1185 count 1",
        "Read Coils exception 2: Illegal Data Address");
    row("exception of a function the table does not name", "41", "C101", "function 0x41",
        "function 0x41 exception 1: Illegal Function");
    row("exception code the table does not name", "0B", "8B07", "Get Comm Event Counter",
        "Get Comm Event Counter exception 7");
}

void tst_ModbusDecoder::requestAndResponse() {
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, response);
    QFETCH(QString, requestLine);
    QFETCH(QString, responseLine);
    ModbusDecoder decoder(ModbusTransport::Rtu);
    const DecodedFrame asked = decoder.decode(frameAt(request, 1000, Direction::Tx));
    QCOMPARE(asked.line, requestLine);
    QCOMPARE(asked.check.verdict, FrameCheck::Verdict::Good);
    QCOMPARE(asked.answers, std::nullopt);
    const DecodedFrame answered = decoder.decode(frameAt(response, 1000 + answerUs));
    QCOMPARE(answered.line, responseLine);
    QCOMPARE(answered.answers, (FramePairing{0, answerUs}));
}

// Frames with no request before them: a response is read as one, what is neither is shown raw.
void tst_ModbusDecoder::lone_data() {
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("line");
    QTest::newRow("response with no request")
        << rtu("0306022B00000064") << "unit 17 Read Holding Registers 3 registers: 555 0 100 · CRC ✓";
    QTest::newRow("coils with no request to count them")
        << rtu("0103CD6B05") << "unit 17 Read Coils status CD 6B 05 · CRC ✓";
    QTest::newRow("a count beyond the protocol's")
        << rtu("0300000100") << "unit 17 Read Holding Registers data 00 00 01 00 · CRC ✓";
    QTest::newRow("a byte count that lies")
        << rtu("0306022B") << "unit 17 Read Holding Registers data 06 02 2B · CRC ✓";
    QTest::newRow("many registers are shortened")
        << rtu(QByteArray("0350" + QByteArray(160, 'A')).constData())
        << QString("unit 17 Read Holding Registers 40 registers:" + QString(" 43690").repeated(32) +
                   " … · CRC ✓");
    QTest::newRow("too short for RTU") << QByteArray::fromHex("110300") << "not a Modbus RTU frame (3 bytes)";
}

void tst_ModbusDecoder::lone() {
    QFETCH(QByteArray, frame);
    QFETCH(QString, line);
    ModbusDecoder decoder(ModbusTransport::Rtu);
    const DecodedFrame decoded = decoder.decode(frameAt(frame, 0));
    QCOMPARE(decoded.line, line);
    QCOMPARE(decoded.answers, std::nullopt);
}

void tst_ModbusDecoder::badCrc() {
    ModbusDecoder decoder(ModbusTransport::Rtu);
    const DecodedFrame decoded = decoder.decode(frameAt(QByteArray::fromHex("1103006B00038776"), 0));
    QCOMPARE(decoded.line,
             QString("unit 17 Read Holding Registers start 107 count 3 · CRC ✗ expected 76 87"));
    QCOMPARE(decoded.check, (FrameCheck{FrameCheck::Verdict::Bad, QByteArray::fromHex("7687")}));
}

void tst_ModbusDecoder::ascii_data() {
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("verdict");
    QTest::newRow("read holding registers")
        << QByteArray(":1103006B00037E\r\n") << "unit 17 Read Holding Registers start 107 count 3 · LRC ✓"
        << int(FrameCheck::Verdict::Good);
    QTest::newRow("lower-case digits")
        << QByteArray(":1103006b00037e\r\n") << "unit 17 Read Holding Registers start 107 count 3 · LRC ✓"
        << int(FrameCheck::Verdict::Good);
    QTest::newRow("wrong LRC") << QByteArray(":1103006B00037F\r\n")
                               << "unit 17 Read Holding Registers start 107 count 3 · LRC ✗ expected 7E"
                               << int(FrameCheck::Verdict::Bad);
    QTest::newRow("no colon") << QByteArray("1103006B00037E\r\n") << "not a Modbus ASCII frame (16 bytes)"
                              << int(FrameCheck::Verdict::None);
    QTest::newRow("not hexadecimal") << QByteArray(":11G3006B00037E\r\n")
                                     << "not a Modbus ASCII frame (17 bytes)"
                                     << int(FrameCheck::Verdict::None);
    QTest::newRow("odd digits") << QByteArray(":1103006B00037\r\n") << "not a Modbus ASCII frame (16 bytes)"
                                << int(FrameCheck::Verdict::None);
    QTest::newRow("no line end") << QByteArray(":1103006B00037E") << "not a Modbus ASCII frame (15 bytes)"
                                 << int(FrameCheck::Verdict::None);
}

void tst_ModbusDecoder::ascii() {
    QFETCH(QByteArray, frame);
    QFETCH(QString, line);
    QFETCH(int, verdict);
    ModbusDecoder decoder(ModbusTransport::Ascii);
    const DecodedFrame decoded = decoder.decode(frameAt(frame, 0));
    QCOMPARE(decoded.line, line);
    QCOMPARE(int(decoded.check.verdict), verdict);
}

void tst_ModbusDecoder::answerPairsWithTheLastRequestOfItsUnit() {
    ModbusDecoder decoder(ModbusTransport::Rtu);
    decoder.decode(frameAt(rtu("03006B0003"), 0));                             // 0: superseded
    decoder.decode(frameAt(rtu("0400080001"), 100));                           // 1
    const Frame otherUnit = frameAt(QByteArray::fromHex("1204 02 000A"), 200); // 2: no CRC, not ours
    QCOMPARE(decoder.decode(otherUnit).answers, std::nullopt);
    QCOMPARE(decoder.decode(frameAt(rtu("0306022B00000064"), 300)).answers, std::nullopt);
    QCOMPARE(decoder.decode(frameAt(rtu("0402000A"), 400)).answers, (FramePairing{1, 300}));
    // Answered once: a repeat of the response is no answer.
    QCOMPARE(decoder.decode(frameAt(rtu("0402000A"), 500)).answers, std::nullopt);
}

void tst_ModbusDecoder::resetForgetsTheRequest() {
    ModbusDecoder decoder(ModbusTransport::Rtu);
    decoder.decode(frameAt(rtu("03006B0003"), 0));
    decoder.reset();
    QCOMPARE(decoder.decode(frameAt(rtu("0306022B00000064"), 10)).answers, std::nullopt);
    decoder.decode(frameAt(rtu("03006B0003"), 20));
    QCOMPARE(decoder.decode(frameAt(rtu("0306022B00000064"), 30)).answers, (FramePairing{1, 10}));
}

// A list keeps the readings and writes a row's line when it shows, in any order.
void tst_ModbusDecoder::linesWrittenLaterReadAlike() {
    const QList<Frame> frames{frameAt(rtu("0100130013"), 0), frameAt(rtu("0103CD6B05"), 2500),
                              frameAt(rtu("8102"), 3000), frameAt(QByteArray::fromHex("11"), 3100)};
    ModbusDecoder atOnce(ModbusTransport::Rtu);
    QStringList expected;
    for (const Frame& frame : frames)
        expected += atOnce.decode(frame).line;
    ModbusDecoder later(ModbusTransport::Rtu);
    QList<FrameReading> readings;
    for (const Frame& frame : frames)
        readings += later.read(frame);
    for (qsizetype i = frames.size() - 1; i >= 0; --i)
        QCOMPARE(later.line(frames[i], readings[i]), expected[i]);
    QCOMPARE(expected[1],
             QString("unit 17 Read Coils 19 coils: 1011001111010110101 · CRC ✓ · answer after 2.500 ms"));
}

void tst_ModbusDecoder::registry() {
    QVERIFY(isFrameDecoderName("modbus-rtu"));
    QVERIFY(isFrameDecoderName("modbus-ascii"));
    QVERIFY(!isFrameDecoderName("modbus"));
    QVERIFY(!isFrameDecoderName(""));
    QStringList names;
    for (const DecoderEntry& entry : frameDecoders()) {
        names += entry.name;
        QVERIFY(makeFrameDecoder(QByteArray(entry.name.data(), entry.name.size())));
        QVERIFY(!entry.title.isEmpty());
    }
    QCOMPARE(names, (QStringList{"modbus-rtu", "modbus-ascii", "nmea"}));
    QCOMPARE(makeFrameDecoder("nothing"), nullptr);
    const std::unique_ptr<FrameDecoder> ascii = makeFrameDecoder("modbus-ascii");
    QVERIFY(ascii);
    QCOMPARE(ascii->decode(frameAt(":1103006B00037E\r\n", 0)).check.verdict, FrameCheck::Verdict::Good);
}

QTEST_GUILESS_MAIN(tst_ModbusDecoder)
#include "tst_ModbusDecoder.moc"
