#include "ModelRowsFixture.h"
#include "controls/CellText.h"

#include <QTest>

namespace {

// "가" and "나" in code page 949.
const QByteArray ga("\xB0\xA1");
const QByteArray na("\xB3\xAA");

} // namespace

class tst_CellText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void between_data();
    void between();
    void wordAt_data();
    void wordAt();
    void all();
    void digitPairs();
};

// Rows of 8 columns: "ab" + ga + "cdef" wraps into "gh", then a line end, then "ij".
void tst_CellText::between_data() {
    QTest::addColumn<int>("fromRow");
    QTest::addColumn<int>("fromColumn");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<int>("toColumn");
    QTest::addColumn<QString>("text");
    QTest::newRow("within a row") << 0 << 0 << 0 << 1 << QStringLiteral("ab");
    QTest::newRow("either order") << 0 << 1 << 0 << 0 << QStringLiteral("ab");
    QTest::newRow("left half takes the character") << 0 << 2 << 0 << 2 << QStringLiteral("가");
    QTest::newRow("right half takes the character") << 0 << 3 << 0 << 3 << QStringLiteral("가");
    QTest::newRow("ending on a left half") << 0 << 1 << 0 << 2 << QStringLiteral("b가");
    QTest::newRow("across a wrap: no line end") << 0 << 6 << 1 << 1 << QStringLiteral("efgh");
    QTest::newRow("across a line end") << 1 << 0 << 2 << 1 << QStringLiteral("gh\nij");
    QTest::newRow("past a row's end") << 1 << 1 << 1 << 7 << QStringLiteral("h");
}

void tst_CellText::between() {
    QFETCH(int, fromRow);
    QFETCH(int, fromColumn);
    QFETCH(int, toRow);
    QFETCH(int, toColumn);
    QFETCH(QString, text);
    ModelRowsFixture fixture;
    fixture.text("ab" + ga + "cdefgh").line().text("ij");
    const CellSpan span = CellText::between(fixture.rows, {fromRow, fromColumn}, {toRow, toColumn});
    QCOMPARE(CellText::text(fixture.rows, span), text);
}

void tst_CellText::wordAt_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("word");
    QTest::newRow("a word") << 1 << QStringLiteral("ab1");
    QTest::newRow("a blank alone") << 3 << QStringLiteral(" ");
    QTest::newRow("a sign alone") << 4 << QStringLiteral(":");
    QTest::newRow("double-byte characters are letters") << 6 << QStringLiteral("가나");
}

void tst_CellText::wordAt() {
    QFETCH(int, column);
    QFETCH(QString, word);
    ModelRowsFixture fixture(12);
    fixture.text("ab1 :," + ga + na);
    QCOMPARE(CellText::text(fixture.rows, CellText::wordAt(fixture.rows, {0, column})), word);
}

void tst_CellText::all() {
    ModelRowsFixture fixture;
    for (int line = 0; line < 10; ++line)
        fixture.text("L" + QByteArray::number(line)).line();
    fixture.text("end");
    QString expected;
    for (int line = 0; line < 10; ++line)
        expected += QStringLiteral("L%1\n").arg(line);
    QCOMPARE(CellText::text(fixture.rows, CellText::all(fixture.rows)), expected + QStringLiteral("end"));
}

// Digits pair from their run's start, wherever the span begins; text between is no byte.
void tst_CellText::digitPairs() {
    ModelRowsFixture fixture(16);
    fixture.text("ab").digits("0d0a").text("c1").digits("6b");
    const auto pairs = [&](int from, int to) {
        return CellText::digitPairs(fixture.rows, CellText::between(fixture.rows, {0, from}, {0, to}));
    };
    QCOMPARE(pairs(0, 15), QStringLiteral("0D 0A 6B"));
    QCOMPARE(pairs(3, 4), QStringLiteral("0D 0A"));
    QCOMPARE(pairs(6, 7), QString());
    QCOMPARE(CellText::text(fixture.rows, CellText::between(fixture.rows, {0, 0}, {0, 9})),
             QStringLiteral("ab0d0ac16b"));
}

QTEST_GUILESS_MAIN(tst_CellText)
#include "tst_CellText.moc"
