#include "FramerFeed.h"
#include "framing/DelimiterFramer.h"
#include "framing/GapFramer.h"

#include <QTest>

namespace {

struct Read {
    QByteArray bytes;
    qint64 monotonicUs = 0;
};
using Reads = QList<Read>;

// Modbus RTU at 9600 baud, 8N1: 3.5 characters of 10 bits.
constexpr qint64 rtuGapUs = 3646;

// Each frame with the time of its first read and the time since the previous frame.
QByteArrayList timedFrames(const QList<Frame>& frames) {
    QByteArrayList texts;
    for (const Frame& frame : frames) {
        QByteArray text = describeFrame(frame) + " @" + QByteArray::number(frame.monotonicUs);
        if (frame.sincePreviousUs)
            text += " +" + QByteArray::number(*frame.sincePreviousUs);
        texts += text;
    }
    return texts;
}

std::unique_ptr<const Framer> framerEndingAt(const QByteArray& end) {
    if (end.isEmpty())
        return std::make_unique<GapFramer>();
    return std::make_unique<DelimiterFramer>(QByteArray(), end);
}

} // namespace

Q_DECLARE_METATYPE(Reads)

class tst_FrameAssembler : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frames_data();
    void frames();
    void deadlineFollowsTheLastRead();
    void flushBeforeTheDeadlineKeepsTheFrame();
    void wallTimeOfTheFirstRead();
    void resetDropsTheUnfinishedFrame();
    void directionIsCarried();
};

void tst_FrameAssembler::frames_data() {
    QTest::addColumn<QByteArray>("end"); // empty: the gap framing
    QTest::addColumn<qint64>("silenceUs");
    QTest::addColumn<qsizetype>("limit");
    QTest::addColumn<Reads>("reads");
    QTest::addColumn<qint64>("flushAt"); // -1: no flush
    QTest::addColumn<QByteArrayList>("frames");
    const QByteArray gap;
    QTest::newRow("a frame split over reads within the gap")
        << gap << rtuGapUs << qsizetype(256)
        << Reads{{"\x11\x03", 0}, {QByteArray("\x00\x6B", 2), 1000}, {QByteArray("\x00\x03", 2), 2000}}
        << 2000 + rtuGapUs << QByteArrayList{QByteArray("\x11\x03\x00\x6B\x00\x03 @0", 9)};
    QTest::newRow("a silence of exactly the gap ends the frame")
        << gap << rtuGapUs << qsizetype(256) << Reads{{"A", 0}, {"B", rtuGapUs}} << qint64(-1)
        << QByteArrayList{"A @0"};
    QTest::newRow("one microsecond less does not")
        << gap << rtuGapUs << qsizetype(256) << Reads{{"A", 0}, {"B", rtuGapUs - 1}} << 2 * rtuGapUs
        << QByteArrayList{"AB @0"};
    QTest::newRow("the gap counts from the last read, not the first")
        << gap << qint64(100) << qsizetype(256) << Reads{{"A", 0}, {"B", 90}, {"C", 180}, {"D", 280}}
        << qint64(380) << QByteArrayList{"ABC @0", "D @280 +280"};
    QTest::newRow("a late flush closes as the read would have")
        << gap << qint64(100) << qsizetype(256) << Reads{{"A", 0}, {"B", 500}} << qint64(1000)
        << QByteArrayList{"A @0", "B @500 +500"};
    QTest::newRow("an endless frame without a gap is cut at the bound")
        << gap << qint64(100) << qsizetype(4) << Reads{{"abcdef", 0}, {"ghij", 50}} << qint64(150)
        << QByteArrayList{"abcd [cut] @0", "efgh [cut] @0 +0", "ij @50 +50"};
    QTest::newRow("frames after the first in a read take its time")
        << QByteArray("\n") << qint64(0) << qsizetype(256) << Reads{{"ab", 0}, {"c\nd\ne", 700}} << qint64(-1)
        << QByteArrayList{"abc\n @0", "d\n @700 +700"};
    QTest::newRow("a delimiter split over reads far apart")
        << QByteArray("\r\n") << qint64(0) << qsizetype(256) << Reads{{"ok\r", 0}, {"\n", 900000}}
        << qint64(-1) << QByteArrayList{"ok\r\n @0"};
    QTest::newRow("a silence cuts a line short when set")
        << QByteArray("\r\n") << qint64(1000) << qsizetype(256) << Reads{{"ok\r", 0}, {"\nnext\r\n", 1000}}
        << qint64(-1) << QByteArrayList{"ok\r [unfinished] @0", "\nnext\r\n @1000 +1000"};
}

void tst_FrameAssembler::frames() {
    QFETCH(QByteArray, end);
    QFETCH(qint64, silenceUs);
    QFETCH(qsizetype, limit);
    QFETCH(Reads, reads);
    QFETCH(qint64, flushAt);
    QFETCH(QByteArrayList, frames);
    FrameAssembler assembler(framerEndingAt(end), Direction::Rx, {silenceUs, limit});
    QList<Frame> out;
    for (const Read& read : reads)
        assembler.feed(read.bytes, read.monotonicUs, 0, out);
    if (flushAt >= 0)
        assembler.flush(flushAt, out);
    QCOMPARE(timedFrames(out), frames);
}

void tst_FrameAssembler::deadlineFollowsTheLastRead() {
    FrameAssembler assembler(std::make_unique<GapFramer>(), Direction::Rx, {rtuGapUs, 256});
    QList<Frame> out;
    QCOMPARE(assembler.deadline(), std::nullopt);
    assembler.feed("A", 1000, 0, out);
    QCOMPARE(assembler.deadline(), 1000 + rtuGapUs);
    assembler.feed("B", 2000, 0, out);
    QCOMPARE(assembler.deadline(), 2000 + rtuGapUs);
    assembler.flush(2000 + rtuGapUs, out);
    QCOMPARE(assembler.deadline(), std::nullopt);
    QCOMPARE(timedFrames(out), QByteArrayList{"AB @1000"});

    FrameAssembler noSilence(framerEndingAt("\n"), Direction::Rx, {0, 256});
    noSilence.feed("A", 0, 0, out);
    QCOMPARE(noSilence.deadline(), std::nullopt);
}

void tst_FrameAssembler::flushBeforeTheDeadlineKeepsTheFrame() {
    FrameAssembler assembler(std::make_unique<GapFramer>(), Direction::Rx, {rtuGapUs, 256});
    QList<Frame> out;
    assembler.feed("A", 0, 0, out);
    assembler.flush(rtuGapUs - 1, out);
    QVERIFY(out.isEmpty());
    QCOMPARE(assembler.pendingSize(), 1);
    assembler.feed("B", rtuGapUs, 0, out);
    QCOMPARE(timedFrames(out), QByteArrayList{"A @0"});
}

void tst_FrameAssembler::wallTimeOfTheFirstRead() {
    FrameAssembler assembler(framerEndingAt("\n"), Direction::Rx, {0, 256});
    QList<Frame> out;
    assembler.feed("a", 10, 1'700'000'000'000'000, out);
    assembler.feed("b\n", 20, 1'700'000'000'000'010, out);
    QCOMPARE(out.size(), 1);
    QCOMPARE(out[0].wallUs, 1'700'000'000'000'000);
    QCOMPARE(out[0].monotonicUs, 10);
}

void tst_FrameAssembler::resetDropsTheUnfinishedFrame() {
    FrameAssembler assembler(framerEndingAt("\n"), Direction::Rx, {0, 256});
    QList<Frame> out;
    assembler.feed("x\nstale", 0, 0, out);
    assembler.reset();
    assembler.feed("fresh\n", 500, 0, out);
    QCOMPARE(timedFrames(out), (QByteArrayList{"x\n @0", "fresh\n @500"}));
}

void tst_FrameAssembler::directionIsCarried() {
    FrameAssembler assembler(framerEndingAt("\n"), Direction::Tx, {0, 256});
    QList<Frame> out;
    assembler.feed("sent\n", 0, 0, out);
    QCOMPARE(out.size(), 1);
    QCOMPARE(out[0].direction, Direction::Tx);
}

QTEST_GUILESS_MAIN(tst_FrameAssembler)
#include "tst_FrameAssembler.moc"
