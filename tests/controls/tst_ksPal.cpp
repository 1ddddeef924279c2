/*
 * Checks how a palette of five shades derives its three middle ones from the two ends, and when it
 * does so. The calculation is tested first on its own, then through a palette object, where
 * setting an end colour recalculates the middle shades only in design mode. The last test shows a
 * real window with a panel attached to the palette, and uses a paint counter to see whether a
 * colour change reaches the screen.
 */
#include "controls/ksBlackPnl.h"
#include "controls/ksPal.h"

#include <QTest>

namespace {

// Counts the paints of a box, to tell a repaint from no repaint.
class CountingPanel : public TksBlackPanel {
public:
    using TksBlackPanel::TksBlackPanel;
    int paints = 0;

protected:
    void paintPanel(QPainter& painter) override {
        // Counts first, then paints as the base class does, so the panel under test still behaves
        // like a normal one.
        ++paints;
        TksBlackPanel::paintPanel(painter);
    }
};

} // namespace

class tst_ksPal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newPaletteIsBlack() {
        TksPalette palette;
        for (auto shade : {TksPalette::Brightest, TksPalette::Bright, TksPalette::Face, TksPalette::Dark,
                           TksPalette::Darkest})
            QCOMPARE(palette.color(shade), QColor(Qt::black));
        QVERIFY(!palette.designMode());
    }

    void middleShades_data() {
        QTest::addColumn<QColor>("brightest");
        QTest::addColumn<QColor>("darkest");
        QTest::addColumn<QColor>("bright");
        QTest::addColumn<QColor>("face");
        QTest::addColumn<QColor>("dark");
        // Each channel moves by a fifth of the difference, cut to a whole number. Green goes from
        // 203 to 176: 27 / 5 is 5, giving 198, 193 and 188. Five shades have only four gaps, so
        // the last one, 188 to 176, is wider than the others.
        QTest::newRow("warm") << QColor::fromRgb(0xFFCBB3) << QColor::fromRgb(0xFFB062)
                              << QColor::fromRgb(0xFFC6A3) << QColor::fromRgb(0xFFC193)
                              << QColor::fromRgb(0xFFBC83);
        QTest::newRow("blue") << QColor::fromRgb(0xB0C5FF) << QColor::fromRgb(0x4AA5FF)
                              << QColor::fromRgb(0x9CBFFF) << QColor::fromRgb(0x88B9FF)
                              << QColor::fromRgb(0x74B3FF);
        // -7 / 5 truncates to -1: a "brightest" darker than the darkest steps upwards.
        QTest::newRow("negative step")
            << QColor::fromRgb(0x000000) << QColor::fromRgb(0x070707) << QColor::fromRgb(0x010101)
            << QColor::fromRgb(0x020202) << QColor::fromRgb(0x030303);
    }
    void middleShades() {
        QFETCH(QColor, brightest);
        QFETCH(QColor, darkest);
        QFETCH(QColor, bright);
        QFETCH(QColor, face);
        QFETCH(QColor, dark);
        const auto shades = TksPalette::middleShades(brightest, darkest);
        // The array runs from light to dark without the two ends: bright, face, dark.
        QCOMPARE(shades[0], bright);
        QCOMPARE(shades[1], face);
        QCOMPARE(shades[2], dark);
    }

    void designModeDerivesOnEnds_data() {
        QTest::addColumn<bool>("designMode");
        QTest::addColumn<int>("shade");
        QTest::addColumn<bool>("derived");
        QTest::newRow("design, brightest") << true << int(TksPalette::Brightest) << true;
        QTest::newRow("design, darkest") << true << int(TksPalette::Darkest) << true;
        // Design mode is on here too, yet nothing may be derived, so neither switching the mode on
        // nor setting a middle shade starts the calculation.
        QTest::newRow("design, face") << true << int(TksPalette::Face) << false;
        QTest::newRow("running, brightest") << false << int(TksPalette::Brightest) << false;
    }
    void designModeDerivesOnEnds() {
        QFETCH(bool, designMode);
        QFETCH(int, shade);
        QFETCH(bool, derived);
        TksPalette palette;
        // The ends are set while design mode is still off, which leaves the middle shades black
        // until the call under test.
        palette.setABrightestColor(QColor::fromRgb(0xFFCBB3));
        palette.setEDarkestColor(QColor::fromRgb(0xFFB062));
        palette.setDesignMode(designMode);
        const auto set = TksPalette::Shade(shade);
        // Sets the shade to the colour it already has. The derivation must still run, so a setter
        // that returned early on an equal value would fail the design rows.
        palette.setColor(set, palette.color(set));
        const QColor untouched(Qt::black);
        QCOMPARE(palette.bBrightColor(), derived ? QColor::fromRgb(0xFFC6A3) : untouched);
        QCOMPARE(palette.cFaceColor(), derived ? QColor::fromRgb(0xFFC193) : untouched);
        QCOMPARE(palette.dDarkColor(), derived ? QColor::fromRgb(0xFFBC83) : untouched);
        // Deriving must leave both ends as they were set.
        QCOMPARE(palette.aBrightestColor(), QColor::fromRgb(0xFFCBB3));
        QCOMPARE(palette.eDarkestColor(), QColor::fromRgb(0xFFB062));
    }

    void designModeRepaintsOwnersBoxes_data() {
        QTest::addColumn<bool>("designMode");
        QTest::newRow("design") << true;
        QTest::newRow("running") << false;
    }
    void designModeRepaintsOwnersBoxes() {
        QFETCH(bool, designMode);
        QWidget window;
        auto* palette = new TksPalette(&window);
        auto* box = new CountingPanel(&window);
        box->setColorPalette(palette);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Showing the window has already painted the box, so the count restarts here and covers
        // only the two palette calls below.
        box->paints = 0;
        palette->setDesignMode(designMode);
        palette->setDDarkColor(Qt::red);
        // The count is read without going back to the event loop, so in design mode the box has to
        // be painted within the calls themselves; an update merely queued for later would come too
        // late.
        QCOMPARE(box->paints > 0, designMode);
    }
};

QTEST_MAIN(tst_ksPal)
#include "tst_ksPal.moc"
