#include "DumpText.h"
#include "views/HexDumpStream.h"

#include <QTest>
#include <deque>

namespace {

// A line of 16 bytes made from its number, so that every line differs.
QByteArray lineOf(int number) {
    QByteArray line(16, '\0');
    for (int i = 0; i < 16; ++i)
        line[i] = static_cast<char>(number * 7 + i * 13);
    return line;
}

} // namespace

class tst_HexDumpStream : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesTheDumpFormat();
    void keepsTheNewestLinesWithinCapacity();
    void clearForgetsLinesAndDrops();
    void failedWriteIsReported();
    void linesAreNumberedAcrossDrops();
};

void tst_HexDumpStream::writesTheDumpFormat() {
    HexDumpStream stream;
    // The address wraps past 4 GiB.
    stream.appendLines(0xFFFFFFF0U, QByteArray("AB\r\n\x7f\xb0 ~0123456789") + QByteArray(14, 'z'));
    QCOMPARE(
        dumpText(stream),
        QByteArray(
            "fffffff0: 41 42 0d 0a 7f b0 20 7e 30 31 32 33 34 35 36 37   AB[0d][0a][7f][b0] ~01234567\r\n"
            "00000000: 38 39 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a 7a   89zzzzzzzzzzzzzz\r\n"));
}

void tst_HexDumpStream::keepsTheNewestLinesWithinCapacity() {
    // Batches of one to twelve lines, some larger than the whole capacity, far more than fit: the
    // stream always holds the newest lines that fit, at their addresses, however its ring turns.
    constexpr int capacityLines = 7;
    HexDumpStream stream(capacityLines * 16 + 5);
    int number = 0;
    qint64 dropped = 0;
    std::deque<int> kept;
    for (int batch = 0; batch < 300; ++batch) {
        QByteArray bytes;
        const quint32 address = static_cast<quint32>(number) * 16;
        for (int i = 0; i <= batch % 12; ++i, ++number) {
            bytes += lineOf(number);
            kept.push_back(number);
        }
        stream.appendLines(address, bytes);
        for (; kept.size() > capacityLines; kept.pop_front())
            ++dropped;

        HexDumpStream expected;
        for (const int line : kept)
            expected.appendLines(static_cast<quint32>(line) * 16, lineOf(line));
        QCOMPARE(dumpText(stream), dumpText(expected));
        QCOMPARE(stream.lineCount(), qint64(kept.size()));
        QCOMPARE(stream.droppedLines(), dropped);
    }
}

void tst_HexDumpStream::clearForgetsLinesAndDrops() {
    HexDumpStream stream(32);
    stream.appendLines(0, lineOf(0) + lineOf(1) + lineOf(2));
    QCOMPARE(stream.droppedLines(), 1);
    stream.clear();
    QCOMPARE(stream.lineCount(), 0);
    QCOMPARE(stream.droppedLines(), 0);
    QCOMPARE(dumpText(stream), QByteArray());
    stream.appendLines(0, QByteArray(16, 'a'));
    QCOMPARE(dumpText(stream), "00000000:" + QByteArray(16, 'a').toHex(' ').prepend(' ') + "   " +
                                   QByteArray(16, 'a') + "\r\n");
}

void tst_HexDumpStream::failedWriteIsReported() {
    HexDumpStream stream;
    stream.appendLines(0, QByteArray(16 * 5000, 'q')); // more text than one write takes
    QBuffer closed;
    QVERIFY(!stream.writeTo(closed));
}

// Lines keep their numbers from the clear on, dropped ones counted, and read whole across the
// ring's end.
void tst_HexDumpStream::linesAreNumberedAcrossDrops() {
    HexDumpStream stream(3 * 16);
    QByteArray bytes;
    for (int line = 0; line < 5; ++line)
        bytes += QByteArray(16, char('a' + line));
    stream.appendLines(0x100, bytes.first(2 * 16));
    stream.appendLines(0x120, bytes.sliced(2 * 16));
    QCOMPARE(stream.firstLine(), 2);
    QCOMPARE(stream.endLine(), 5);
    QCOMPARE(stream.lineAddress(2), quint32(0x120));
    QCOMPARE(stream.lineAddress(4), quint32(0x140));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(stream.line(4)), 16), QByteArray(16, 'e'));
    QCOMPARE(stream.keptBytes(), bytes.sliced(2 * 16));
    stream.clear();
    QCOMPARE(stream.endLine(), 0);
    QVERIFY(stream.keptBytes().isEmpty());
}

QTEST_MAIN(tst_HexDumpStream)
#include "tst_HexDumpStream.moc"
