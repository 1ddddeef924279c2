/*
 * Checks the ASCII table window: the cell texts for chosen codes, the fixed sizes and colours, the
 * centred character column and the place over its owner. The grid has one heading row and then one
 * row for each code from 0 to 127, so a code is found in row code + 1. Centring is judged from the
 * painted pixels, which is why that test shows the window. Closing the window must also delete it.
 */
#include "FormAccess.h"
#include "app/ascii.h"
#include "ui_ascii.h"

#include <QPointer>
#include <QTest>

class tst_ascii : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rows_data();
    void rows();
    void headingsAndSizes();
    void characterColumnIsCentred();
    void centredOnItsOwner();
    void closingFreesTheWindow();
};

void tst_ascii::rows_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("cells");
    // Built from a QChar because the cell holds one character of value 0; a "\0" literal would
    // become an empty string.
    QTest::newRow("nul") << 0 << QStringList{QString(QChar(0)), "0", "00", "nul", "^@"};
    QTest::newRow("lf") << 10 << QStringList{"\n", "10", "0a", "lf", "^J"};
    QTest::newRow("esc") << 27 << QStringList{"\x1b", "27", "1b", "esc", "^["};
    QTest::newRow("us") << 31 << QStringList{"\x1f", "31", "1f", "us", "^_"};
    QTest::newRow("blank") << 32 << QStringList{" ", "32", "20", "sp", ""};
    QTest::newRow("A") << 65 << QStringList{"A", "65", "41", "", ""};
    // The last code has neither a name nor a control key, unlike the codes below 32.
    QTest::newRow("del") << 127 << QStringList{"\x7f", "127", "7f", "", ""};
}

void tst_ascii::rows() {
    QFETCH(int, code);
    QFETCH(QStringList, cells);
    TfrmAscii window;
    const StringGrid* grid = FormAccess::form(window).grdAsciiTable;
    // Row 0 holds the headings, so code 65 is looked up in row 66.
    for (int col = 0; col < 5; ++col)
        QCOMPARE(grid->Cells(col, code + 1), cells[col]);
}

void tst_ascii::headingsAndSizes() {
    TfrmAscii window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Ascii table"));
    QCOMPARE(window.size(), QSize(252, 563));
    QVERIFY(!window.windowIcon().isNull());
    const StringGrid* grid = FormAccess::form(window).grdAsciiTable;
    // 128 codes and the heading row.
    QCOMPARE(grid->rowCount(), 129);
    QCOMPARE(grid->columnCount(), 5);
    const QStringList headings{"Char", "Dec", "Hex", "Name", "Ctrl"};
    const int widths[] = {35, 35, 45, 60, 40};
    for (int col = 0; col < 5; ++col) {
        QCOMPARE(grid->Cells(col, 0), headings[col]);
        QCOMPARE(grid->columnWidth(col), widths[col]);
    }
    QCOMPARE(grid->rowHeight(64), 20);
    QCOMPARE(grid->Color(), QColor(0xF4, 0xF3, 0xF2));
    QCOMPARE(grid->FixedColor(), QColor(0xE7, 0xE2, 0xDC));
    QCOMPARE(grid->font().pixelSize(), 13);
    QCOMPARE(window.font().pixelSize(), 11);
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid->selectionMode(), QAbstractItemView::ContiguousSelection);
    QVERIFY(grid->showGrid());
    // The grid fills the window.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(grid->geometry(), window.rect());
}

void tst_ascii::characterColumnIsCentred() {
    TfrmAscii window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    StringGrid* grid = FormAccess::form(window).grdAsciiTable;
    // W is wide and symmetrical, so its ink has equal margins when the text is centred; a lopsided
    // letter would shift the measure. Its row is 87 + 1 = 88.
    const int row = 'W' + 1;
    // At 20 pixels a row, row 88 lies far below the 563 pixels of the window. It must be scrolled
    // into view before its rectangle is taken, as visualRect counts from the visible part.
    grid->scrollToItem(grid->item(row, 0));
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    const QImage image = grid->viewport()->grab(cell).toImage();
    // The dark pixels of the letter lie as far from the left edge as from the right one.
    int first = image.width();
    // first starts past the right edge and last before the left one, so the first dark pixel
    // replaces both. A last of -1 afterwards means that nothing was painted.
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // The threshold separates ink from the cell's background, whose colour F4F3F2 has a
            // lightness of 243.
            if (image.pixelColor(x, y).lightness() < 100) {
                first = qMin(first, x);
                last = qMax(last, x);
            }
        }
    }
    QVERIFY(last >= 0);
    // Compares the blank columns on both sides and allows 2 pixels for rounding and smoothing. In
    // an image 34 wide with ink from 11 to 21, the left has 11 and the right 34 - 1 - 21 = 12,
    // which passes.
    QVERIFY2(qAbs(first - (image.width() - 1 - last)) <= 2,
             qPrintable(QStringLiteral("%1..%2 of %3").arg(first).arg(last).arg(image.width())));
}

void tst_ascii::centredOnItsOwner() {
    QWidget owner;
    owner.setGeometry(100, 100, 1000, 800);
    TfrmAscii window(&owner);
    // Although it has a parent it must stay a window of its own, not a child drawn inside the
    // owner.
    QVERIFY(window.isWindow());
    QCOMPARE(window.parentWidget(), &owner);
    // The owner spans 100 to 1099 across and 100 to 899 down, so without a frame its centre is
    // (599, 499).
    QCOMPARE(window.geometry().center(), owner.frameGeometry().center());
}

void tst_ascii::closingFreesTheWindow() {
    // Nothing here deletes the window: close() has to bring that about. The QPointer turns null
    // when the object is gone, and the check waits because the deletion may come later from the
    // event loop.
    QPointer<TfrmAscii> window = new TfrmAscii;
    window->show();
    window->close();
    QTRY_VERIFY(window.isNull());
}

QTEST_MAIN(tst_ascii)
#include "tst_ascii.moc"
