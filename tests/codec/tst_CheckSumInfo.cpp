#include "codec/CheckSumInfo.h"

#include <QTest>

namespace {

// Columns 1 and 2 of grid rows 1 to 6, row by row.
QStringList flatten(const CheckSumTable& table) {
    QStringList cells;
    for (const CheckSumRow& row : table)
        cells << row.decimal << row.hex;
    return cells;
}

} // namespace

class tst_CheckSumInfo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cells_data();
    void cells();
    void emptyEditorKeepsOnlyTheStars();
    void hintsHoldTheWholeValues_data();
    void hintsHoldTheWholeValues();
};

void tst_CheckSumInfo::cells_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QStringList>("cells");

    QTest::newRow("check digits") << QByteArray("123456789")
                                  << QStringList{"9",  "9",    "477",   "01dd", "*", "fe22",
                                                 "49", "0031", "47933", "bb3d", "*", "c6d9"};
    // What ":x" expands to: an empty payload, yet the grid is filled.
    QTest::newRow("empty payload") << QByteArray() << QStringList{"0", "0",    "0", "0000", "*", "ffff",
                                                                  "0", "0000", "0", "0000", "*", "ffff"};
    // 300 x 0xFF: the decimal sum is unbounded, the hex sum its low 16 bits.
    QTest::newRow("long payload") << QByteArray(300, '\xFF')
                                  << QStringList{"300", "12c",  "76500", "2ad4", "*", "d52b",
                                                 "0",   "0000", "60245", "eb55", "*", "e77e"};
}

void tst_CheckSumInfo::cells() {
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, cells);
    QCOMPARE(flatten(CheckSumCells(payload)), cells);
}

void tst_CheckSumInfo::emptyEditorKeepsOnlyTheStars() {
    const QStringList expected{"", "", "", "", "*", "", "", "", "", "", "*", ""};
    QCOMPARE(flatten(EmptyCheckSumCells()), expected);
}

void tst_CheckSumInfo::hintsHoldTheWholeValues_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QStringList>("hints");
    // The CRC-32 row shows its low 16 bits; its tip holds all 32.
    QTest::newRow("check digits") << QByteArray("123456789")
                                  << QStringList{"9 · 0x9",   "477 · 0x1dd",    "65058 · 0xfe22",
                                                 "49 · 0x31", "47933 · 0xbb3d", "873187033 · 0x340bc6d9"};
    QTest::newRow("sum past 16 bits")
        << QByteArray(300, '\xFF')
        << QStringList{"300 · 0x12c", "76500 · 0x12ad4", "54571 · 0xd52b",
                       "0 · 0x0",     "60245 · 0xeb55",  "3824543614 · 0xe3f5e77e"};
}

void tst_CheckSumInfo::hintsHoldTheWholeValues() {
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, hints);
    QStringList shown;
    for (const CheckSumRow& row : CheckSumCells(payload))
        shown << row.hint;
    QCOMPARE(shown, hints);
    for (const CheckSumRow& row : EmptyCheckSumCells())
        QVERIFY(row.hint.isEmpty());
}

QTEST_GUILESS_MAIN(tst_CheckSumInfo)
#include "tst_CheckSumInfo.moc"
