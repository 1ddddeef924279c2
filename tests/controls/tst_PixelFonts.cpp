#include "controls/PixelFonts.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

class tst_PixelFonts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fromDescription_data();
    void fromDescription();
    void unreadableSpecGivesTheApplicationFont_data();
    void unreadableSpecGivesTheApplicationFont();
    void applyGivesEachMarkedWidgetItsFont();
};

void tst_PixelFonts::fromDescription_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("fixedWidthLatin");
    QTest::newRow("panel") << "panel 12" << 12 << false << true;
    QTest::newRow("panel bold") << "panel 12 bold" << 12 << true << true;
    QTest::newRow("arial") << "arial 11" << 11 << false << false;
    QTest::newRow("arial bold") << "arial 11 bold" << 11 << true << false;
    QTest::newRow("sans") << "sans 11" << 11 << false << false;
}

void tst_PixelFonts::fromDescription() {
    QFETCH(QString, description);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(bool, fixedWidthLatin);
    const QFont font = PixelFonts::fromDescription(description);
    QCOMPARE(font.pixelSize(), pixels);
    QCOMPARE(font.bold(), bold);
    const QFontMetrics metrics(font);
    QCOMPARE(metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('W')),
             fixedWidthLatin);
}

void tst_PixelFonts::unreadableSpecGivesTheApplicationFont_data() {
    QTest::addColumn<QString>("description");
    QTest::newRow("empty") << "";
    QTest::newRow("no size") << "arial";
    QTest::newRow("zero size") << "arial 0";
    QTest::newRow("unknown family") << "courier 12";
    QTest::newRow("unknown style") << "arial 11 italic";
}

void tst_PixelFonts::unreadableSpecGivesTheApplicationFont() {
    QFETCH(QString, description);
    QCOMPARE(PixelFonts::fromDescription(description), QApplication::font());
}

void tst_PixelFonts::applyGivesEachMarkedWidgetItsFont() {
    QWidget root;
    root.setProperty("pixelFont", QStringLiteral("panel 12"));
    auto* plain = new QLabel(&root);
    auto* inner = new QWidget(&root);
    inner->setProperty("pixelFont", QStringLiteral("arial 11 bold"));
    auto* deep = new QLabel(inner);
    auto* marked = new QLabel(inner);
    marked->setProperty("pixelFont", QStringLiteral("panel 13"));
    PixelFonts::apply(&root);
    QCOMPARE(root.font(), PixelFonts::fromDescription(u"panel 12"));
    QCOMPARE(plain->font(), PixelFonts::fromDescription(u"panel 12"));
    QCOMPARE(deep->font(), PixelFonts::fromDescription(u"arial 11 bold"));
    QCOMPARE(marked->font(), PixelFonts::fromDescription(u"panel 13"));
}

QTEST_MAIN(tst_PixelFonts)
#include "tst_PixelFonts.moc"
