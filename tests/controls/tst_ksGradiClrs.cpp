/*
 * Checks a colour set on its own and through a button that paints with it. The table-driven slots
 * are run by Qt Test once per row of the matching _data slot, and the sets are built afresh in the
 * test body, so no state passes between rows. The linking tests build small chains of sets and ask
 * forState which one wins. The design mode test needs a window on screen, because it counts real
 * paint calls.
 */
#include "controls/ksGradiBtn.h"
#include "controls/ksGradiClrs.h"

#include <QTest>

namespace {

// Counts the paint calls and still forwards to the base class, so the button draws as usual while
// being watched.
class CountingButton : public TksGradiButton {
public:
    using TksGradiButton::TksGradiButton;
    int paints = 0;
    void PaintButton(QPainter& painter) override {
        ++paints;
        TksGradiButton::PaintButton(painter);
    }
};

} // namespace

class tst_ksGradiClrs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The role travels as an int because QFETCH must name exactly the type given to addColumn;
    // defaults() casts it back to Role.
    void defaults_data() {
        QTest::addColumn<int>("role");
        QTest::addColumn<QColor>("color");
        QTest::newRow("clrBegin") << int(TksGradiColors::Begin) << QColor::fromRgb(0xFFFCEE);
        QTest::newRow("clrEnd") << int(TksGradiColors::End) << QColor::fromRgb(0xF4EFD5);
        QTest::newRow("clrOutBright") << int(TksGradiColors::OutBright) << QColor::fromRgb(0xFFFFFF);
        QTest::newRow("clrOutShadow") << int(TksGradiColors::OutShadow) << QColor::fromRgb(0xCBBF9A);
        QTest::newRow("clrOutBorder") << int(TksGradiColors::OutBorder) << QColor::fromRgb(0x585858);
        QTest::newRow("clrMarkFace") << int(TksGradiColors::MarkFace) << QColor::fromRgb(0xFFAF60);
        QTest::newRow("clrMarkBorder") << int(TksGradiColors::MarkBorder) << QColor::fromRgb(0xEA7500);
        QTest::newRow("clrText") << int(TksGradiColors::Text) << QColor::fromRgb(0x000000);
        QTest::newRow("clrDefault") << int(TksGradiColors::Default) << QColor::fromRgb(0x000000);
        QTest::newRow("clrDown") << int(TksGradiColors::Down) << QColor::fromRgb(0xF9F9F9);
        QTest::newRow("clrDownText") << int(TksGradiColors::DownText) << QColor::fromRgb(0x000000);
    }
    void defaults() {
        QFETCH(int, role);
        QFETCH(QColor, color);
        TksGradiColors colors;
        QCOMPARE(colors.color(TksGradiColors::Role(role)), color);
    }

    void markDefaults() {
        TksGradiColors colors;
        QCOMPARE(colors.markLeft(), -1);
        QCOMPARE(colors.markTop(), -1);
        QCOMPARE(colors.markRight(), -1);
        QCOMPARE(colors.markBottom(), -1);
        QCOMPARE(colors.markRound(), 2);
    }

    void chosenSet_data() {
        QTest::addColumn<bool>("withFocusSet");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("mouseInside");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("plain") << true << false << false << "base";
        QTest::newRow("mouse in") << true << false << true << "base mouse";
        QTest::newRow("focused") << true << true << false << "focus";
        QTest::newRow("focused, mouse in") << true << true << true << "focus mouse";
        // Without a focus set the focused state falls back to the base set, and the mouse state is
        // then looked up there: "base mouse", not "base".
        QTest::newRow("focused without focus set") << false << true << true << "base mouse";
    }
    void chosenSet() {
        QFETCH(bool, withFocusSet);
        QFETCH(bool, focused);
        QFETCH(bool, mouseInside);
        QFETCH(QString, chosen);
        // Locals are destroyed in reverse order, so the linked sets go while the sets pointing at
        // them still exist.
        TksGradiColors base, baseMouse, focus, focusMouse;
        base.setObjectName("base");
        baseMouse.setObjectName("base mouse");
        focus.setObjectName("focus");
        focusMouse.setObjectName("focus mouse");
        base.setColorsMouseIn(&baseMouse);
        focus.setColorsMouseIn(&focusMouse);
        if (withFocusSet)
            base.setColorsFocus(&focus);
        QCOMPARE(base.forState(focused, mouseInside)->objectName(), chosen);
    }

    // The inner block ends the life of both linked sets before base. Base must drop its pointers
    // by then, or forState(true, true) would follow a dangling one instead of returning base
    // itself.
    void destroyedLinkedSetsAreForgotten() {
        TksGradiColors base;
        {
            TksGradiColors mouse, focus;
            base.setColorsMouseIn(&mouse);
            base.setColorsFocus(&focus);
        }
        QCOMPARE(base.colorsMouseIn(), nullptr);
        QCOMPARE(base.colorsFocus(), nullptr);
        QCOMPARE(base.forState(true, true), &base);
    }

    void designModeRepaintsOwnersButtons_data() {
        QTest::addColumn<bool>("designMode");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("repainted");
        QTest::newRow("design, changed") << true << true << true;
        // Writing back the colour already held counts as no change, even in design mode.
        QTest::newRow("design, same colour") << true << false << false;
        QTest::newRow("running") << false << true << false;
    }
    void designModeRepaintsOwnersButtons() {
        QFETCH(bool, designMode);
        QFETCH(bool, changed);
        QFETCH(bool, repainted);
        QWidget window;
        auto* colors = new TksGradiColors(&window);
        auto* button = new CountingButton(&window);
        button->resize(40, 20);
        button->setColors(colors);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Showing the window has already painted the button, so the count restarts here. It also
        // covers setDesignMode, which must not paint by itself for the same-colour row to stay at
        // zero.
        button->paints = 0;
        colors->setDesignMode(designMode);
        colors->setClrBegin(changed ? QColor(Qt::red) : colors->clrBegin());
        // No events are processed after the setter, so the design row passes only if the repaint
        // happens inside setClrBegin; an update left in the queue would not be counted.
        QCOMPARE(button->paints > 0, repainted);
    }
};

QTEST_MAIN(tst_ksGradiClrs)
#include "tst_ksGradiClrs.moc"
