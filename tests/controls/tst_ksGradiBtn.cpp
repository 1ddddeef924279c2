/*
 * Drives TksGradiButton through painting, mouse, keyboard, focus and modal use. Painting tests
 * take a picture and read pixels whose places are worked out for a 57 x 39 button, the default of
 * makeButton. Tests that need focus or window-wide keys put the button into Window beside a line
 * edit and wait until that window is active. flatColors supplies sets with a white face, so a
 * changed pixel points to one particular state. Several tests destroy a shared colour set or image
 * list first, to show that the button lets go of it.
 */
#include "FlatColors.h"
#include "PaintProbe.h"
#include "controls/GradientStepper.h"
#include "controls/ksGradiBtn.h"
#include "platform/Fonts.h"

#include <QDialog>
#include <QEnterEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using PaintProbe::at;
using PaintProbe::shot;

namespace {

// The three channels differ, and the colour is none of those given to the sets, so a pixel of it
// can only be background.
const QColor background(0x20, 0x40, 0x60);
const QColor white(Qt::white);

// With a null parent the caller owns the button and keeps it in a unique_ptr. A null colour set is
// allowed as well.
TksGradiButton* makeButton(QWidget* parent, TksGradiColors* colors, QSize size = {57, 39}) {
    auto* button = new TksGradiButton(parent);
    button->resize(size);
    button->setColor(background);
    button->setColors(colors);
    button->setFont(Fonts::arialFont(11));
    return button;
}

// The event goes straight to the widget, so the test does not depend on where the real pointer is.
void sendEnter(QWidget* widget) {
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(widget, &enter);
}

// A shown, active window holding a button, so that focus and window-wide keys work.
struct Window {
    QWidget widget;
    // The edit gives the tests a second place for the focus and for keys. It is declared after
    // widget because it needs widget as its parent, which also deletes it.
    QLineEdit* edit = new QLineEdit(&widget);
    Window() {
        new QVBoxLayout(&widget);
        widget.layout()->addWidget(edit);
    }
    TksGradiButton* add(TksGradiColors* colors) {
        TksGradiButton* button = makeButton(&widget, colors);
        // A fixed size keeps the layout from stretching the button, which would shift the pixels
        // that the tests read.
        button->setFixedSize(57, 39);
        widget.layout()->addWidget(button);
        return button;
    }
    bool show() {
        widget.show();
        widget.activateWindow();
        // Tests check this result before they go on, since focus and shortcuts work only in an
        // active window.
        return QTest::qWaitForWindowActive(&widget);
    }
};

// Reads one face pixel inside the frame. The button needs a colour set, and that set's clrDown
// must differ from its normal face, or the answer means nothing.
bool looksPressed(TksGradiButton& button) {
    return at(shot(button), 5, 5) == button.colors()->clrDown();
}

} // namespace

class tst_ksGradiBtn : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void withoutColourSetOnlyBackground() {
        std::unique_ptr<TksGradiButton> button(makeButton(nullptr, nullptr, {30, 20}));
        button->setText(QStringLiteral("X"));
        const QImage image = shot(*button);
        // inkBox gives an empty rectangle when no pixel differs from the background, so without a
        // set even the caption "X" is left out.
        QCOMPARE(PaintProbe::inkBox(image, background), QRect());
    }

    void normalFacePens_data() {
        QTest::addColumn<bool>("isDefault");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<int>("role"); // -1: the background colour
        // These must match the default size in makeButton, since the pixels below are counted from
        // the far edges.
        const int w = 57, h = 39;
        for (bool isDefault : {false, true}) {
            // On a default button one colour, Default, replaces the outline, highlight and shadow
            // pens alike. The cut corners stay background either way.
            auto pen = [isDefault](TksGradiColors::Role role) {
                return int(isDefault ? TksGradiColors::Default : role);
            };
            const char* tag = isDefault ? "default " : "";
            QTest::addRow("%scut corner", tag) << isDefault << QPoint(0, 0) << -1;
            QTest::addRow("%scut far corner", tag) << isDefault << QPoint(w - 1, h - 1) << -1;
            QTest::addRow("%soutline top", tag)
                << isDefault << QPoint(1, 0) << pen(TksGradiColors::OutBorder);
            QTest::addRow("%soutline left", tag)
                << isDefault << QPoint(0, 1) << pen(TksGradiColors::OutBorder);
            QTest::addRow("%soutline bottom", tag)
                << isDefault << QPoint(20, h - 1) << pen(TksGradiColors::OutBorder);
            QTest::addRow("%shighlight", tag) << isDefault << QPoint(1, 1) << pen(TksGradiColors::OutBright);
            QTest::addRow("%shighlight left", tag)
                << isDefault << QPoint(1, 20) << pen(TksGradiColors::OutBright);
            // (55, 1) belongs to both the highlight along the top and the shadow on the right. The
            // shadow is drawn later and wins.
            QTest::addRow("%sshadow over highlight end", tag)
                << isDefault << QPoint(w - 2, 1) << pen(TksGradiColors::OutShadow);
            // (1, 37) is the same case at the lower left, where the bottom shadow covers the end
            // of the left highlight.
            QTest::addRow("%sshadow bottom", tag)
                << isDefault << QPoint(1, h - 2) << pen(TksGradiColors::OutShadow);
        }
    }
    void normalFacePens() {
        QFETCH(bool, isDefault);
        QFETCH(QPoint, pixel);
        QFETCH(int, role);
        TksGradiColors colors;
        // The four pens get four different colours, so a line drawn in the wrong role cannot pass.
        colors.setClrOutBright(Qt::red);
        colors.setClrOutShadow(Qt::green);
        colors.setClrOutBorder(Qt::blue);
        colors.setClrDefault(Qt::magenta);
        std::unique_ptr<TksGradiButton> button(makeButton(nullptr, &colors));
        button->setDefault(isDefault);
        const QColor expected = role < 0 ? background : colors.color(TksGradiColors::Role(role));
        QCOMPARE(at(shot(*button), pixel.x(), pixel.y()), expected);
    }

    void horizontalGradientSteps() {
        // 39 high from #FFFFFF toward #F6F6F6: 255, 254, ... one unit per line.
        TksGradiColors colors;
        colors.setClrBegin(QColor(0xFF, 0xFF, 0xFF));
        colors.setClrEnd(QColor(0xF6, 0xF6, 0xF6));
        std::unique_ptr<TksGradiButton> button(makeButton(nullptr, &colors));
        const QImage image = shot(*button);
        for (int y = 2; y <= 36; ++y) {
            // The shade keeps falling by one unit per line and does not stop at the end colour:
            // 254 at y 2, and 220 at y 36, well below the 246 of #F6F6F6.
            const int v = 255 - (y - 1);
            QCOMPARE(at(image, 10, y), QColor(v, v, v));
            // Column 54 is the last one inside the frame. It equals column 10, so a line has one
            // shade across its whole width.
            QCOMPARE(at(image, 54, y), QColor(v, v, v));
        }
    }

    void verticalGradientSteps() {
        TksGradiColors colors;
        colors.setClrBegin(QColor(0x5A, 0x5A, 0x5A));
        colors.setClrEnd(QColor(0, 0, 0));
        std::unique_ptr<TksGradiButton> button(makeButton(nullptr, &colors, {23, 21}));
        button->setVerticalGradi(true);
        const QImage image = shot(*button);
        // The stepper is set up for the full width of 23, but its first colour belongs to column
        // 2, the first one inside the frame. One step follows per column up to 20.
        GradientStepper shade(colors.clrBegin(), colors.clrEnd(), 23);
        for (int x = 2; x <= 23 - 3; ++x, shade.step()) {
            QCOMPARE(at(image, x, 2), shade.color());
            // Rows 2 and 18 are the first and last face rows of a button 21 high, so a column has
            // one shade from top to bottom.
            QCOMPARE(at(image, x, 18), shade.color());
        }
    }

    void pressedFaceFollowsTheHeldMouse() {
        Window window;
        TksGradiColors* colors = flatColors(&window.widget);
        TksGradiButton* button = window.add(colors);
        QVERIFY(window.show());
        QSignalSpy clicks(button, &QAbstractButton::clicked);

        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
        QImage image = shot(*button);
        QCOMPARE(at(image, 5, 5), colors->clrDown());
        // While pressed, the highlight line takes clrDefault although this is not a default
        // button, and the outline keeps its usual colour.
        QCOMPARE(at(image, 1, 1), colors->clrDefault());
        QCOMPARE(at(image, 1, 0), colors->clrOutBorder());
        QCOMPARE(at(image, 0, 0), background);

        // x 100 is outside the 57 pixel width. With the mouse held, leaving lifts the face and
        // coming back presses it again; a release then counts as one click.
        QTest::mouseMove(button, QPoint(100, 20));
        QVERIFY(!looksPressed(*button));
        QTest::mouseMove(button, QPoint(20, 20));
        QVERIFY(looksPressed(*button));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(!looksPressed(*button));
        QCOMPARE(clicks.count(), 1);

        // Released away from the button: no click.
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(button, QPoint(100, 20));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(100, 20));
        QCOMPARE(clicks.count(), 1);
    }

    void pressedCaptionMovesRightWithoutImages_data() {
        QTest::addColumn<bool>("withImages");
        QTest::newRow("no images") << false;
        QTest::newRow("images") << true;
    }
    void pressedCaptionMovesRightWithoutImages() {
        QFETCH(bool, withImages);
        QWidget owner;
        TksGradiColors* colors = flatColors(&owner);
        // The list stays empty: merely having one attached is what keeps the caption in place.
        ImageList images;
        TksGradiButton* button = makeButton(&owner, colors);
        button->setText(QStringLiteral("Go"));
        if (withImages)
            button->setImages(&images);
        // Covers x 3 to 53 and y 3 to 35, inside the frame, so the frame lines do not count as
        // ink.
        const QRect inside(3, 3, 51, 33);
        const QRect normal = PaintProbe::inkBox(shot(*button), white, inside);
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
        // The pressed face has another colour, so the ink is measured against clrDown instead of
        // white.
        const QRect pressed = PaintProbe::inkBox(shot(*button), colors->clrDown(), inside);
        QCOMPARE(pressed, normal.translated(withImages ? 0 : 1, 0));
    }

    void disabledIsGreyAllOver() {
        QWidget owner;
        std::unique_ptr<TksGradiButton> button(makeButton(nullptr, flatColors(&owner)));
        // With a white background the cut corner and the white face must turn into the same grey,
        // 229.
        button->setColor(white);
        // Large bold letters have strokes wide enough to hold pixels in the full caption colour,
        // which the search for 124 depends on.
        button->setFont(Fonts::arialFont(20, true));
        button->setText(QStringLiteral("Off"));
        button->setEnabled(false);
        const QImage image = shot(*button);
        bool captionCore = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = at(image, x, y);
                // Equal channels in all pixels prove that the greying covers the background, frame
                // and caption, not just the face.
                QVERIFY(c.red() == c.green() && c.green() == c.blue());
                captionCore |= c.red() == 124; // #EA7500 greyed
            }
        }
        QCOMPARE(at(image, 10, 20), QColor(229, 229, 229));
        QCOMPARE(at(image, 0, 0), QColor(229, 229, 229));
        QVERIFY(captionCore);
    }

    void grayedIsDarkerAndStillClicks() {
        Window window;
        TksGradiButton* button = window.add(flatColors(&window.widget));
        QVERIFY(window.show());
        button->setGrayed(true);
        // White turns into 162 here, against 229 when disabled. The button stays enabled, so the
        // click below still counts.
        QCOMPARE(at(shot(*button), 10, 20), QColor(162, 162, 162));
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(clicks.count(), 1);
    }

    void barSplitsAFixedCaption() {
        QWidget owner;
        std::unique_ptr<TksGradiButton> button(makeButton(nullptr, flatColors(&owner)));
        button->setText(QStringLiteral("AB|CD"));
        // Setting CapX and CapY gives the caption a fixed place, and in that mode the bar breaks
        // the line.
        button->setCapX(5);
        button->setCapY(3);
        const QImage image = shot(*button);
        const QFont font = button->font();
        // The two search areas meet between y 15 and 16, so each line is measured alone. The
        // second one starts 13 pixels below the first: 3 + 13 = 16.
        QCOMPARE(PaintProbe::inkBox(image, white, QRect(2, 2, 53, 14)),
                 PaintProbe::textInkBox(font, {5, 3}, "AB"));
        QCOMPARE(PaintProbe::inkBox(image, white, QRect(2, 16, 53, 21)),
                 PaintProbe::textInkBox(font, {5, 16}, "CD"));
    }

    void barIsPlainTextInACentredCaption() {
        QWidget owner;
        std::unique_ptr<TksGradiButton> button(makeButton(nullptr, flatColors(&owner)));
        button->setText(QStringLiteral("AB|CD"));
        const QRect ink = PaintProbe::inkBox(shot(*button), white, QRect(2, 2, 53, 35));
        // Ink no taller than one line of the font shows that the text was not split at the bar.
        QVERIFY(ink.height() <= QFontMetrics(button->font()).height());
        // The last column is 56 and the last row 38. Left and right gaps may differ by 2 pixels
        // and upper and lower ones by 4, as glyphs do not fill their boxes evenly.
        QVERIFY(qAbs(ink.left() - (56 - ink.right())) <= 2);
        QVERIFY(qAbs(ink.top() - (38 - ink.bottom())) <= 4);
    }

    void ampersandIsNotDrawnAndItsKeyClicks() {
        Window window;
        TksGradiColors* colors = flatColors(&window.widget);
        TksGradiButton* marked = window.add(colors);
        marked->setText(QStringLiteral("&Go"));
        QVERIFY(window.show());
        std::unique_ptr<TksGradiButton> plain(makeButton(nullptr, colors));
        plain->setText(QStringLiteral("Go"));
        // Equal pictures mean that the ampersand is neither drawn nor leaves a gap that shifts the
        // text.
        QCOMPARE(shot(*marked), shot(*plain));

        int clicks = 0;
        bool pressedDuringClick = false;
        connect(marked, &QAbstractButton::clicked, this, [&] {
            ++clicks;
            // The picture is taken inside the handler, because the pressed look lasts just for the
            // click and is gone once keyClick returns.
            pressedDuringClick = looksPressed(*marked);
        });
        // The key goes to the edit, not to the button: the shortcut works for the whole window and
        // leaves the focus where it was.
        QTest::keyClick(window.edit, Qt::Key_G, Qt::AltModifier);
        QCOMPARE(clicks, 1);
        QVERIFY(pressedDuringClick);
        QVERIFY(!looksPressed(*marked));
        QVERIFY(window.edit->hasFocus());
    }

    void spaceClicksOnRelease() {
        Window window;
        TksGradiButton* button = window.add(flatColors(&window.widget));
        QVERIFY(window.show());
        button->setFocus();
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        // Press and release are sent apart to show the state between them: the face is down but no
        // click has come yet.
        QTest::keyPress(button, Qt::Key_Space);
        QVERIFY(looksPressed(*button));
        QCOMPARE(clicks.count(), 0);
        QTest::keyRelease(button, Qt::Key_Space);
        QCOMPARE(clicks.count(), 1);
        QVERIFY(!looksPressed(*button));
    }

    void focusLossCancelsSpace() {
        Window window;
        TksGradiButton* button = window.add(flatColors(&window.widget));
        QVERIFY(window.show());
        button->setFocus();
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QTest::keyPress(button, Qt::Key_Space);
        // Moving the focus while Space is held ends the press at once and discards the click.
        window.edit->setFocus();
        QVERIFY(!looksPressed(*button));
        // The release is sent to the edit, which now has the focus, and then to the button itself.
        // Even the direct one must not click, as the press was already dropped.
        QTest::keyRelease(window.edit, Qt::Key_Space);
        QTest::keyRelease(button, Qt::Key_Space);
        QCOMPARE(clicks.count(), 0);
    }

    void heldSpaceShowsNoPressUnderThePointer() {
        Window window;
        TksGradiButton* button = window.add(flatColors(&window.widget));
        QVERIFY(window.show());
        button->setFocus();
        // With the pointer over the button a held Space does not show the pressed face, yet its
        // release still clicks.
        sendEnter(button);
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QTest::keyPress(button, Qt::Key_Space);
        QVERIFY(!looksPressed(*button));
        QTest::keyRelease(button, Qt::Key_Space);
        QCOMPARE(clicks.count(), 1);
    }

    void modifiedSpaceDoesNothing() {
        Window window;
        TksGradiButton* button = window.add(flatColors(&window.widget));
        QVERIFY(window.show());
        button->setFocus();
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        // Shift makes the whole press and release count for nothing, unlike the plain Space in the
        // tests above.
        QTest::keyClick(button, Qt::Key_Space, Qt::ShiftModifier);
        QCOMPARE(clicks.count(), 0);
    }

    void defaultAndCancelKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("okClicks");
        QTest::addColumn<int>("cancelClicks");
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << 1 << 0;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << 0 << 1;
        // A modifier takes the special meaning from both keys, so neither button is clicked in
        // this row or in the two after it.
        QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << 0 << 0;
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0 << 0;
        QTest::newRow("Alt+Escape") << int(Qt::Key_Escape) << int(Qt::AltModifier) << 0 << 0;
    }
    void defaultAndCancelKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, okClicks);
        QFETCH(int, cancelClicks);
        Window window;
        TksGradiColors* colors = flatColors(&window.widget);
        TksGradiButton* ok = window.add(colors);
        TksGradiButton* cancel = window.add(colors);
        ok->setDefault(true);
        cancel->setCancel(true);
        QVERIFY(window.show());
        // The keys go to the edit. The default and cancel buttons must react without having the
        // focus, and no more than one of them per key.
        window.edit->setFocus();
        QSignalSpy okSpy(ok, &QAbstractButton::clicked);
        QSignalSpy cancelSpy(cancel, &QAbstractButton::clicked);
        QTest::keyClick(window.edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(okSpy.count(), okClicks);
        QCOMPARE(cancelSpy.count(), cancelClicks);
    }

    void disabledDefaultIgnoresEnter() {
        Window window;
        TksGradiButton* ok = window.add(flatColors(&window.widget));
        ok->setDefault(true);
        // The button is still the default one, but being disabled it must not take Enter.
        ok->setEnabled(false);
        QVERIFY(window.show());
        QSignalSpy clicks(ok, &QAbstractButton::clicked);
        QTest::keyClick(window.edit, Qt::Key_Return);
        QCOMPARE(clicks.count(), 0);
    }

    void modalResultClosesTheDialogAfterTheHandler() {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        TksGradiButton* ok = makeButton(&dialog, flatColors(&dialog));
        // The layout may resize the button; this minimum keeps the click at (10, 10) inside it.
        ok->setMinimumSize(75, 25);
        layout->addWidget(ok);
        ok->setModalResult(1);
        bool openDuringHandler = false;
        // The handler sees the dialog still open, so a slot can use the dialog's contents before
        // the modal result closes it.
        connect(ok, &QAbstractButton::clicked, this, [&] { openDuringHandler = dialog.isVisible(); });
        // exec() blocks until the dialog closes, so the click is queued beforehand and runs once
        // the dialog's own event loop has started.
        QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton, {}, QPoint(10, 10)); });
        // The modal result of the button is what exec() returns.
        QCOMPARE(dialog.exec(), 1);
        QVERIFY(openDuringHandler);
        QVERIFY(!dialog.isVisible());
    }

    void markTriangleInTheCorner_data() {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<int>("role"); // -1: the face
        // The triangle has its corners at (46, 3), (53, 3) and (53, 10). On the diagonal x - y is
        // 43, as in 49 - 6; inside it is greater, as in 50 - 5 = 45; below the diagonal it is
        // less, as in 47 - 5 = 42.
        QTest::newRow("corner 46,3") << QPoint(46, 3) << int(TksGradiColors::MarkBorder);
        QTest::newRow("corner 53,3") << QPoint(53, 3) << int(TksGradiColors::MarkBorder);
        QTest::newRow("corner 53,10") << QPoint(53, 10) << int(TksGradiColors::MarkBorder);
        QTest::newRow("diagonal") << QPoint(49, 6) << int(TksGradiColors::MarkBorder);
        QTest::newRow("inside") << QPoint(50, 5) << int(TksGradiColors::MarkFace);
        QTest::newRow("inside by the edge") << QPoint(52, 8) << int(TksGradiColors::MarkFace);
        QTest::newRow("below the diagonal") << QPoint(47, 5) << -1;
        QTest::newRow("right of it") << QPoint(54, 3) << -1;
        QTest::newRow("under it") << QPoint(53, 11) << -1;
    }
    void markTriangleInTheCorner() {
        QFETCH(QPoint, pixel);
        QFETCH(int, role);
        QWidget owner;
        TksGradiColors* colors = flatColors(&owner);
        std::unique_ptr<TksGradiButton> button(makeButton(nullptr, colors));
        button->setMarked(true);
        // White is the face of the flat set, which must show right beside the triangle.
        const QColor expected = role < 0 ? white : colors->color(TksGradiColors::Role(role));
        QCOMPARE(at(shot(*button), pixel.x(), pixel.y()), expected);
    }

    void focusRectangleIsInverted() {
        Window window;
        TksGradiButton* button = window.add(flatColors(&window.widget));
        button->setCapX(5);
        QVERIFY(window.show());
        button->setFocus();
        // The button already has the focus here, so the difference between the two pictures comes
        // from DrawFocus alone.
        const QImage plain = shot(*button);
        button->setDrawFocus(true);
        const QImage focused = shot(*button);
        QCOMPARE(at(focused, 3, 3), QColor(0, 0, 0)); // white inverted
        // The rectangle is dotted: (3, 3) is inverted while its neighbour (4, 3) keeps its colour.
        QCOMPARE(at(focused, 4, 3), at(plain, 4, 3));
        QCOMPARE(at(focused, 53, 35), QColor(0, 0, 0));
        QCOMPARE(at(focused, 10, 10), at(plain, 10, 10));
        window.edit->setFocus();
        // DrawFocus is still on, but without the focus the rectangle disappears.
        QCOMPARE(shot(*button), plain);
    }

    void mouseInAndFocusSets() {
        Window window;
        TksGradiColors* colors = flatColors(&window.widget);
        // The extra sets hang on the main one, and the button is given just the main one. Yellow,
        // cyan and white faces tell which set is in use.
        colors->setColorsMouseIn(flatColors(&window.widget, Qt::yellow));
        colors->setColorsFocus(flatColors(&window.widget, Qt::cyan));
        TksGradiButton* button = window.add(colors);
        QVERIFY(window.show());
        QCOMPARE(at(shot(*button), 10, 20), white);
        sendEnter(button);
        QCOMPARE(at(shot(*button), 10, 20), QColor(Qt::yellow));
        button->setFocus();
        QCOMPARE(at(shot(*button), 10, 20), QColor(Qt::cyan)); // the focus set has no mouse-in set
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
        // The focus set stays in use after the pointer leaves, since it depends on the focus
        // alone.
        QCOMPARE(at(shot(*button), 10, 20), QColor(Qt::cyan));
    }

    void imageAtItsPlace() {
        QWidget owner;
        auto* images = new ImageList(&owner);
        QPixmap red(4, 4);
        red.fill(Qt::red);
        images->add(red);
        std::unique_ptr<TksGradiButton> button(makeButton(nullptr, flatColors(&owner)));
        button->setImages(images);
        button->setIconX(6);
        button->setIconY(14);
        QCOMPARE(at(shot(*button), 6, 14), white); // ImageIndex -1: none
        button->setImageIndex(0);
        QImage image = shot(*button);
        QCOMPARE(at(image, 6, 14), QColor(Qt::red));
        // The 4 x 4 image placed at (6, 14) ends at (9, 17), so (10, 18) is face again.
        QCOMPARE(at(image, 9, 17), QColor(Qt::red));
        QCOMPARE(at(image, 10, 18), white);
        // The list holds one image, so index 3 is out of range and draws nothing.
        button->setImageIndex(3);
        QCOMPARE(at(shot(*button), 6, 14), white);
        button->setImageIndex(0);
        // The button outlives the list and still has the valid index 0, so the missing image can
        // only come from the list being forgotten.
        delete images;
        QCOMPARE(button->images(), nullptr);
        QCOMPARE(at(shot(*button), 6, 14), white);
    }

    void destroyedColourSetIsForgotten() {
        // Held by a unique_ptr so that the set can be destroyed before the button that uses it.
        auto colors = std::make_unique<TksGradiColors>();
        std::unique_ptr<TksGradiButton> button(makeButton(nullptr, colors.get()));
        colors.reset();
        QCOMPARE(button->colors(), nullptr);
        // With its set gone the button paints just its background, like one that never had a set.
        QCOMPARE(PaintProbe::inkBox(shot(*button), background), QRect());
    }

    void doubleClickClicksTwiceAndReports() {
        Window window;
        TksGradiButton* button = window.add(flatColors(&window.widget));
        QVERIFY(window.show());
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QSignalSpy doubles(button, &TksGradiButton::OnDblClick);
        // The events go to the window, so the point is given in its coordinates. Within this test
        // the name hides PaintProbe::at.
        const QPoint at = button->mapTo(&window.widget, QPoint(20, 20));
        // Sent through the window handle, the presses take Qt's normal route, where it recognises
        // the double click itself.
        QTest::mouseDClick(window.widget.windowHandle(), Qt::LeftButton, {}, at);
        // Both presses of the pair count as clicks, and the double click is reported once in
        // addition.
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(doubles.count(), 1);
    }

    void tabStopOnlyWhenSet() {
        TksGradiButton button;
        // A new button can take the focus by mouse but not by Tab. StrongFocus, set through
        // TabStop, allows both.
        QCOMPARE(button.focusPolicy(), Qt::ClickFocus);
        QVERIFY(!button.tabStop());
        button.setTabStop(true);
        QCOMPARE(button.focusPolicy(), Qt::StrongFocus);
    }
};

QTEST_MAIN(tst_ksGradiBtn)
#include "tst_ksGradiBtn.moc"
