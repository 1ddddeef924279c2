#include "codec/SnapCell.h"

#include <QTest>

class tst_SnapCell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cellText_data();
    void cellText();
    void hint_data();
    void hint();
};

void tst_SnapCell::cellText_data() {
    QTest::addColumn<uint>("byte");
    QTest::addColumn<QString>("text");
    QTest::newRow("nul") << 0x00u << QStringLiteral("(00)");
    QTest::newRow("carriage return") << 0x0Du << QStringLiteral("(0d)");
    QTest::newRow("blank") << 0x20u << QStringLiteral("(20)");
    QTest::newRow("first shown as itself") << 0x21u << QStringLiteral("!");
    QTest::newRow("letter") << 0x41u << QStringLiteral("A");
    QTest::newRow("delete shown as itself") << 0x7Fu << QString(QChar(0x7F));
    QTest::newRow("top bit") << 0x80u << QStringLiteral("(80)");
    QTest::newRow("lower-case hex") << 0xB0u << QStringLiteral("(b0)");
    QTest::newRow("last") << 0xFFu << QStringLiteral("(ff)");
}

void tst_SnapCell::cellText() {
    QFETCH(uint, byte);
    QFETCH(QString, text);
    QCOMPARE(SnapCellText(static_cast<unsigned char>(byte)), text);
}

void tst_SnapCell::hint_data() {
    QTest::addColumn<uint>("byte");
    QTest::addColumn<QString>("hint");
    QTest::newRow("nul") << 0x00u << QStringLiteral("0x00 · 0 · NUL");
    QTest::newRow("carriage return") << 0x0Du << QStringLiteral("0x0d · 13 · CR");
    QTest::newRow("line feed") << 0x0Au << QStringLiteral("0x0a · 10 · LF");
    QTest::newRow("unit separator") << 0x1Fu << QStringLiteral("0x1f · 31 · US");
    QTest::newRow("blank") << 0x20u << QStringLiteral("0x20 · 32 · SP");
    QTest::newRow("letter") << 0x41u << QStringLiteral("0x41 · 65 · A");
    QTest::newRow("delete") << 0x7Fu << QStringLiteral("0x7f · 127 · DEL");
    // Half of a double-byte character at most: no character of its own.
    QTest::newRow("top bit") << 0x80u << QStringLiteral("0x80 · 128");
    QTest::newRow("last") << 0xFFu << QStringLiteral("0xff · 255");
}

void tst_SnapCell::hint() {
    QFETCH(uint, byte);
    QFETCH(QString, hint);
    QCOMPARE(SnapCellHint(static_cast<unsigned char>(byte)), hint);
}

QTEST_GUILESS_MAIN(tst_SnapCell)
#include "tst_SnapCell.moc"
