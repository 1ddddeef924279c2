#include "monitor/SnapGridCopy.h"

#include <QTest>

class tst_SnapGridCopy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cellByte_data();
    void cellByte();
    void rows();
};

void tst_SnapGridCopy::cellByte_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("byte"); // -1: none
    QTest::newRow("a code") << QStringLiteral("(0d)") << 0x0D;
    QTest::newRow("a high code") << QStringLiteral("(ff)") << 0xFF;
    QTest::newRow("a check byte") << QStringLiteral("3A") << 0x3A;
    QTest::newRow("a character") << QStringLiteral("A") << 0x41;
    QTest::newRow("delete as itself") << QStringLiteral("\x7f") << 0x7F;
    QTest::newRow("empty") << QString() << -1;
    QTest::newRow("not a code") << QStringLiteral("(zz)") << -1;
    QTest::newRow("a heading") << QStringLiteral("Rcv") << -1;
}

void tst_SnapGridCopy::cellByte() {
    QFETCH(QString, cell);
    QFETCH(int, byte);
    const std::optional<unsigned char> found = SnapGridCopy::cellByte(cell);
    QCOMPARE(found ? int(*found) : -1, byte);
}

void tst_SnapGridCopy::rows() {
    const QList<QStringList> rows{{QStringLiteral("A"), QStringLiteral("(20)"), QString()},
                                  {QStringLiteral("01"), QStringLiteral("(ff)")}};
    QCOMPARE(SnapGridCopy::text(rows), QStringLiteral("A\t(20)\t\n01\t(ff)"));
    QCOMPARE(SnapGridCopy::bytes(rows), QStringLiteral("41 20 01 FF"));
}

QTEST_GUILESS_MAIN(tst_SnapGridCopy)
#include "tst_SnapGridCopy.moc"
