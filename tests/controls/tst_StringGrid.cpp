#include "controls/StringGrid.h"

#include <QPainter>
#include <QScrollBar>
#include <QTest>

namespace {

// A 4×3 grid with one heading row and column, 20×10 cells, laid out without scrolling.
struct Grid {
    StringGrid grid;

    Grid() {
        grid.setColumnCount(4);
        grid.setRowCount(3);
        for (int col = 0; col < 4; ++col)
            grid.setColumnWidth(col, 20);
        for (int row = 0; row < 3; ++row)
            grid.setRowHeight(row, 10);
        grid.setFrameShape(QFrame::NoFrame);
        grid.setShowGrid(false);
        grid.setColor(QColor(0xDD, 0xE3, 0xFF));
        grid.setFixedColor(QColor(0xE7, 0xE2, 0xDC));
        grid.resize(120, 60);
    }

    [[nodiscard]] QColor pixelAt(int col, int row) {
        const QImage image = grid.viewport()->grab().toImage();
        return image.pixelColor(col * 20 + 18, row * 10 + 8);
    }
};

} // namespace

class tst_StringGrid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cellsAreAddressedColumnFirst();
    void headingsAreNeitherSelectedNorEditable();
    void headingsTakeTheFixedColour();
    void drawCellRunsAfterTheGridsOwnDrawing();
    void headingsStayInViewWhileTheRestScrolls();
    void headingsAnswerTheMouseAsBeforeAnyScrolling();
};

void tst_StringGrid::cellsAreAddressedColumnFirst() {
    Grid g;
    g.grid.setCells(3, 1, QStringLiteral("x"));
    QCOMPARE(g.grid.Cells(3, 1), QStringLiteral("x"));
    QCOMPARE(g.grid.item(1, 3)->text(), QStringLiteral("x"));
    QCOMPARE(g.grid.Cells(1, 3), QString());
    g.grid.setCells(3, 1, QStringLiteral("y"));
    QCOMPARE(g.grid.Cells(3, 1), QStringLiteral("y"));
    QCOMPARE(g.grid.Cells(2, 2), QString());
}

void tst_StringGrid::headingsAreNeitherSelectedNorEditable() {
    Grid g;
    g.grid.setCells(0, 1, QStringLiteral("Tns"));
    g.grid.setCells(2, 0, QStringLiteral("2"));
    g.grid.setCells(2, 1, QStringLiteral("41"));
    QVERIFY(!(g.grid.item(1, 0)->flags() & Qt::ItemIsSelectable));
    QVERIFY(!(g.grid.item(0, 2)->flags() & Qt::ItemIsSelectable));
    QVERIFY(g.grid.item(1, 2)->flags() & Qt::ItemIsSelectable);
    QCOMPARE(g.grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!g.grid.isFixed(1, 1));
    QVERIFY(g.grid.isFixed(0, 2));
    QVERIFY(g.grid.isFixed(3, 0));
}

void tst_StringGrid::headingsTakeTheFixedColour() {
    Grid g;
    g.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g.grid));
    QCOMPARE(g.pixelAt(0, 0), QColor(0xE7, 0xE2, 0xDC));
    QCOMPARE(g.pixelAt(2, 0), QColor(0xE7, 0xE2, 0xDC));
    QCOMPARE(g.pixelAt(0, 2), QColor(0xE7, 0xE2, 0xDC));
    QCOMPARE(g.pixelAt(2, 2), QColor(0xDD, 0xE3, 0xFF));
    // A selected heading still shows as a heading.
    g.grid.setCurrentCell(1, 0);
    g.grid.selectAll();
    QCOMPARE(g.pixelAt(0, 1), QColor(0xE7, 0xE2, 0xDC));
}

void tst_StringGrid::drawCellRunsAfterTheGridsOwnDrawing() {
    Grid g;
    QList<QPair<int, int>> drawn;
    g.grid.setOnDrawCell([&drawn](QPainter* painter, int col, int row, const QRect& rect) {
        drawn.append({col, row});
        if (col == 1 && row == 1)
            painter->fillRect(rect, Qt::red);
    });
    g.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g.grid));
    QCOMPARE(g.pixelAt(1, 1), QColor(Qt::red));
    QCOMPARE(g.pixelAt(2, 1), QColor(0xDD, 0xE3, 0xFF));
    QVERIFY(drawn.contains(qMakePair(0, 0)));
    QVERIFY(drawn.contains(qMakePair(3, 2)));
}

void tst_StringGrid::headingsStayInViewWhileTheRestScrolls() {
    Grid g;
    g.grid.setColumnCount(20);
    g.grid.setRowCount(20);
    for (int i = 0; i < 20; ++i) {
        g.grid.setColumnWidth(i, 20);
        g.grid.setRowHeight(i, 10);
    }
    g.grid.setCells(0, 0, QStringLiteral("#"));
    g.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g.grid));
    g.grid.horizontalScrollBar()->setValue(5);
    g.grid.verticalScrollBar()->setValue(5);
    QCoreApplication::processEvents();
    const QColor fixed(0xE7, 0xE2, 0xDC);
    const QColor data(0xDD, 0xE3, 0xFF);
    // Heading column, heading row and their corner in place; data cells beside them.
    QCOMPARE(g.pixelAt(0, 0), fixed);
    QCOMPARE(g.pixelAt(0, 2), fixed);
    QCOMPARE(g.pixelAt(2, 0), fixed);
    QCOMPARE(g.pixelAt(2, 2), data);
    // Beside the headings lie the scrolled-to cells.
    QCOMPARE(g.grid.columnAt(20 + 1), 6);
    QCOMPARE(g.grid.rowAt(10 + 1), 6);
}

void tst_StringGrid::headingsAnswerTheMouseAsBeforeAnyScrolling() {
    // One grid has scrolled and come back, the other never moved: the same clicks and drags on
    // headings and data leave both with the same current cell and selection.
    const auto shownGrid = [](Grid& g, bool scrolledAndBack) {
        g.grid.setColumnCount(20);
        g.grid.setRowCount(20);
        g.grid.show();
        if (scrolledAndBack) {
            g.grid.horizontalScrollBar()->setValue(5);
            g.grid.verticalScrollBar()->setValue(5);
            QCoreApplication::processEvents();
            g.grid.horizontalScrollBar()->setValue(0);
            g.grid.verticalScrollBar()->setValue(0);
        }
        return QTest::qWaitForWindowExposed(&g.grid);
    };
    Grid moved;
    Grid still;
    QVERIFY(shownGrid(moved, true));
    QVERIFY(shownGrid(still, false));
    const QPoint onData(25, 15);
    const QPoint onLeftHeading(5, 35);
    const QPoint onTopHeading(45, 5);
    const QPoint elsewhere(65, 45);
    // As a user's hand does, the pointer comes over each grid before it presses.
    for (Grid* g : {&moved, &still})
        QTest::mouseMove(g->grid.viewport(), onData);
    // The current cell, then the selected ones, as (row, column).
    const auto state = [](const Grid& g) {
        QList<QPair<int, int>> cells{{g.grid.currentRow(), g.grid.currentColumn()}};
        for (const QModelIndex& index : g.grid.selectionModel()->selectedIndexes())
            cells.append({index.row(), index.column()});
        return cells;
    };
    for (Grid* g : {&moved, &still}) {
        QTest::mouseClick(g->grid.viewport(), Qt::LeftButton, {}, onData);
        QVERIFY(!g->grid.selectionModel()->selectedIndexes().isEmpty());
    }
    QCOMPARE(state(still), state(moved));
    for (const QPoint onHeading : {onLeftHeading, onTopHeading}) {
        for (Grid* g : {&moved, &still})
            QTest::mouseClick(g->grid.viewport(), Qt::LeftButton, {}, onHeading);
        QCOMPARE(state(still), state(moved));
        for (Grid* g : {&moved, &still}) {
            QTest::mousePress(g->grid.viewport(), Qt::LeftButton, {}, onHeading, 500);
            QTest::mouseMove(g->grid.viewport(), elsewhere);
            QTest::mouseRelease(g->grid.viewport(), Qt::LeftButton, {}, elsewhere);
        }
        QCOMPARE(state(still), state(moved));
    }
}

QTEST_MAIN(tst_StringGrid)
#include "tst_StringGrid.moc"
