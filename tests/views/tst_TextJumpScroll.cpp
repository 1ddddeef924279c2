#include "views/TextJumpScroll.h"

#include <QTest>

namespace {

bool printable(char byte) {
    return byte >= 0x20 && byte <= 0x7E;
}

// The plan worked out cell by cell: the rows of the block's cells, and where the first row that
// stays begins.
TextJumpScroll cellByCell(const QByteArray& block, int cursorColumn, int columns, int rows) {
    const qsizetype start = std::min(cursorColumn, columns);
    qsizetype cells = 0;
    for (const char byte : block)
        cells += printable(byte) ? 1 : 2;
    const qsizetype hiddenRows = (start + cells - 1) / columns - rows;
    if (hiddenRows <= 0)
        return {};
    const qsizetype firstKeptCell = hiddenRows * columns - start;
    qsizetype cell = 0;
    for (qsizetype i = 0; i < block.size(); ++i) {
        if (cell == firstKeptCell)
            return {hiddenRows, i, false};
        if (cell + 1 == firstKeptCell && !printable(block[i]))
            return {hiddenRows, i, true};
        cell += printable(block[i]) ? 1 : 2;
    }
    return {hiddenRows, block.size(), false};
}

} // namespace

class tst_TextJumpScroll : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plansTheJump_data();
    void plansTheJump();
    void agreesWithCellByCellLayout_data();
    void agreesWithCellByCellLayout();
};

void tst_TextJumpScroll::plansTheJump_data() {
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("cursorColumn");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<qsizetype>("hiddenRows");
    QTest::addColumn<qsizetype>("firstByte");
    QTest::addColumn<bool>("secondDigitFirst");
    const QByteArray letters(50, 'x');
    QTest::newRow("empty block") << QByteArray() << 0 << 10 << 3 << qsizetype(0) << qsizetype(0) << false;
    QTest::newRow("no columns") << letters << 0 << 0 << 3 << qsizetype(0) << qsizetype(0) << false;
    QTest::newRow("no rows") << letters << 0 << 10 << 0 << qsizetype(0) << qsizetype(0) << false;
    // The row above the view still shows in its top margin, so one row more than the view fits.
    QTest::newRow("one row more than the view")
        << letters.left(40) << 0 << 10 << 3 << qsizetype(0) << qsizetype(0) << false;
    QTest::newRow("one row to hide") << letters << 0 << 10 << 3 << qsizetype(1) << qsizetype(10) << false;
    QTest::newRow("starting inside a row")
        << letters.left(45) << 5 << 10 << 3 << qsizetype(1) << qsizetype(5) << false;
    QTest::newRow("cursor at the row's end")
        << letters.left(40) << 10 << 10 << 3 << qsizetype(1) << qsizetype(0) << false;
    QTest::newRow("cursor past the row's end, as after a narrowing")
        << letters.left(40) << 14 << 10 << 3 << qsizetype(1) << qsizetype(0) << false;
    // 'A' and 14 marked bytes fill three rows but one cell: the next byte's first digit.
    QTest::newRow("marked byte split over the row boundary")
        << "A" + QByteArray(30, '\x01') << 0 << 10 << 3 << qsizetype(3) << qsizetype(15) << true;
    QTest::newRow("marked bytes ending the hidden rows")
        << QByteArray(40, '\x01') << 0 << 10 << 3 << qsizetype(4) << qsizetype(20) << false;
    QTest::newRow("hidden rows ending on a letter between marked bytes")
        << QByteArray("\x01\x01\x01\x01\x01Z\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01") << 0 << 11 << 1
        << qsizetype(1) << qsizetype(6) << false;
    QTest::newRow("a long block, split")
        << "A" + QByteArray(1000, '\x01') << 0 << 8 << 2 << qsizetype(248) << qsizetype(992) << true;
    QTest::newRow("a long block, not split")
        << QByteArray(2000, '\x01') + "x" << 0 << 80 << 25 << qsizetype(25) << qsizetype(1000) << false;
}

void tst_TextJumpScroll::plansTheJump() {
    QFETCH(QByteArray, block);
    QFETCH(int, cursorColumn);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(qsizetype, hiddenRows);
    QFETCH(qsizetype, firstByte);
    QFETCH(bool, secondDigitFirst);
    const TextJumpScroll jump = planTextJumpScroll(block, cursorColumn, columns, rows);
    QCOMPARE(jump.hiddenRows, hiddenRows);
    QCOMPARE(jump.firstByte, firstByte);
    QCOMPARE(jump.secondDigitFirst, secondDigitFirst);
}

void tst_TextJumpScroll::agreesWithCellByCellLayout_data() {
    QTest::addColumn<int>("cursorColumn");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("one column") << 0 << 1 << 1;
    QTest::newRow("narrow") << 3 << 7 << 2;
    QTest::newRow("text view's size") << 17 << 61 << 19;
    QTest::newRow("wide and tall") << 200 << 333 << 97;
}

void tst_TextJumpScroll::agreesWithCellByCellLayout() {
    QFETCH(int, cursorColumn);
    QFETCH(int, columns);
    QFETCH(int, rows);
    // Blocks of every length up to a few thousand bytes, text with marked runs of every length.
    QByteArray bytes;
    quint32 state = 7;
    for (int i = 0; i < 6000; ++i) {
        state = state * 1103515245U + 12345U;
        bytes.append(static_cast<char>(state >> 28 < 5 ? state >> 16 : 0x20 + (state >> 16) % 95));
    }
    for (qsizetype size = 0; size <= bytes.size(); size += 1 + size / 8) {
        const QByteArray block = bytes.left(size);
        const TextJumpScroll jump = planTextJumpScroll(block, cursorColumn, columns, rows);
        const TextJumpScroll expected = cellByCell(block, cursorColumn, columns, rows);
        QCOMPARE(jump.hiddenRows, expected.hiddenRows);
        QCOMPARE(jump.firstByte, expected.firstByte);
        QCOMPARE(jump.secondDigitFirst, expected.secondDigitFirst);
    }
}

QTEST_MAIN(tst_TextJumpScroll)
#include "tst_TextJumpScroll.moc"
