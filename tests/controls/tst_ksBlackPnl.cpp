/*
 * Grabs the black panel and compares every pixel with a computed face: two one-pixel frames around
 * a black inside. The tests share verifyFace and vary what might change the shades, namely border
 * settings and a palette that is assigned and later deleted. The last test checks where a child
 * widget is laid out.
 */
#include "controls/ksBlackPnl.h"

#include <QTest>
#include <QVBoxLayout>

namespace {

// The members' order matters, since the tests fill this struct by position.
struct Frame {
    QColor outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
};

// Checks every pixel of a panel's face against the frame and the black inside.
void verifyFace(TksBlackPanel& panel, const Frame& frame) {
    const QImage image = panel.grab().toImage();
    const int w = image.width();
    const int h = image.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            QColor expected(Qt::black);
            // The order of the tests settles the corners: bottom and right come first, so in each
            // frame the top right and bottom left pixels take the bottom right shade.
            if (y == h - 1 || x == w - 1)
                expected = frame.outerBottomRight;
            else if (x == 0 || y == 0)
                expected = frame.outerTopLeft;
            else if (y == h - 2 || x == w - 2)
                expected = frame.innerBottomRight;
            else if (x == 1 || y == 1)
                expected = frame.innerTopLeft;
            // QFAIL returns from this helper only, so the first wrong pixel is reported and the
            // calling test continues.
            if (QColor(image.pixel(x, y)) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(QColor(image.pixel(x, y)).name(), expected.name())));
        }
    }
}

const Frame defaultFrame{QColor::fromRgb(0xC0C0C0), QColor::fromRgb(0xFFFFFF), QColor::fromRgb(0x808080),
                         QColor::fromRgb(0xC0C0C0)};

} // namespace

class tst_ksBlackPnl : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultFrameWithoutPalette() {
        TksBlackPanel panel;
        panel.resize(20, 12);
        verifyFace(panel, defaultFrame);
    }

    void frameIgnoresBorderSidesAndThickness() {
        TksBlackPanel panel;
        panel.resize(20, 12);
        // Two sides and a thickness of 5 would show clearly if heeded, yet the frame must stay two
        // pixels wide on all four sides.
        panel.setBorder(TksBox::brLeft | TksBox::brBottom);
        panel.setBorderThick(5);
        verifyFace(panel, defaultFrame);
    }

    void paletteShadesUntilPaletteDestroyed() {
        QWidget owner;
        auto* palette = new TksPalette(&owner);
        palette->setBBrightColor(QColor::fromRgb(0x112233));
        palette->setCFaceColor(QColor::fromRgb(0x445566));
        palette->setDDarkColor(QColor::fromRgb(0x778899));
        palette->setEDarkestColor(QColor::fromRgb(0xAABBCC));
        auto* panel = new TksBlackPanel(&owner);
        panel->resize(20, 12);
        // The palette exists but is not assigned yet, so the defaults still apply.
        verifyFace(*panel, defaultFrame);

        panel->setColorPalette(palette);
        verifyFace(*panel, {QColor::fromRgb(0x778899), QColor::fromRgb(0x112233), QColor::fromRgb(0xAABBCC),
                            QColor::fromRgb(0x445566)});

        // The panel outlives its palette here and must fall back to the default shades.
        delete palette;
        verifyFace(*panel, defaultFrame);
    }

    void childrenLieFivePixelsInWithBorderWidthFour() {
        TksBlackPanel panel;
        panel.resize(60, 40);
        panel.setBorderWidth(4);
        auto* layout = new QVBoxLayout(&panel);
        // The layout adds no margin of its own, so the child's offset comes from the panel.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* child = new QWidget;
        layout->addWidget(child);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Five pixels on each side leave 60 - 10 = 50 by 40 - 10 = 30.
        QCOMPARE(child->geometry(), QRect(5, 5, 50, 30));
    }
};

QTEST_MAIN(tst_ksBlackPnl)
#include "tst_ksBlackPnl.moc"
