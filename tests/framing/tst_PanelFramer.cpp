#include "FramerFeed.h"
#include "framing/DecoderRegistry.h"
#include "framing/PanelFramer.h"

#include <QTest>

namespace {

using enum SlotCode;

const SlotCode dataOnly[] = {Data, None, None, None, None};

FramingSettings framing(FramingMode mode) {
    FramingSettings settings;
    settings.mode = mode;
    return settings;
}

} // namespace

class tst_PanelFramer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void directionsAreFramedApart();
    void offMakesEachReadAFrame();
    void delimitersInTheEscapeLanguage();
    void modbusAsciiFramedAndDecoded();
    void protocolSlotsCarryTheirCheck();
    void slotsWithoutEndMarkEndOnTheGap();
    void autoGapFromTheLine();
    void timeoutClosesAnUnfinishedLine();
    void unusableSettingsAreRefused();
};

void tst_PanelFramer::directionsAreFramedApart() {
    PanelFramer framer(framing(FramingMode::EndDelimiter), std::nullopt, dataOnly);
    QList<Frame> out;
    framer.feed(Direction::Rx, "ab", 0, 0, out);
    framer.feed(Direction::Tx, "cd\r\n", 10, 0, out);
    framer.feed(Direction::Rx, "\r\n", 20, 0, out);
    QCOMPARE(describeFrames(out), (QByteArrayList{"cd\r\n", "ab\r\n"}));
    QCOMPARE(out[0].direction, Direction::Tx);
    QCOMPARE(out[1].direction, Direction::Rx);
    QCOMPARE(out[1].monotonicUs, 0);
}

void tst_PanelFramer::offMakesEachReadAFrame() {
    PanelFramer framer(FramingSettings(), std::nullopt, dataOnly);
    QList<Frame> out;
    framer.feed(Direction::Rx, "one", 0, 0, out);
    framer.feed(Direction::Rx, "two", 5, 0, out);
    framer.feed(Direction::Tx, "sent", 7, 0, out);
    QCOMPARE(describeFrames(out), (QByteArrayList{"one", "two", "sent"}));
    QCOMPARE(out[1].sincePreviousUs, 5);
    QCOMPARE(out[2].sincePreviousUs, std::nullopt); // the first one sent
    QCOMPARE(framer.deadline(), std::nullopt);
}

void tst_PanelFramer::delimitersInTheEscapeLanguage() {
    FramingSettings settings = framing(FramingMode::EndDelimiter);
    settings.endText = "{03}";
    PanelFramer framer(settings, std::nullopt, dataOnly);
    QList<Frame> out;
    framer.feed(Direction::Rx,
                "\x02"
                "A\x03\x02"
                "B\x03",
                0, 0, out);
    QCOMPARE(describeFrames(out), (QByteArrayList{"\x02"
                                                  "A\x03",
                                                  "\x02"
                                                  "B\x03"}));
}

void tst_PanelFramer::modbusAsciiFramedAndDecoded() {
    FramingSettings settings = framing(FramingMode::StartEndDelimiters);
    settings.startText = "{3A}";
    settings.endText = "^M^J";
    PanelFramer framer(settings, std::nullopt, dataOnly);
    QList<Frame> out;
    framer.feed(Direction::Tx, ":1103006B00037E\r\n", 0, 0, out);
    framer.feed(Direction::Rx, "noise:110306022B", 40000, 0, out);
    framer.feed(Direction::Rx, "0000006455\r\n", 41000, 0, out);
    QCOMPARE(describeFrames(out),
             (QByteArrayList{":1103006B00037E\r\n", "noise [unframed]", ":110306022B0000006455\r\n"}));

    const std::unique_ptr<FrameDecoder> decoder = makeFrameDecoder("modbus-ascii");
    QCOMPARE(decoder->decode(out[0]).line,
             QString("unit 17 Read Holding Registers start 107 count 3 · LRC ✓"));
    decoder->decode(out[1]);
    const DecodedFrame response = decoder->decode(out[2]);
    QCOMPARE(
        response.line,
        QString("unit 17 Read Holding Registers 3 registers: 555 0 100 · LRC ✓ · answer after 40.000 ms"));
    QCOMPARE(response.answers, (FramePairing{0, 40000}));
}

void tst_PanelFramer::protocolSlotsCarryTheirCheck() {
    const SlotCode slots[] = {Stx, Data, Etx, CheckSum, Enter};
    PanelFramer framer(framing(FramingMode::ProtocolSlots), std::nullopt, slots);
    QList<Frame> out;
    framer.feed(Direction::Rx,
                "\x02"
                "123456789\x03"
                "DD\r\n\x02"
                "123456789\x03"
                "D0\r\n",
                0, 0, out);
    QCOMPARE(out.size(), 2);
    QCOMPARE(out[0].check, (FrameCheck{FrameCheck::Verdict::Good, {}}));
    QCOMPARE(out[1].check, (FrameCheck{FrameCheck::Verdict::Bad, "DD"}));
}

void tst_PanelFramer::slotsWithoutEndMarkEndOnTheGap() {
    const SlotCode slots[] = {Data, ModbusCrc, None, None, None};
    FramingSettings settings = framing(FramingMode::ProtocolSlots);
    settings.gapUs = 1750;
    settings.timeoutUs = 900'000; // for framings that end on their own marks
    PanelFramer framer(settings, std::nullopt, slots);
    QList<Frame> out;
    framer.feed(Direction::Rx, QByteArray::fromHex("1103006B0003"), 100, 0, out);
    framer.feed(Direction::Rx, QByteArray::fromHex("7687"), 600, 0, out);
    QCOMPARE(framer.deadline(), 600 + 1750);
    framer.flush(600 + 1750, out);
    QCOMPARE(out.size(), 1);
    QCOMPARE(out[0].flags, FrameFlags());
    QCOMPARE(out[0].check.verdict, FrameCheck::Verdict::Good);
}

void tst_PanelFramer::autoGapFromTheLine() {
    PanelFramer framer(framing(FramingMode::Gap), CharacterFormat{9600, 8, false, 1}, dataOnly);
    QList<Frame> out;
    framer.feed(Direction::Rx, "\x11", 1000, 0, out);
    framer.feed(Direction::Tx, "\x12", 2000, 0, out);
    QCOMPARE(framer.deadline(), 1000 + 3646); // the earlier of the two directions'
    framer.flush(1000 + 3646, out);
    QCOMPARE(describeFrames(out), QByteArrayList{"\x11"});
    QCOMPARE(framer.deadline(), 2000 + 3646);
    framer.reset();
    QCOMPARE(framer.deadline(), std::nullopt);
}

void tst_PanelFramer::timeoutClosesAnUnfinishedLine() {
    FramingSettings settings = framing(FramingMode::EndDelimiter);
    settings.timeoutUs = 500'000;
    settings.gapUs = 10; // the gap belongs to the gap framing, not to lines
    PanelFramer framer(settings, std::nullopt, dataOnly);
    QList<Frame> out;
    framer.feed(Direction::Rx, "partial", 0, 0, out);
    framer.flush(499'999, out);
    QVERIFY(out.isEmpty());
    framer.flush(500'000, out);
    QCOMPARE(describeFrames(out), QByteArrayList{"partial [unfinished]"});
}

void tst_PanelFramer::unusableSettingsAreRefused() {
    FramingSettings noStart = framing(FramingMode::StartEndDelimiters);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, PanelFramer(noStart, std::nullopt, dataOnly));
    FramingSettings noEnd = framing(FramingMode::EndDelimiter);
    noEnd.endText = ":q"; // expands to nothing
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, PanelFramer(noEnd, std::nullopt, dataOnly));
    const SlotCode none[] = {None, None, None, None, None};
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             PanelFramer(framing(FramingMode::ProtocolSlots), std::nullopt, none));
}

QTEST_GUILESS_MAIN(tst_PanelFramer)
#include "tst_PanelFramer.moc"
