#include "HexDumpStream.h"

#include <QTest>
#include <deque>

class tst_HexDumpStream : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsLinesWithinCapacity();
    void dropsOnlyWholeLinesOldestFirst();
    void clearForgetsLinesAndDrops();
};

void tst_HexDumpStream::keepsLinesWithinCapacity() {
    HexDumpStream stream(25);
    stream.appendLine("aaaaaaaa\r\n");
    stream.appendLine("bbbbbbbb\r\n");
    QCOMPARE(stream.contents(), QByteArray("aaaaaaaa\r\nbbbbbbbb\r\n"));
    QCOMPARE(stream.droppedLines(), 0);

    stream.appendLine("ccccc\r\n");
    QCOMPARE(stream.contents(), QByteArray("bbbbbbbb\r\nccccc\r\n"));
    QCOMPARE(stream.size(), 17);
    QCOMPARE(stream.droppedLines(), 1);
}

void tst_HexDumpStream::dropsOnlyWholeLinesOldestFirst() {
    // Lines of many lengths, far more than fit: the stream always holds the newest lines that
    // fit together, whole, however its storage is moved around underneath.
    constexpr qsizetype capacity = 100;
    HexDumpStream stream(capacity);
    std::deque<QByteArray> kept;
    qsizetype keptSize = 0;
    qint64 dropped = 0;
    for (int i = 0; i < 2000; ++i) {
        const QByteArray line = QByteArray::number(i) + QByteArray(i % 37, 'x') + "\r\n";
        stream.appendLine(line);
        kept.push_back(line);
        keptSize += line.size();
        while (keptSize > capacity) {
            keptSize -= kept.front().size();
            kept.pop_front();
            ++dropped;
        }
        QByteArray expected;
        for (const QByteArray& keptLine : kept)
            expected += keptLine;
        QCOMPARE(stream.contents(), QByteArray(expected));
        QCOMPARE(stream.droppedLines(), dropped);
    }
}

void tst_HexDumpStream::clearForgetsLinesAndDrops() {
    HexDumpStream stream(12);
    for (int i = 0; i < 5; ++i)
        stream.appendLine("12345\r\n");
    QCOMPARE(stream.droppedLines(), 4);
    stream.clear();
    QCOMPARE(stream.size(), 0);
    QCOMPARE(stream.droppedLines(), 0);
    stream.appendLine("67\r\n");
    QCOMPARE(stream.contents(), QByteArray("67\r\n"));
}

QTEST_MAIN(tst_HexDumpStream)
#include "tst_HexDumpStream.moc"
