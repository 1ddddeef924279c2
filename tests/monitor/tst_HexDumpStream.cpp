#include "HexDumpStream.h"

#include <QTest>
#include <deque>

class tst_HexDumpStream : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsLinesWithinCapacity();
    void dropsOnlyWholeLinesOldestFirst();
    void smallBatchesAreDroppedTogether();
    void clearForgetsLinesAndDrops();
};

void tst_HexDumpStream::keepsLinesWithinCapacity() {
    HexDumpStream stream(25);
    stream.appendLines("aaaaaaaa\r\n");
    stream.appendLines("bbbbbbbb\r\n");
    QCOMPARE(stream.contents(), QByteArray("aaaaaaaa\r\nbbbbbbbb\r\n"));
    QCOMPARE(stream.droppedLines(), 0);

    stream.appendLines("ccccc\r\n");
    QCOMPARE(stream.contents(), QByteArray("bbbbbbbb\r\nccccc\r\n"));
    QCOMPARE(stream.size(), 17);
    QCOMPARE(stream.droppedLines(), 1);
}

void tst_HexDumpStream::dropsOnlyWholeLinesOldestFirst() {
    // Lines of many lengths, some longer than the whole capacity, far more than fit, in batches of
    // one to five lines: the stream always holds the newest batches that fit together, whole, however
    // its storage is moved around underneath; of a batch too large by itself, its newest lines.
    constexpr qsizetype capacity = 100;
    HexDumpStream stream(capacity);
    std::deque<QByteArrayList> kept;
    qsizetype keptSize = 0;
    qint64 dropped = 0;
    int number = 0;
    for (int round = 0; round < 1000; ++round) {
        QByteArrayList batch;
        for (int i = 0; i <= round % 5; ++i, ++number)
            batch << QByteArray::number(number) + QByteArray(number % 29 == 0 ? 120 : number % 37, 'x') +
                         "\r\n";
        stream.appendLines(batch.join());
        if (batch.join().size() > capacity) {
            for (const QByteArrayList& old : kept)
                dropped += old.size();
            kept.clear();
            keptSize = 0;
            while (batch.join().size() > capacity) {
                batch.removeFirst();
                ++dropped;
            }
        }
        while (keptSize + batch.join().size() > capacity) {
            keptSize -= kept.front().join().size();
            dropped += kept.front().size();
            kept.pop_front();
        }
        if (!batch.isEmpty()) {
            kept.push_back(batch);
            keptSize += batch.join().size();
        }

        QByteArray expected;
        for (const QByteArrayList& keptBatch : kept)
            expected += keptBatch.join();
        QCOMPARE(stream.contents(), expected);
        QCOMPARE(stream.droppedLines(), dropped);
    }
}

void tst_HexDumpStream::smallBatchesAreDroppedTogether() {
    // Single lines are joined into records of at least a 4096th of the capacity (here 11 lines of
    // 6 bytes), which go whole: never more than the capacity, never less than a record below it.
    constexpr qsizetype capacity = 256 * 1024;
    constexpr int lines = 60000;
    const QByteArray line = "0123\r\n";
    HexDumpStream stream(capacity);
    for (int i = 0; i < lines; ++i)
        stream.appendLines(line);
    QCOMPARE(stream.droppedLines() % 11, 0);
    QVERIFY(stream.size() <= capacity);
    QVERIFY(stream.size() > capacity - 11 * line.size());
    QCOMPARE(stream.size() / line.size() + stream.droppedLines(), lines);
    QVERIFY(stream.contents().startsWith(line));
}

void tst_HexDumpStream::clearForgetsLinesAndDrops() {
    HexDumpStream stream(12);
    for (int i = 0; i < 5; ++i)
        stream.appendLines("12345\r\n");
    QCOMPARE(stream.droppedLines(), 4);
    stream.clear();
    QCOMPARE(stream.size(), 0);
    QCOMPARE(stream.droppedLines(), 0);
    stream.appendLines("67\r\n");
    QCOMPARE(stream.contents(), QByteArray("67\r\n"));
}

QTEST_MAIN(tst_HexDumpStream)
#include "tst_HexDumpStream.moc"
