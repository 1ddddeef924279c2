#include "views/SnapRow.h"

#include <QTest>

class tst_SnapRow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void takesWhatFits_data();
    void takesWhatFits();
};

void tst_SnapRow::takesWhatFits_data() {
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("nextColumn");
    QTest::addColumn<int>("columnCount");
    QTest::addColumn<QByteArray>("taken");
    QTest::newRow("empty block") << QByteArray() << 1 << 501 << QByteArray();
    QTest::newRow("room for all") << QByteArray("abc") << 1 << 501 << QByteArray("abc");
    QTest::newRow("exactly the last column") << QByteArray("abc") << 498 << 501 << QByteArray("abc");
    QTest::newRow("more than the row takes") << QByteArray("abcd") << 498 << 501 << QByteArray("abc");
    QTest::newRow("full row") << QByteArray("abc") << 501 << 501 << QByteArray();
    QTest::newRow("past a row that shrank") << QByteArray("abc") << 600 << 501 << QByteArray();
    QTest::newRow("no columns") << QByteArray("abc") << 1 << 0 << QByteArray();
}

void tst_SnapRow::takesWhatFits() {
    QFETCH(QByteArray, block);
    QFETCH(int, nextColumn);
    QFETCH(int, columnCount);
    QFETCH(QByteArray, taken);
    const QByteArrayView bytes = snapRowBytes(block, nextColumn, columnCount);
    QCOMPARE(bytes.toByteArray(), taken);
    // Taken from the block's start, not copied.
    QVERIFY(bytes.isEmpty() || bytes.data() == block.constData());
}

QTEST_MAIN(tst_SnapRow)
#include "tst_SnapRow.moc"
