#include "codec/SnapCell.h"

#include <QTest>

class tst_SnapCell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cellText_data();
    void cellText();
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

QTEST_GUILESS_MAIN(tst_SnapCell)
#include "tst_SnapCell.moc"
