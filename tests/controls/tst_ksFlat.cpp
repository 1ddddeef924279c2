/*
 * Checks what TksFlat paints: silver lines on chosen sides, and a caption that stands at a fixed
 * place or follows the alignment. Strips are drawn to an image without being shown, then read
 * pixel by pixel or through the bounding box of their ink. The side table lists, for each choice
 * of sides, pixels that must be silver and pixels that must keep the fill.
 */
#include "PaintProbe.h"
#include "controls/ksFlat.h"
#include "platform/Fonts.h"

#include <QTest>

using PaintProbe::at;

class tst_ksFlat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void silverSides_data() {
        QTest::addColumn<int>("sides");
        QTest::addColumn<QList<QPoint>>("silver");
        QTest::addColumn<QList<QPoint>>("fill");
        // On a 10 x 6 strip.
        QTest::newRow("none") << 0 << QList<QPoint>{} << QList<QPoint>{{0, 0}, {9, 5}, {0, 5}, {9, 0}};
        // The left line runs the full height, from (0, 0) to (0, 5), and the column beside it
        // keeps the fill.
        QTest::newRow("left") << int(TksBox::brLeft) << QList<QPoint>{{0, 0}, {0, 5}}
                              << QList<QPoint>{{1, 0}, {9, 5}};
        QTest::newRow("top") << int(TksBox::brTop) << QList<QPoint>{{0, 0}, {9, 0}} << QList<QPoint>{{0, 1}};
        // Right and bottom stop one pixel short of the far corner.
        QTest::newRow("right") << int(TksBox::brRight) << QList<QPoint>{{9, 0}, {9, 4}}
                               << QList<QPoint>{{9, 5}, {8, 0}};
        QTest::newRow("bottom") << int(TksBox::brBottom) << QList<QPoint>{{0, 5}, {8, 5}}
                                << QList<QPoint>{{9, 5}, {0, 4}};
        // With right and bottom both one pixel short, (9, 4) and (8, 5) are silver but the corner
        // (9, 5) between them keeps the fill.
        QTest::newRow("all") << int(TksBox::brLeft | TksBox::brTop | TksBox::brRight | TksBox::brBottom)
                             << QList<QPoint>{{0, 0}, {9, 0}, {0, 5}, {9, 4}, {8, 5}}
                             << QList<QPoint>{{9, 5}, {1, 1}};
    }
    void silverSides() {
        QFETCH(int, sides);
        QFETCH(QList<QPoint>, silver);
        QFETCH(QList<QPoint>, fill);
        TksFlat strip;
        strip.resize(10, 6);
        // The fill must differ from the silver 0xC0C0C0, or a missing line would pass unnoticed.
        strip.setColor(Qt::black);
        strip.setBorder(TksBox::TBorders(sides));
        const QImage image = PaintProbe::shot(strip);
        for (const QPoint& p : silver)
            QCOMPARE(at(image, p.x(), p.y()), QColor::fromRgb(0xC0C0C0));
        for (const QPoint& p : fill)
            QCOMPARE(at(image, p.x(), p.y()), QColor(Qt::black));
    }

    void captionAtFixedPlace() {
        TksFlat strip;
        strip.resize(120, 20);
        strip.setColor(Qt::white);
        strip.setFont(Fonts::arialFont(11));
        strip.setCaption(QStringLiteral("Strip"));
        strip.setCapX(0);
        // The text origin is (CapX + 1, CapY + 1), so 0 and -1 give (1, 0); -1 is a valid place
        // here and puts the line at the very top.
        strip.setCapY(-1);
        const QRect ink = PaintProbe::inkBox(PaintProbe::shot(strip), Qt::white);
        QCOMPARE(ink, PaintProbe::textInkBox(strip.font(), QPoint(1, 0), QStringLiteral("Strip")));
    }

    void centredCaptionFollowsAlignment_data() {
        QTest::addColumn<int>("alignment");
        QTest::newRow("left") << int(Qt::AlignLeft);
        QTest::newRow("centre") << int(Qt::AlignHCenter);
        QTest::newRow("right") << int(Qt::AlignRight);
    }
    // CapX and CapY are left alone here, so the alignment decides where the caption goes.
    void centredCaptionFollowsAlignment() {
        QFETCH(int, alignment);
        TksFlat strip;
        strip.resize(120, 30);
        strip.setColor(Qt::white);
        strip.setFont(Fonts::arialFont(11));
        strip.setCaption(QStringLiteral("Strip"));
        strip.setAlignment(Qt::Alignment(alignment));
        const QRect ink = PaintProbe::inkBox(PaintProbe::shot(strip), Qt::white);
        // The gaps measured below mean something only if a caption was drawn at all.
        QVERIFY(!ink.isEmpty());
        // One line, vertically centred (within the glyphs' own asymmetry).
        QVERIFY(qAbs(ink.top() - (30 - 1 - ink.bottom())) <= 4);
        const int leftGap = ink.left();
        // The strip is 120 wide, so its last column is 119. The 2 pixels allowed below cover the
        // blank space that glyphs carry at their sides.
        const int rightGap = 119 - ink.right();
        if (alignment == Qt::AlignLeft)
            QVERIFY(leftGap <= 2);
        else if (alignment == Qt::AlignRight)
            QVERIFY(rightGap <= 2);
        else
            QVERIFY(qAbs(leftGap - rightGap) <= 2);
    }

    void fillColourIsKeptButNotPainted() {
        TksFlat strip;
        strip.resize(10, 6);
        strip.setColor(Qt::black);
        QCOMPARE(strip.fillColor(), TksFlat::fcBrightest);
        strip.setFillColor(TksFlat::fcDarkest);
        QCOMPARE(strip.fillColor(), TksFlat::fcDarkest);
        // The centre is still black after the change to fcDarkest: the colour set by setColor
        // fills the strip.
        QCOMPARE(at(PaintProbe::shot(strip), 5, 3), QColor(Qt::black));
    }
};

QTEST_MAIN(tst_ksFlat)
#include "tst_ksFlat.moc"
