/*
 * Tests a speed button in two ways: by rendering it to an image and comparing pixels, and by
 * sending it mouse input and reading its latched state. Buttons come from makeButton, which fixes
 * geometry, background and font so that pixel positions are predictable. Caption tests compare the
 * box around the text before and after a state change rather than exact glyphs. Group tests depend
 * on the parent widget as well as the group index, so they choose the parents with care.
 */
#include "FlatColors.h"
#include "PaintProbe.h"
#include "controls/GradientStepper.h"
#include "controls/ksGradiSpeedBtn.h"
#include "platform/Fonts.h"

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

using PaintProbe::at;
using PaintProbe::shot;

namespace {

// The three channels differ on purpose of the checks below: the colour cannot be mistaken for a
// grey gradient line, and a grey corner on a disabled button proves it was converted.
const QColor background(0x20, 0x40, 0x60);
const QColor white(Qt::white);

// With a null parent the caller owns the button and must delete it. The colour set may be null
// too, and it has to outlive its use by the button. The default size is the one that the
// coordinates in corners_data are worked out for, so changing it invalidates those rows.
TksGradiSpeedButton* makeButton(QWidget* parent, TksGradiColors* colors, QSize size = {23, 21}) {
    auto* button = new TksGradiSpeedButton(parent);
    button->setGeometry(QRect(QPoint(0, 0), size));
    button->setColor(background);
    button->setColors(colors);
    button->setFont(Fonts::arialFont(11));
    return button;
}

} // namespace

class tst_ksGradiSpeedBtn : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows name one pixel and what should be visible there after all layers are drawn. Lines are
    // counted by coordinate: in lineN, N is y for a horizontal gradient and x for a vertical one.
    // Columns run from 0 to 22 and rows from 0 to 20, so (21, 19) is the last pixel inside the
    // outline.
    void corners_data() {
        QTest::addColumn<int>("roundDegree");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QString>("expected"); // bg, border, bright, shadow, or lineN
        // 23 x 21: with R 1 no gradient line is shortened, so the highlight starts at (1, 1).
        QTest::newRow("R1 corner") << 1 << false << QPoint(0, 0) << "bg";
        QTest::newRow("R1 outline") << 1 << false << QPoint(1, 0) << "border";
        QTest::newRow("R1 highlight") << 1 << false << QPoint(1, 1) << "bright";
        // The last visible line (y = H - 1) runs full width, over the corners the outline leaves out.
        QTest::newRow("R1 far corner") << 1 << false << QPoint(22, 20) << "line20";
        QTest::newRow("R1 shadow corner") << 1 << false << QPoint(21, 19) << "shadow";
        // The shadow reaches up the right side as far as row 1 here, while with R 2 the same pixel
        // still shows the gradient line.
        QTest::newRow("R1 first line end") << 1 << false << QPoint(21, 1) << "shadow";
        // With R 2 the first and last lines lose a pixel at each end and the outline is a 4-pixel ellipse.
        QTest::newRow("R2 corner") << 2 << false << QPoint(0, 0) << "bg";
        QTest::newRow("R2 outline") << 2 << false << QPoint(1, 0) << "border";
        QTest::newRow("R2 first line start") << 2 << false << QPoint(1, 1) << "line1";
        QTest::newRow("R2 first line end") << 2 << false << QPoint(21, 1) << "line1";
        QTest::newRow("R2 outline right") << 2 << false << QPoint(22, 1) << "border";
        QTest::newRow("R2 highlight") << 2 << false << QPoint(2, 1) << "bright";
        QTest::newRow("R2 highlight diagonal") << 2 << false << QPoint(1, 2) << "bright";
        QTest::newRow("R2 shadow diagonal") << 2 << false << QPoint(21, 19) << "shadow";
        QTest::newRow("R2 far corner") << 2 << false << QPoint(22, 20) << "bg";
        QTest::newRow("R2 far outline") << 2 << false << QPoint(21, 20) << "border";
        // R 3 (the default): a 6-pixel ellipse cuts three pixels.
        QTest::newRow("R3 cut") << 3 << false << QPoint(1, 0) << "bg";
        QTest::newRow("R3 cut below") << 3 << false << QPoint(0, 1) << "bg";
        QTest::newRow("R3 outline") << 3 << false << QPoint(1, 1) << "border";
        QTest::newRow("R3 first line") << 3 << false << QPoint(2, 1) << "line1";
        QTest::newRow("R3 second line") << 3 << false << QPoint(1, 2) << "line2";
        QTest::newRow("R3 highlight diagonal") << 3 << false << QPoint(2, 2) << "bright";
        // Turning the gradient mirrors the expectation across the diagonal: (1, 2) was line2 above
        // and is line1 here, because the column now picks the line.
        QTest::newRow("R3 vertical first line") << 3 << true << QPoint(1, 2) << "line1";
        QTest::newRow("R3 vertical second line") << 3 << true << QPoint(2, 1) << "line2";
        QTest::newRow("R2 middle line") << 2 << false << QPoint(5, 10) << "line10";
        QTest::newRow("R2 vertical middle line") << 2 << true << QPoint(10, 5) << "line10";
    }
    void corners() {
        QFETCH(int, roundDegree);
        QFETCH(bool, vertical);
        QFETCH(QPoint, pixel);
        QFETCH(QString, expected);
        // Declared before the button so that it is destroyed after it.
        TksGradiColors colors;
        // Black to white over 21 or 23 lines puts neighbouring lines roughly 11 or 12 levels
        // apart, so being off by one line shows. The pure red, green and blue edges cannot be
        // confused with those greys.
        colors.setClrBegin(QColor(0, 0, 0));
        colors.setClrEnd(QColor(0xFF, 0xFF, 0xFF));
        colors.setClrOutBright(Qt::red);
        colors.setClrOutShadow(Qt::green);
        colors.setClrOutBorder(Qt::blue);
        std::unique_ptr<TksGradiSpeedButton> button(makeButton(nullptr, &colors));
        button->setRoundDegree(roundDegree);
        button->setVerticalGradi(vertical);
        QColor colour;
        // Names not matched by a branch are read as lineN, so a new kind of expectation needs its
        // own branch.
        if (expected == QLatin1String("bg"))
            colour = background;
        else if (expected == QLatin1String("border"))
            colour = colors.clrOutBorder();
        else if (expected == QLatin1String("bright"))
            colour = colors.clrOutBright();
        else if (expected == QLatin1String("shadow"))
            colour = colors.clrOutShadow();
        else {
            // The number of shades is the button's extent across the lines: its width of 23 when
            // vertical, its height of 21 otherwise.
            GradientStepper shade(colors.clrBegin(), colors.clrEnd(), vertical ? 23 : 21);
            for (int line = expected.mid(4).toInt(); line > 1; --line)
                shade.step();
            colour = shade.color();
        }
        QCOMPARE(at(shot(*button), pixel.x(), pixel.y()), colour);
    }

    // Compares a latched button with a raised twin of the same size and caption. The twin has no
    // parent, so it is outside the group and latching cannot affect it.
    void latchedFaceKeepsItsCaptionInPlace() {
        QWidget owner;
        TksGradiColors* colors = flatColors(&owner);
        TksGradiSpeedButton* latched = makeButton(&owner, colors, {41, 23});
        latched->setRoundDegree(1);
        latched->setText(QStringLiteral("Open"));
        std::unique_ptr<TksGradiSpeedButton> up(makeButton(nullptr, colors, {41, 23}));
        up->setRoundDegree(1);
        up->setText(QStringLiteral("Open"));
        // The group must be set before latching, since setLatched has no effect on a button
        // without one.
        latched->setGroupIndex(10);
        latched->setAllowAllUp(true);
        latched->setLatched(true);
        QVERIFY(latched->isChecked());

        const QImage image = shot(*latched);
        // With R 1 a raised button has its highlight at (1, 1); finding the down colour there
        // shows that the latched face has no bright edge, though outline and corner stay as they
        // were.
        QCOMPARE(at(image, 1, 1), colors->clrDown());
        QCOMPARE(at(image, 1, 0), colors->clrOutBorder());
        QCOMPARE(at(image, 0, 0), background);
        // Covers x 2 to 38 and y 2 to 20 of the 41 x 23 button, leaving out the outline and the
        // edge line inside it, which would otherwise count as ink.
        const QRect inside(2, 2, 37, 19);
        // Each image is measured against its own face colour, and equal boxes mean that the
        // caption has not shifted.
        QCOMPARE(PaintProbe::inkBox(image, colors->clrDown(), inside),
                 PaintProbe::inkBox(shot(*up), white, inside));
    }

    // Unlike a latched button, one held by the mouse shifts its caption, by one pixel to the right
    // and none down.
    void heldFaceMovesItsCaption() {
        QWidget owner;
        TksGradiColors* colors = flatColors(&owner);
        TksGradiSpeedButton* button = makeButton(&owner, colors, {41, 23});
        button->setText(QStringLiteral("Open"));
        // The margin is three pixels on every side, wider than in the latched test because the
        // round degree is left at its default of 3, which cuts deeper corners.
        const QRect inside(3, 3, 35, 17);
        const QRect normal = PaintProbe::inkBox(shot(*button), white, inside);
        // The press is left open while the image is taken, as the held look exists only until the
        // release.
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
        const QImage held = shot(*button);
        QCOMPARE(at(held, 10, 2), colors->clrDown());
        QCOMPARE(PaintProbe::inkBox(held, colors->clrDown(), inside), normal.translated(1, 0));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
    }

    // A group is formed by buttons with the same index under the same parent. Latching one
    // releases the others in that group, and nothing outside it.
    void groupLatchesExclusively() {
        QWidget panel, otherPanel;
        TksGradiColors* colors = flatColors(&panel);
        QList<TksGradiSpeedButton*> items;
        for (int i = 0; i < 3; ++i) {
            items << makeButton(&panel, colors);
            items.last()->setGroupIndex(1);
        }
        // Same index but another parent, so latching items[1] later must leave this one down.
        TksGradiSpeedButton* elsewhere = makeButton(&otherPanel, colors);
        elsewhere->setGroupIndex(1);

        items[0]->setLatched(true);
        elsewhere->setLatched(true);
        items[1]->setLatched(true);
        QCOMPARE(items[0]->isChecked(), false);
        QCOMPARE(items[1]->isChecked(), true);
        QCOMPARE(items[2]->isChecked(), false);
        QCOMPARE(elsewhere->isChecked(), true);

        // Without all-up the latched button stays down, by click or by setting.
        QSignalSpy clicks(items[1], &QAbstractButton::clicked);
        // Clicking the latched button still emits clicked, although its state does not change.
        QTest::mouseClick(items[1], Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicks.count(), 1);
        QVERIFY(items[1]->isChecked());
        items[1]->setLatched(false);
        QVERIFY(items[1]->isChecked());

        QTest::mouseClick(items[2], Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(items[2]->isChecked());
        QVERIFY(!items[1]->isChecked());
    }

    // The all-up setting belongs to the group: set through one member, it can be read from the
    // other. It lets a second click, or setLatched(false), release the last latched button.
    void allUpIsSharedByTheGroup() {
        QWidget panel;
        TksGradiColors* colors = flatColors(&panel);
        TksGradiSpeedButton* a = makeButton(&panel, colors);
        TksGradiSpeedButton* b = makeButton(&panel, colors);
        a->setGroupIndex(4);
        b->setGroupIndex(4);
        a->setAllowAllUp(true);
        QVERIFY(b->allowAllUp());

        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(b->isChecked());
        QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(a->isChecked());
        QVERIFY(!b->isChecked());
        QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!a->isChecked());
        a->setLatched(true);
        a->setLatched(false);
        QVERIFY(!a->isChecked());
    }

    // No group index is set, so the button cannot stay down: setLatched(true) is ignored and a
    // click emits its signal without checking it.
    void withoutGroupAPlainPushButton() {
        QWidget panel;
        TksGradiSpeedButton* button = makeButton(&panel, flatColors(&panel));
        button->setLatched(true);
        QVERIFY(!button->isChecked());
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicks.count(), 1);
        QVERIFY(!button->isChecked());
    }

    // Group membership follows the current parent. If b still counted as a member of the first
    // group, latching it would release a.
    void movedButtonLeavesItsGroup() {
        QWidget first, second;
        TksGradiColors* colors = flatColors(&first);
        TksGradiSpeedButton* a = makeButton(&first, colors);
        TksGradiSpeedButton* b = makeButton(&first, colors);
        a->setGroupIndex(1);
        b->setGroupIndex(1);
        b->setParent(&second);
        a->setLatched(true);
        b->setLatched(true);
        QVERIFY(a->isChecked());
        QVERIFY(b->isChecked());
    }

    // Without a handler both halves of the double click act as clicks, so the latch goes down and
    // up again. With one, the first click latches, the second press goes to OnDblClick instead,
    // and the button stays down.
    void doubleClick_data() {
        QTest::addColumn<bool>("handler");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("downAfter");
        QTest::newRow("no handler: toggles twice") << false << 2 << false;
        QTest::newRow("handler: only the handler") << true << 1 << true;
    }
    void doubleClick() {
        QFETCH(bool, handler);
        QFETCH(int, clicks);
        QFETCH(bool, downAfter);
        QWidget window;
        window.resize(60, 40);
        TksGradiSpeedButton* button = makeButton(&window, flatColors(&window));
        button->setGroupIndex(10);
        button->setAllowAllUp(true);
        int doubles = 0;
        // The connection is all that differs between the rows, so the button has to notice for
        // itself whether the signal has a receiver.
        if (handler)
            connect(button, &TksGradiSpeedButton::OnDblClick, this, [&] { ++doubles; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clickSpy(button, &QAbstractButton::clicked);
        // Sent to the native window rather than to the widget, so the window must be shown first
        // for windowHandle() to exist. The button sits at the window's origin, which makes (5, 5)
        // fall on it.
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clickSpy.count(), clicks);
        QCOMPARE(button->isChecked(), downAfter);
        QCOMPARE(doubles, handler ? 1 : 0);
    }

    void disabledIsGrey() {
        QWidget owner;
        TksGradiSpeedButton* button = makeButton(&owner, flatColors(&owner));
        button->setEnabled(false);
        const QImage image = shot(*button);
        // The white face comes out as this light grey when disabled.
        QCOMPARE(at(image, 10, 10), QColor(229, 229, 229));
        // The corner lies outside the rounded outline, so it shows that the background is turned
        // grey along with the face.
        const QColor corner = at(image, 0, 0);
        QVERIFY(corner.red() == corner.green() && corner.green() == corner.blue());
    }

    void mouseInSetWhilePointerIsOver() {
        QWidget owner;
        TksGradiColors* colors = flatColors(&owner);
        colors->setColorsMouseIn(flatColors(&owner, Qt::yellow));
        TksGradiSpeedButton* button = makeButton(&owner, colors);
        // The events are sent by hand and handled before sendEvent returns, so the test needs
        // neither a visible window nor a real pointer.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(button, &enter);
        QCOMPARE(at(shot(*button), 10, 10), QColor(Qt::yellow));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
        QCOMPARE(at(shot(*button), 10, 10), white);
    }

    // Compares the shape of the caption box: wider than tall when flat, taller than wide after
    // rotation.
    void turnedCaption() {
        QWidget owner;
        TksGradiSpeedButton* button = makeButton(&owner, flatColors(&owner), {60, 60});
        button->setText(QStringLiteral("ABCDEF"));
        button->setCapX(20);
        button->setCapY(50);
        const QRect flat = PaintProbe::inkBox(shot(*button), white, QRect(3, 3, 54, 54));
        QVERIFY(flat.width() > flat.height());
        button->setFontRotate(900);
        const QRect turned = PaintProbe::inkBox(shot(*button), white, QRect(3, 3, 54, 54));
        QVERIFY(turned.height() > turned.width());
        // The turned text runs upwards from CapY: no ink may lie below row 50.
        QVERIFY(turned.bottom() <= 50);
    }

    // With no colour set the button must still draw something other than its background. It also
    // takes no keyboard focus, either by click or by Tab.
    void withoutColourSetAPlainButton() {
        QWidget owner;
        TksGradiSpeedButton* button = makeButton(&owner, nullptr);
        QVERIFY(!PaintProbe::inkBox(shot(*button), background).isEmpty());
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
};

// Supplies main() for this test program. The .moc include has to follow the class, because its
// Q_OBJECT code is generated from this source file.
QTEST_MAIN(tst_ksGradiSpeedBtn)
#include "tst_ksGradiSpeedBtn.moc"
