/*
 * Checks the conversion of integers that hold blue in the high byte and red in the low one, and
 * how a widget's background passes to its children.
 */
#include "controls/ksColor.h"

#include <QTest>
#include <QWidget>

class tst_ksColor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fromBgr_data() {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QColor>("rgb");
        // 13687771 is 0xD0DBDB: blue D0, green DB, red DB from the high byte down.
        QTest::newRow("help column") << 13687771u << QColor(0xDB, 0xDB, 0xD0);
        QTest::newRow("help sides") << 12767697u << QColor(0xD1, 0xD1, 0xC2);
        QTest::newRow("chip") << 12701904u << QColor(0xD0, 0xD0, 0xC1);
        QTest::newRow("chip sides") << 11124414u << QColor(0xBE, 0xBE, 0xA9);
        QTest::newRow("pure red") << 0x0000FFu << QColor(0xFF, 0, 0);
        QTest::newRow("pure blue") << 0xFF0000u << QColor(0, 0, 0xFF);
    }
    void fromBgr() {
        QFETCH(quint32, value);
        QFETCH(QColor, rgb);
        QCOMPARE(ksColor::fromBgr(value), rgb);
    }

    void childInheritsParentColour() {
        QWidget parent;
        auto* child = new QWidget(&parent);
        ksColor::setBackground(parent, QColor(0x12, 0x34, 0x56));
        QCOMPARE(ksColor::background(*child), QColor(0x12, 0x34, 0x56));
        // A colour set on the child takes the place of the inherited one and must not travel up to
        // the parent.
        ksColor::setBackground(*child, Qt::red);
        QCOMPARE(ksColor::background(*child), QColor(Qt::red));
        QCOMPARE(ksColor::background(parent), QColor(0x12, 0x34, 0x56));
    }
};

QTEST_MAIN(tst_ksColor)
#include "tst_ksColor.moc"
