/*
 * Renders small TksColorPanel widgets to images and checks single pixels for the side lines, the
 * bevel, the border width and the caption. The side lines and the bevel are separate decorations,
 * so tests of one switch the other off or leave it at none. Expected text comes from PaintProbe
 * drawing the same string in the same font.
 */
#include "PaintProbe.h"
#include "controls/ksColorPanel.h"
#include "platform/Fonts.h"

#include <QFontMetrics>
#include <QTest>
#include <QVBoxLayout>

using PaintProbe::at;

class tst_ksColorPanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaults() {
        TksColorPanel panel;
        QCOMPARE(panel.borderThick(), 1);
        for (auto side :
             {TksColorPanel::Left, TksColorPanel::Top, TksColorPanel::Right, TksColorPanel::Bottom})
            QCOMPARE(panel.sideColor(side), QColor(Qt::black));
        QCOMPARE(panel.bevelOuter(), BevelPanel::bvNone);
        QCOMPARE(panel.borderWidth(), 0);
        QCOMPARE(panel.alignment(), Qt::AlignHCenter);
        // Comparing rgb() values leaves out how the two QColor objects store their colour, which
        // operator== would also compare.
        QCOMPARE(panel.color().rgb(), panel.palette().color(QPalette::Button).rgb());
    }

    void sidesInTheirColours() {
        TksColorPanel panel;
        panel.resize(10, 6);
        panel.setColor(Qt::white);
        panel.setClrLeft(Qt::red);
        panel.setClrTop(Qt::green);
        panel.setClrRight(Qt::blue);
        panel.setClrBottom(Qt::yellow);
        // The corners reveal the drawing order left, top, right, bottom: (0, 0) is green since top
        // covers left, (9, 0) is blue since right covers top, and both lower corners are yellow.
        const QImage image = PaintProbe::shot(panel);
        // Later lines overwrite earlier ones where they meet.
        QCOMPARE(at(image, 0, 0), QColor(Qt::green));
        QCOMPARE(at(image, 0, 3), QColor(Qt::red));
        QCOMPARE(at(image, 9, 0), QColor(Qt::blue));
        QCOMPARE(at(image, 9, 4), QColor(Qt::blue));
        QCOMPARE(at(image, 0, 5), QColor(Qt::yellow));
        QCOMPARE(at(image, 9, 5), QColor(Qt::yellow));
        QCOMPARE(at(image, 5, 3), QColor(Qt::white));
    }

    void sideSetToNoneShowsPanelColour() {
        TksColorPanel panel;
        panel.resize(10, 6);
        panel.setColor(QColor::fromRgb(0xDBDBD0));
        // An invalid QColor means that this side has no line.
        panel.setClrLeft(QColor());
        const QImage image = PaintProbe::shot(panel);
        QCOMPARE(at(image, 0, 3), QColor::fromRgb(0xDBDBD0));
        QCOMPARE(at(image, 0, 0), QColor(Qt::black)); // the top line still covers the corner
        QCOMPARE(at(image, 9, 3), QColor(Qt::black));
    }

    void borderWidthKeepsOnePixelOfPanelColourBesideTheLine() {
        TksColorPanel panel;
        panel.resize(40, 30);
        panel.setColor(Qt::white);
        panel.setBorderWidth(2);
        auto* layout = new QVBoxLayout(&panel);
        // The layout's own margins are zero, so the child's inset comes from the panel's contents
        // margins alone: 40 x 30 less 2 on each side leaves 36 x 26 at (2, 2).
        layout->setContentsMargins(0, 0, 0, 0);
        auto* child = new QWidget;
        child->setAutoFillBackground(true);
        QPalette red = child->palette();
        red.setColor(QPalette::Window, Qt::red);
        child->setPalette(red);
        layout->addWidget(child);
        panel.show();
        // The child gets its place from the layout when the panel is shown, so its geometry is
        // read after that.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(child->geometry(), QRect(2, 2, 36, 26));
        const QImage image = PaintProbe::shot(panel);
        QCOMPARE(at(image, 0, 10), QColor(Qt::black));
        QCOMPARE(at(image, 1, 10), QColor(Qt::white));
        QCOMPARE(at(image, 2, 10), QColor(Qt::red));
    }

    void captionCentredInItsLineBox() {
        TksColorPanel panel;
        panel.resize(80, 24);
        panel.setColor(Qt::white);
        panel.setBorderWidth(3);
        // Without the side lines the caption is the one thing that differs from white, which
        // inkBox relies on.
        for (auto side :
             {TksColorPanel::Left, TksColorPanel::Top, TksColorPanel::Right, TksColorPanel::Bottom})
            panel.setSideColor(side, QColor());
        panel.setFont(Fonts::panelFont(12));
        panel.setAlignment(Qt::AlignLeft);
        panel.setCaption(QStringLiteral("chip"));
        const QFontMetrics metrics(panel.font());
        // The rest R is (3, 3)-(77, 21); its line box starts at (3 + 21 - height) / 2.
        const QPoint origin(3, (3 + 21 - metrics.height()) / 2);
        QCOMPARE(PaintProbe::inkBox(PaintProbe::shot(panel), Qt::white),
                 PaintProbe::textInkBox(panel.font(), origin, QStringLiteral("chip")));
    }

    void raisedBevelWhenSet() {
        TksColorPanel panel;
        panel.resize(10, 6);
        panel.setColor(Qt::white);
        for (auto side :
             {TksColorPanel::Left, TksColorPanel::Top, TksColorPanel::Right, TksColorPanel::Bottom})
            panel.setSideColor(side, QColor());
        panel.setBevelOuter(BevelPanel::bvRaised);
        // The bevel takes one pixel on each side from the contents, even with BorderWidth 0.
        QCOMPARE(panel.contentsMargins(), QMargins(1, 1, 1, 1));
        const QImage image = PaintProbe::shot(panel);
        // Raised means light on the left edge and dark on the right one.
        QCOMPARE(at(image, 0, 2).rgb(), panel.palette().color(QPalette::Light).rgb());
        QCOMPARE(at(image, 9, 2).rgb(), panel.palette().color(QPalette::Dark).rgb());
        QCOMPARE(at(image, 4, 3), QColor(Qt::white));
    }
};

QTEST_MAIN(tst_ksColorPanel)
#include "tst_ksColorPanel.moc"
