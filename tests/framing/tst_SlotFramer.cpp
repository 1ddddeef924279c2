#include "FramerFeed.h"
#include "codec/DeviceChecks.h"
#include "framing/SlotFramer.h"

#include <QTest>

using Slots = QList<SlotCode>;
Q_DECLARE_METATYPE(Slots)

namespace {

using enum SlotCode;

const QByteArray digits("123456789");
// The payload of the digits framed by stx, data, etx, Check Sum, Enter($D$A).
const QByteArray digitsFrame = "\x02" + digits +
                               "\x03"
                               "DD\r\n";
const QByteArray modbusRequest = QByteArray::fromHex("1103006B0003");

} // namespace

class tst_SlotFramer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frames_data();
    void frames();
    void check_data();
    void check();
    void slotsThatComposeNothing();
};

void tst_SlotFramer::frames_data() {
    QTest::addColumn<Slots>("slots");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QByteArrayList>("frames");
    QTest::newRow("stx data etx check enter")
        << Slots{Stx, Data, Etx, CheckSum, Enter} << digitsFrame + digitsFrame
        << QByteArrayList{digitsFrame, digitsFrame};
    QTest::newRow("noise before stx") << Slots{Stx, Data, Etx, CheckSum, Enter} << "zz" + digitsFrame
                                      << QByteArrayList{"zz [unframed]", digitsFrame};
    QTest::newRow("the fixed slots after etx are waited for")
        << Slots{Stx, Data, Etx, CheckSum, Enter} << digitsFrame.first(12)
        << QByteArrayList{digitsFrame.first(12) + " [unfinished]"};
    QTest::newRow("lines") << Slots{Data, Enter, None, None, None} << QByteArray("ab\r\ncd\r\n")
                           << QByteArrayList{"ab\r\n", "cd\r\n"};
    QTest::newRow("empty slots are skipped")
        << Slots{None, Stx, None, Data, Etx} << QByteArray("\x02x\x03\x02y\x03")
        << QByteArrayList{"\x02x\x03", "\x02y\x03"};
    QTest::newRow("no end mark: a silence ends the frame")
        << Slots{Data, ModbusCrc} << modbusRequest + LowByteFirst(CalcCrc16Modbus(modbusRequest))
        << QByteArrayList{modbusRequest + LowByteFirst(CalcCrc16Modbus(modbusRequest))};
    QTest::newRow("fixed slots only") << Slots{Stx, Etx, None, None, None} << QByteArray("\x02\x03\x02\x03")
                                      << QByteArrayList{"\x02\x03", "\x02\x03"};
}

void tst_SlotFramer::frames() {
    QFETCH(Slots, slots);
    QFETCH(QByteArray, stream);
    QFETCH(QByteArrayList, frames);
    const FramerFactory make = [&] { return std::make_unique<SlotFramer>(slots); };
    COMPARE_IN_EVERY_CUT(make, stream, frames, 4096);
}

void tst_SlotFramer::check_data() {
    using Verdict = FrameCheck::Verdict;
    QTest::addColumn<Slots>("slots");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<FrameCheck>("check");
    const Slots digitSlots{Stx, Data, Etx, CheckSum, Enter};
    QTest::newRow("good check sum") << digitSlots << digitsFrame << FrameCheck{Verdict::Good, {}};
    QTest::newRow("wrong check sum") << digitSlots
                                     << "\x02" + digits +
                                            "\x03"
                                            "DE\r\n"
                                     << FrameCheck{Verdict::Bad, "DD"};
    QTest::newRow("payload changed") << digitSlots
                                     << QByteArray("\x02"
                                                   "123456780\x03"
                                                   "DD\r\n")
                                     << FrameCheck{Verdict::Bad, "D4"};
    QTest::newRow("no check to verify") << Slots{Data, Enter} << QByteArray("ab\r\n") << FrameCheck{};
    QTest::newRow("Modbus CRC") << Slots{Data, ModbusCrc} << modbusRequest + QByteArray::fromHex("7687")
                                << FrameCheck{Verdict::Good, {}};
    QTest::newRow("Modbus CRC bytes swapped")
        << Slots{Data, ModbusCrc} << modbusRequest + QByteArray::fromHex("8776")
        << FrameCheck{Verdict::Bad, QByteArray::fromHex("7687")};
    QTest::newRow("LRC between stx and etx")
        << Slots{Stx, Data, Lrc, Etx} << "\x02" + modbusRequest.toHex().toUpper() + "7E\x03"
        << FrameCheck{Verdict::Good, {}};
    QTest::newRow("two checks, both shown") << Slots{Data, Xor, Crc16}
                                            << QByteArray("A\x00"
                                                          "00",
                                                          4)
                                            << FrameCheck{Verdict::Bad, "AC0"}; // xor 0x41, CRC-16 0x30C0
    QTest::newRow("the payload twice") << Slots{Data, Xor, Data}
                                       << QByteArray("ab\x03"
                                                     "ab")
                                       << FrameCheck{Verdict::Good, {}};
    QTest::newRow("the two payloads differ") << Slots{Data, Xor, Data}
                                             << QByteArray("ab\x03"
                                                           "ac")
                                             << FrameCheck{Verdict::Bad, "\x03"};
    QTest::newRow("shorter than its fixed slots")
        << Slots{Stx, Data, Crc32, Etx} << QByteArray("\x02\x03") << FrameCheck{Verdict::Bad, {}};
}

void tst_SlotFramer::check() {
    QFETCH(Slots, slots);
    QFETCH(QByteArray, frame);
    QFETCH(FrameCheck, check);
    const FrameCheck verified = SlotFramer(slots).check(frame);
    QCOMPARE(int(verified.verdict), int(check.verdict));
    QCOMPARE(verified.expected, check.expected);
}

void tst_SlotFramer::slotsThatComposeNothing() {
    const Slots none{None, None, None, None, None};
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, SlotFramer{none});
}

QTEST_GUILESS_MAIN(tst_SlotFramer)
#include "tst_SlotFramer.moc"
