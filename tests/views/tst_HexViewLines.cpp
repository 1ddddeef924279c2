/*
 * Tests the generator that turns bytes into view lines, each a number of line ends and a text to
 * write after them. Each case gives a starting address, column and line-end count, then reads
 * lines until none is left.
 */
#include "views/HexViewLines.h"

#include <QTest>

class tst_HexViewLines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void makesTheLines_data();
    void makesTheLines();
};

void tst_HexViewLines::makesTheLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint32>("address");
    // How many bytes the row already holds; the address is that of the row, not of the next byte.
    QTest::addColumn<qsizetype>("column");
    QTest::addColumn<int>("lineEnds");
    QTest::addColumn<QByteArrayList>("lines"); // line ends, "|", text
    QTest::newRow("no bytes") << QByteArray() << 0u << qsizetype(0) << 0 << QByteArrayList{};
    // The explicit length keeps the leading zero byte, which would otherwise end the string. With
    // no line ends, the text has no address.
    QTest::newRow("continuing the row")
        << QByteArray("\x00\xff", 2) << 0u << qsizetype(3) << 0 << QByteArrayList{"0| 00 ff"};
    QTest::newRow("the byte that ends the row")
        << QByteArray("A") << 0x20u << qsizetype(15) << 0 << QByteArrayList{"0| 41", "1|00000030:"};
    // The seven line ends go before the first line alone; the next row follows after one.
    QTest::newRow("after a jump") << QByteArray("ABCDEFGHIJKLMNOPQ") << 0x1230u << qsizetype(0) << 7
                                  << QByteArrayList{
                                         "7|00001230: 41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50",
                                         "1|00001240: 51"};
    QTest::newRow("wrapping past 4 GiB")
        << QByteArray(16, 'z') << 0xFFFFFFF0u << qsizetype(0) << 1
        << QByteArrayList{"1|fffffff0:" + QByteArray(" 7a").repeated(16), "1|00000000:"};
}

void tst_HexViewLines::makesTheLines() {
    QFETCH(QByteArray, bytes);
    QFETCH(quint32, address);
    QFETCH(qsizetype, column);
    QFETCH(int, lineEnds);
    QFETCH(QByteArrayList, lines);
    HexViewLines view(bytes, address, column, lineEnds);
    QByteArrayList made;
    while (const std::optional<HexViewLine> line = view.next())
        made.append(QByteArray::number(line->lineEnds) + '|' + line->text.toByteArray());
    QCOMPARE(made, lines);
}

QTEST_MAIN(tst_HexViewLines)
#include "tst_HexViewLines.moc"
