#include "plots/LineAssembler.h"

#include <QTest>

namespace {

// The lines of the reads, and the reads' numbers each line finished in.
QByteArrayList linesOf(LineAssembler& assembler, const QByteArrayList& reads) {
    QByteArrayList lines;
    for (qsizetype read = 0; read < reads.size(); ++read)
        assembler.add(reads[read], [&](QByteArrayView line) {
            lines.append(line.toByteArray() + '@' + QByteArray::number(read));
        });
    return lines;
}

} // namespace

class tst_LineAssembler : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void assembles_data() {
        QTest::addColumn<QByteArrayList>("reads");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<QByteArray>("unfinished");
        QTest::newRow("one read") << QByteArrayList{"a:1\nb:2\n"} << QByteArrayList{"a:1@0", "b:2@0"}
                                  << QByteArray();
        QTest::newRow("CR LF") << QByteArrayList{"1,2\r\n3\r\n"} << QByteArrayList{"1,2@0", "3@0"}
                               << QByteArray();
        QTest::newRow("split inside a line") << QByteArrayList{"temp:2", "1.5\nhum", ":40\n"}
                                             << QByteArrayList{"temp:21.5@1", "hum:40@2"} << QByteArray();
        QTest::newRow("split between CR and LF")
            << QByteArrayList{"x:1\r", "\n"} << QByteArrayList{"x:1@1"} << QByteArray();
        QTest::newRow("unfinished kept")
            << QByteArrayList{"a:1\na:"} << QByteArrayList{"a:1@0"} << QByteArray("a:");
        QTest::newRow("empty lines") << QByteArrayList{"\n\n"} << QByteArrayList{"@0", "@0"} << QByteArray();
    }
    void assembles() {
        QFETCH(QByteArrayList, reads);
        QFETCH(QByteArrayList, lines);
        QFETCH(QByteArray, unfinished);
        LineAssembler assembler;
        QCOMPARE(linesOf(assembler, reads), lines);
        QCOMPARE(assembler.unfinished().toByteArray(), unfinished);
    }

    // A stream without line ends is held only up to the bound; the over-long line is dropped
    // whole, however the reads cut it, and the next line reads again.
    void dropsOverlongLines_data() {
        QTest::addColumn<qsizetype>("readSize");
        QTest::newRow("one read") << qsizetype(1 << 20);
        QTest::newRow("reads of 1000") << qsizetype(1000);
        QTest::newRow("reads of 4096") << LineAssembler::MaxLineBytes;
    }
    void dropsOverlongLines() {
        QFETCH(qsizetype, readSize);
        const QByteArray stream = QByteArray(LineAssembler::MaxLineBytes + 1, '7') + "\nok:1\n" +
                                  QByteArray(LineAssembler::MaxLineBytes, '8') + "\n";
        LineAssembler assembler;
        QByteArrayList lines;
        for (qsizetype at = 0; at < stream.size(); at += readSize) {
            assembler.add(QByteArrayView(stream).sliced(at, std::min(readSize, stream.size() - at)),
                          [&](QByteArrayView line) {
                              lines.append(line.first(std::min<qsizetype>(5, line.size())).toByteArray());
                          });
            QVERIFY(assembler.unfinished().size() <= LineAssembler::MaxLineBytes);
        }
        QCOMPARE(lines, (QByteArrayList{"ok:1", "88888"}));
        QCOMPARE(assembler.overlongLines(), 1);
    }
};

QTEST_APPLESS_MAIN(tst_LineAssembler)
#include "tst_LineAssembler.moc"
