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

QTEST_GUILESS_MAIN(tst_CheckSumInfo)
#include "tst_CheckSumInfo.moc"
