/*
 * Checks the ksPaint helpers pixel by pixel on small images. The drawing tests turn the painted
 * image into rows of characters and compare those with a picture written in the test, while the
 * grey conversion is judged by a single pixel. A slot whose name ends in _data fills a table, and
 * Qt Test runs the slot without that ending once per row, where QFETCH takes each column by its
 * name and type. Every run makes its own image, so no state passes between tests.
 */
#include "controls/ksPaint.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// The image as rows of characters: '#' for `ink`, 'o' for `fill`, '.' for anything else.
QStringList picture(const QImage& image, QRgb ink, QRgb fill = qRgb(1, 2, 3)) {
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) {
            // Forcing the alpha byte to 255 makes the value comparable with qRgb(), which always
            // sets it; the top byte of an RGB32 pixel carries no colour.
            const QRgb c = image.pixel(x, y) | 0xFF000000;
            // Ink is tested before fill, so a colour passed as both shows as '#'.
            row += c == ink ? QLatin1Char('#') : c == fill ? QLatin1Char('o') : QLatin1Char('.');
        }
        rows << row;
    }
    return rows;
}

QImage whiteImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels. The fill gives every pixel the helper leaves alone a
    // known colour, which picture() shows as '.'.
    image.fill(Qt::white);
    return image;
}

} // namespace

class tst_ksPaint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lineStopsBeforeItsEnd_data() {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QStringList>("expected");
        // The start is painted and the end is not: from x = 1 to x = 4 the pixels 1, 2 and 3 turn
        // black. The next row swaps the points and gets 4, 3 and 2, so the result depends on the
        // direction.
        QTest::newRow("right") << QPoint(1, 1) << QPoint(4, 1)
                               << QStringList{".....", ".###.", ".....", "....."};
        QTest::newRow("left") << QPoint(4, 1) << QPoint(1, 1)
                              << QStringList{".....", "..###", ".....", "....."};
        QTest::newRow("down") << QPoint(0, 0) << QPoint(0, 3)
                              << QStringList{"#....", "#....", "#....", "....."};
        // Paints (0,3), (1,2) and (2,1), one pixel per step on both axes, and leaves out the end
        // at (3,0).
        QTest::newRow("diagonal up") << QPoint(0, 3) << QPoint(3, 0)
                                     << QStringList{".....", "..#..", ".#...", "#...."};
        QTest::newRow("empty") << QPoint(2, 2) << QPoint(2, 2)
                               << QStringList{".....", ".....", ".....", "....."};
        // The end may lie outside the image: x runs 3, 2, 1, 0, and the excluded end at -1 is the
        // only point off the picture.
        QTest::newRow("past the edge")
            << QPoint(3, 0) << QPoint(-1, 0) << QStringList{"####.", ".....", ".....", "....."};
    }
    void lineStopsBeforeItsEnd() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QStringList, expected);
        QImage image = whiteImage(5, 4);
        {
            // The inner block destroys the painter, and so ends painting, before the image is
            // read.
            QPainter painter(&image);
            ksPaint::line(painter, from, to, Qt::black);
        }
        QCOMPARE(picture(image, qRgb(0, 0, 0)), expected);
    }

    void ringGivesCornersToBottomRight() {
        QImage image = whiteImage(5, 4);
        {
            QPainter painter(&image);
            ksPaint::ring(painter, image.rect(), Qt::black, Qt::blue);
        }
        // The first colour takes the top and left edges, the second the bottom and right. The top
        // right and bottom left corners, where the two meet, go to the second colour, and the
        // inside stays white.
        QCOMPARE(picture(image, qRgb(0, 0, 0), qRgb(0, 0, 255)),
                 (QStringList{"####o", "#...o", "#...o", "ooooo"}));
    }

    void roundRect_data() {
        QTest::addColumn<int>("ellipse");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("square") << 0 << QStringList{"########", "#oooooo#", "#oooooo#", "#oooooo#",
                                                    "#oooooo#", "#oooooo#", "#oooooo#", "########"};
        // Sizes 2 and 4 give the same shape, one pixel off each corner. The cut pixels must stay
        // white, so neither outline nor fill may reach them.
        QTest::newRow("2 cuts the corner pixel")
            << 2 << QStringList{".######.", "#oooooo#", "#oooooo#", "#oooooo#",
                                "#oooooo#", "#oooooo#", "#oooooo#", ".######."};
        QTest::newRow("4") << 4 << QStringList{".######.", "#oooooo#", "#oooooo#", "#oooooo#",
                                               "#oooooo#", "#oooooo#", "#oooooo#", ".######."};
        // Three pixels go at each corner, two in the outer row and one in the next, and the
        // outline steps inwards with them.
        QTest::newRow("6") << 6 << QStringList{"..####..", ".#oooo#.", "#oooooo#", "#oooooo#",
                                               "#oooooo#", "#oooooo#", ".#oooo#.", "..####.."};
    }
    void roundRect() {
        QFETCH(int, ellipse);
        QFETCH(QStringList, expected);
        QImage image = whiteImage(8, 8);
        {
            QPainter painter(&image);
            ksPaint::roundRect(painter, image.rect(), ellipse, Qt::black, Qt::blue);
        }
        QCOMPARE(picture(image, qRgb(0, 0, 0), qRgb(0, 0, 255)), expected);
    }

    void roundRectWithoutFillLeavesInside() {
        QImage image = whiteImage(6, 5);
        {
            QPainter painter(&image);
            // With the fill argument left out, the inside must keep what was there before, here
            // white.
            ksPaint::roundRect(painter, image.rect(), 2, Qt::black);
        }
        QCOMPARE(picture(image, qRgb(0, 0, 0)),
                 (QStringList{".####.", "#....#", "#....#", "#....#", ".####."}));
    }

    void grayscale_data() {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("divisor");
        QTest::addColumn<int>("grey");
        // A larger divisor gives a darker grey: white becomes 229 with 120 but 162 with 170.
        QTest::newRow("white, disabled") << QColor(Qt::white) << 120 << 229;
        QTest::newRow("white, greyed") << QColor(Qt::white) << 170 << 162;
        QTest::newRow("mark border, disabled") << QColor(0xEA, 0x75, 0x00) << 120 << 124;
        QTest::newRow("black") << QColor(Qt::black) << 120 << 0;
        // Pure blue gives 25 where white gives 229 with the same divisor, about a ninth of the
        // total weight.
        QTest::newRow("blue weighs least") << QColor(0, 0, 255) << 120 << 25;
    }
    void grayscale() {
        QFETCH(QColor, color);
        QFETCH(int, divisor);
        QFETCH(int, grey);
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(color);
        ksPaint::grayscale(image, divisor);
        // Pixel (1,1) is the last of the 2 by 2 image, so the conversion has to get past the first
        // row and column to pass.
        QCOMPARE(QColor(image.pixel(1, 1)), QColor(grey, grey, grey));
    }

    void dottedFrameInvertsEveryOtherPixel() {
        QImage image = whiteImage(6, 5);
        ksPaint::invertDottedFrame(image, QRect(1, 1, 4, 3));
        // The rectangle covers x 1 to 4 and y 1 to 3. Going clockwise from (1,1), every second of
        // the ten edge pixels is inverted, also round the corners: after (3,1) comes (4,2), then
        // (3,3) and (1,3).
        QCOMPARE(picture(image, qRgb(0, 0, 0)),
                 (QStringList{"......", ".#.#..", "....#.", ".#.#..", "......"}));
        // Inverting twice restores the pixel, so the same call that draws the frame also removes
        // it.
        ksPaint::invertDottedFrame(image, QRect(1, 1, 4, 3));
        QCOMPARE(image.pixel(1, 1), qRgb(255, 255, 255));
    }
};

// The macro supplies main(). As the Q_OBJECT class is defined in this source file, its moc output
// has to be included below it.
QTEST_MAIN(tst_ksPaint)
#include "tst_ksPaint.moc"
