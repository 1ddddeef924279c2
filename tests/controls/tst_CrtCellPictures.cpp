/*
 * Compares the pixels CrtCellPictures supplies for a character cell with the same character drawn
 * directly by QPainter. Both sides become RGB32 images of equal size, so one comparison covers the
 * whole cell. The second test asks for thousands of colour pairs before checking a cell again.
 */
#include "controls/CrtCellPictures.h"
#include "platform/Fonts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTest>

namespace {

// The cell as one text call draws it on its background, clipped to the cell.
QImage expectedCell(const QFont& font, char16_t ch, int width, QRgb text, QRgb back) {
    const QFontMetrics metrics(font);
    // The image is exactly one cell in size, so ink reaching beyond it is cut off.
    QImage image(width, metrics.height(), QImage::Format_RGB32);
    image.fill(back);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(text));
    painter.drawText(QPoint(0, metrics.ascent()), QString(QChar(ch)));
    return image;
}

// Copies the cell out of the larger store. Neighbouring lines of a picture lie stride() pixels
// apart, not width, so the line number is multiplied by the stride.
QImage pictureImage(CrtCellPictures& pictures, const QRgb* picture, int width) {
    QImage image(width, pictures.textHeight(), QImage::Format_RGB32);
    for (int line = 0; line < image.height(); ++line) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, line, picture[std::ptrdiff_t(line) * pictures.stride() + x]);
    }
    return image;
}

} // namespace

class tst_CrtCellPictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pictureIsTheDrawnCell_data();
    void pictureIsTheDrawnCell();
    void staysRightWhenStoreStartsAfresh();
};

void tst_CrtCellPictures::pictureIsTheDrawnCell_data() {
    QTest::addColumn<char16_t>("ch");
    QTest::addColumn<bool>("wide");
    QTest::newRow("letter") << u'A' << false;
    QTest::newRow("blank") << u' ' << false;
    QTest::newRow("control character") << u'\n' << false;
    QTest::newRow("hangul") << u'한' << true;
}

void tst_CrtCellPictures::pictureIsTheDrawnCell() {
    QFETCH(char16_t, ch);
    QFETCH(bool, wide);
    const QFont font = Fonts::panelFont(12);
    const QFontMetrics metrics(font);
    CrtCellPictures pictures;
    pictures.reset(font, 96, 6, metrics.height(), metrics.ascent());
    // A double-byte character takes two of the 6-pixel cells set in reset.
    const int width = wide ? 12 : 6;
    const QRgb text = qRgb(0xFF, 0xFF, 0x00);
    const QRgb back = qRgb(0x80, 0x80, 0x80);
    // Blanks and control characters show only their background.
    const char16_t drawn = ch > 0x20 ? ch : u' ';
    QCOMPARE(pictureImage(pictures, pictures.picture(ch, wide, text, back), width),
             expectedCell(font, drawn, width, text, back));
}

void tst_CrtCellPictures::staysRightWhenStoreStartsAfresh() {
    const QFont font = Fonts::panelFont(12);
    const QFontMetrics metrics(font);
    CrtCellPictures pictures;
    pictures.reset(font, 96, 6, metrics.height(), metrics.ascent());
    for (int color = 0; color < 5000; ++color) {
        // Each pass gives a different background: 300 becomes red 0x2C and green 0x01. No picture
        // asked for earlier in the loop can therefore answer a later request.
        const QRgb back = qRgb(color & 0xFF, color >> 8, 0x40);
        // The top left pixel of an x carries no ink, so it shows the background.
        QCOMPARE(pictures.picture(u'x', false, qRgb(255, 255, 255), back)[0], back);
    }
    // Blue was 0x40 throughout the loop, so black is a background not asked for before.
    QCOMPARE(pictureImage(pictures, pictures.picture(u'x', false, qRgb(255, 255, 255), qRgb(0, 0, 0)), 6),
             expectedCell(font, u'x', 6, qRgb(255, 255, 255), qRgb(0, 0, 0)));
}

QTEST_MAIN(tst_CrtCellPictures)
#include "tst_CrtCellPictures.moc"
