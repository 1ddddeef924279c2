#include "controls/CrtHistory.h"
#include "controls/CrtTextModel.h"

#include <QTest>

using Cell = CrtTextModel::Cell;
using Part = CrtTextModel::Part;

namespace {

constexpr int CharWidth = 6;
constexpr int LineHeight = 14;

// A picture large enough for every row of the tests, with the grid set apart from it as the
// console's metric rules do.
CrtTextModel makeModel(CrtTextModel::Overflow overflow, int manyCol, int manyRow) {
    CrtTextModel model(overflow);
    model.setPicture(400, 300, CharWidth, LineHeight);
    model.setGrid(manyCol, manyRow);
    model.setTextColor(qRgb(0xC0, 0xC0, 0xC0));
    model.setBackColor(qRgb(0, 0, 0));
    return model;
}

// A row as text: "_" for a cell never drawn, "+" for the right half of a double-byte character.
QString rowText(const CrtTextModel& model, int row) {
    QString text;
    for (const Cell& cell : model.keptCells(row)) {
        switch (cell.part) {
        case Part::Empty:
            text += QLatin1Char('_');
            break;
        case Part::Whole:
        case Part::LeftHalf:
            text += QChar(cell.ch);
            break;
        case Part::RightHalf:
            text += QLatin1Char('+');
            break;
        }
    }
    return text;
}

QStringList rowTexts(const CrtTextModel& model, int first, int last) {
    QStringList rows;
    for (int row = first; row <= last; ++row)
        rows << rowText(model, row);
    return rows;
}

const QByteArray Ga("\xB0\xA1");   // 가
const QByteArray Na("\xB3\xAA");   // 나
const QByteArray Ttom("\x8C\x63"); // 똠: its trail byte is below 0x80

} // namespace

class tst_CrtTextModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void put_data();
    void put();
    void emptyTextChangesNothing();
    void textIsIgnoredWithoutColumnsOrRows();
    void drawBelowNeverScrolls();
    void scrollMovesRowsUpByOne();
    void putScrollsCursorBackIntoPicture();
    void negativeRowBecomesZeroWhenScrolling();
    void floodKeepsLastRows();
    void newLinesActAsRepeatedNewLine_data();
    void newLinesActAsRepeatedNewLine();
    void colorsApplyToLaterWrites();
    void overwritingHalfOfCharacterLeavesOtherHalf();
    void clearEmptiesAndHomes();
    void smallerPictureCutsRowsOff();
    void dirtyRowsTracked();
    void scrollbackKeepsRowsThatLeave_data();
    void scrollbackKeepsRowsThatLeave();
    void scrollbackSurvivesNewPicture();
    void wrappedRowsContinue();
    void newScrollbackKeepsThePicture_data();
    void newScrollbackKeepsThePicture();
};

void tst_CrtTextModel::put_data() {
    QTest::addColumn<int>("manyCol");
    QTest::addColumn<QByteArrayList>("writes");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("cursorX");
    QTest::addColumn<int>("cursorY");

    QTest::newRow("wraps") << 10 << QByteArrayList{"ABCDEFGHIJKLMNOPQRSTUVWXY"}
                           << QStringList{"ABCDEFGHIJ", "KLMNOPQRST", "UVWXY"} << 5 << 2;
    QTest::newRow("wraps between writes")
        << 4 << QByteArrayList{"abc", "def"} << QStringList{"abcd", "ef"} << 2 << 1;
    QTest::newRow("carriage return") << 10 << QByteArrayList{"AB\rCD"} << QStringList{"AB", "CD"} << 2 << 1;
    QTest::newRow("carriage return first") << 10 << QByteArrayList{"\rA"} << QStringList{"", "A"} << 1 << 1;
    QTest::newRow("line feed is drawn") << 10 << QByteArrayList{"A\nB"} << QStringList{"A\nB"} << 3 << 0;
    QTest::newRow("double-byte stays whole at row end")
        << 10 << QByteArrayList{"123456789" + Ga, "X"} << QStringList{"123456789가+", "X"} << 1 << 1;
    QTest::newRow("double-byte fits exactly")
        << 10 << QByteArrayList{"12345678" + Ga + Na} << QStringList{"12345678가+", "나+"} << 2 << 1;
    QTest::newRow("halves split between writes")
        << 10 << QByteArrayList{"12" + Ga.left(1), Ga.mid(1)} << QStringList{"12??"} << 4 << 0;
    QTest::newRow("not a code page 949 pair")
        << 10 << QByteArrayList{"\xC9\xA1."} << QStringList{"??."} << 3 << 0;
    // The row's end counts bytes above 128, so a pair with a low trail byte counts once and the
    // row overruns by a column even though the pair fitted.
    QTest::newRow("low trail byte counted once")
        << 4 << QByteArrayList{"ab" + Ttom + "x"} << QStringList{"ab똠+x"} << 5 << 0;
    QTest::newRow("carriage return in the overrun column")
        << 10 << QByteArrayList{"123456789" + Ga.left(1) + "\rZ"} << QStringList{"123456789?", "Z"} << 1 << 1;
    QTest::newRow("lone lead byte filling the row")
        << 10 << QByteArrayList{"123456789" + Ga.left(1), Ga.mid(1) + "!"} << QStringList{"123456789?", "?!"}
        << 2 << 1;
}

void tst_CrtTextModel::put() {
    QFETCH(int, manyCol);
    QFETCH(QByteArrayList, writes);
    QFETCH(QStringList, rows);
    QFETCH(int, cursorX);
    QFETCH(int, cursorY);

    CrtTextModel model = makeModel(CrtTextModel::Overflow::DrawBelow, manyCol, 10);
    for (const QByteArray& text : writes)
        model.put(text);
    QCOMPARE(rowTexts(model, 0, int(rows.size()) - 1), rows);
    QCOMPARE(rowText(model, int(rows.size())), QString());
    QCOMPARE(model.cursorX(), cursorX);
    QCOMPARE(model.cursorY(), cursorY);
}

void tst_CrtTextModel::emptyTextChangesNothing() {
    CrtTextModel model = makeModel(CrtTextModel::Overflow::Scroll, 10, 3);
    model.put("ab");
    model.markClean();
    model.put("");
    QCOMPARE(model.cursorX(), 2);
    QVERIFY(!model.isRowDirty(0));
}

void tst_CrtTextModel::textIsIgnoredWithoutColumnsOrRows() {
    for (const auto& [manyCol, manyRow] : {std::pair{0, 3}, std::pair{10, 0}, std::pair{-1, -1}}) {
        CrtTextModel model = makeModel(CrtTextModel::Overflow::Scroll, manyCol, manyRow);
        model.put("abc\rdef");
        QCOMPARE(model.cursorX(), 0);
        QCOMPARE(rowText(model, 0), QString());
    }
}

void tst_CrtTextModel::drawBelowNeverScrolls() {
    CrtTextModel model = makeModel(CrtTextModel::Overflow::DrawBelow, 10, 3);
    for (const char* line : {"1", "2", "3", "4"}) {
        model.put(line);
        model.newLine();
    }
    QCOMPARE(model.cursorY(), 4);
    QCOMPARE(rowTexts(model, -1, 4), (QStringList{"", "1", "2", "3", "4", ""}));
}

void tst_CrtTextModel::scrollMovesRowsUpByOne() {
    CrtTextModel model = makeModel(CrtTextModel::Overflow::Scroll, 10, 3);
    for (const char* line : {"1", "2", "3"}) {
        model.put(line);
        model.newLine();
    }
    // The first line has left the grid; it stays as row -1, whose foot shows in the top margin.
    QCOMPARE(model.cursorY(), 2);
    QCOMPARE(model.cursorX(), 0);
    QCOMPARE(rowTexts(model, -1, 3), (QStringList{"1", "2", "3", "", ""}));

    model.put("4");
    model.newLine();
    QCOMPARE(rowTexts(model, -1, 2), (QStringList{"2", "3", "4", ""}));
}

void tst_CrtTextModel::putScrollsCursorBackIntoPicture() {
    CrtTextModel model = makeModel(CrtTextModel::Overflow::Scroll, 10, 3);
    model.put("a");
    model.moveToRow(5); // beyond the last row without passing it: no scroll yet
    QCOMPARE(model.cursorY(), 5);
    QCOMPARE(rowText(model, 0), QStringLiteral("a"));

    model.put("x");
    QCOMPARE(model.cursorY(), 2);
    QCOMPARE(rowTexts(model, -1, 2), (QStringList{"", "", "", "_x"}));
}

void tst_CrtTextModel::negativeRowBecomesZeroWhenScrolling() {
    CrtTextModel scrolling = makeModel(CrtTextModel::Overflow::Scroll, 10, 3);
    scrolling.moveToRow(-3);
    QCOMPARE(scrolling.cursorY(), 0);

    CrtTextModel plain = makeModel(CrtTextModel::Overflow::DrawBelow, 10, 3);
    plain.moveToRow(-1);
    plain.put("a");
    QCOMPARE(plain.cursorY(), -1);
    QCOMPARE(rowText(plain, -1), QStringLiteral("a"));
}

void tst_CrtTextModel::floodKeepsLastRows() {
    CrtTextModel model = makeModel(CrtTextModel::Overflow::Scroll, 20, 4);
    for (int line = 0; line < 10000; ++line) {
        model.put(QByteArray::number(line));
        model.newLine();
    }
    QCOMPARE(rowTexts(model, -1, 3), (QStringList{"9996", "9997", "9998", "9999", ""}));
    QCOMPARE(rowText(model, model.lastRow()), QString());
}

void tst_CrtTextModel::newLinesActAsRepeatedNewLine_data() {
    QTest::addColumn<bool>("scroll");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("count");
    for (const bool scroll : {true, false}) {
        for (const int startRow : {0, 2, 3, 9}) {
            for (const int count : {0, 1, 2, 3, 5, 30, 1000}) {
                QTest::addRow("%s from row %d, %d", scroll ? "scroll" : "draw below", startRow, count)
                    << scroll << startRow << count;
            }
        }
    }
}

void tst_CrtTextModel::newLinesActAsRepeatedNewLine() {
    QFETCH(bool, scroll);
    QFETCH(int, startRow);
    QFETCH(int, count);
    const auto overflow = scroll ? CrtTextModel::Overflow::Scroll : CrtTextModel::Overflow::DrawBelow;
    const auto written = [&] {
        CrtTextModel model = makeModel(overflow, 10, 4);
        for (int line = 0; line < 6; ++line) {
            model.put(QByteArray::number(line));
            model.newLine();
        }
        model.moveToRow(startRow);
        model.put("ab");
        return model;
    };
    CrtTextModel one = written();
    CrtTextModel many = written();

    for (int i = 0; i < count; ++i)
        one.newLine();
    many.newLines(count);
    many.put("z");
    one.put("z");
    QCOMPARE(rowTexts(many, many.firstRow(), many.lastRow()), rowTexts(one, one.firstRow(), one.lastRow()));
    QCOMPARE(many.cursorY(), one.cursorY());
    QCOMPARE(many.cursorX(), one.cursorX());
}

void tst_CrtTextModel::colorsApplyToLaterWrites() {
    CrtTextModel model = makeModel(CrtTextModel::Overflow::Scroll, 10, 3);
    model.setTextColor(qRgb(255, 255, 0));
    model.setBackColor(qRgb(128, 128, 128));
    model.put("0d");
    model.setTextColor(qRgb(255, 255, 255));
    model.setBackColor(qRgb(0, 0, 0));
    model.put("A");
    const auto cells = model.cells(0);
    QCOMPARE(cells.size(), std::size_t(3));
    QCOMPARE(cells[1].text, qRgb(255, 255, 0));
    QCOMPARE(cells[1].back, qRgb(128, 128, 128));
    QCOMPARE(cells[2].text, qRgb(255, 255, 255));
    QCOMPARE(cells[2].back, qRgb(0, 0, 0));
}

void tst_CrtTextModel::overwritingHalfOfCharacterLeavesOtherHalf() {
    CrtTextModel model = makeModel(CrtTextModel::Overflow::DrawBelow, 10, 3);
    model.put(Ga + Na);
    model.moveToRow(0);
    model.newLine(); // column 0 of row 1
    model.moveToRow(0);
    model.put("abc"); // covers 가 and the left half of 나
    QCOMPARE(rowText(model, 0), QStringLiteral("abc+"));
    QCOMPARE(model.cells(0)[3].ch, u'나');
}

void tst_CrtTextModel::clearEmptiesAndHomes() {
    CrtTextModel model = makeModel(CrtTextModel::Overflow::Scroll, 10, 3);
    for (const char* line : {"1", "2", "3", "4"}) {
        model.put(line);
        model.newLine();
    }
    model.put("ab");
    model.clear();
    QCOMPARE(model.cursorX(), 0);
    QCOMPARE(model.cursorY(), 0);
    for (int row = model.firstRow(); row <= model.lastRow(); ++row)
        QCOMPARE(rowText(model, row), QString());
    model.put("z");
    QCOMPARE(rowText(model, 0), QStringLiteral("z"));
}

void tst_CrtTextModel::smallerPictureCutsRowsOff() {
    CrtTextModel model = makeModel(CrtTextModel::Overflow::DrawBelow, 60, 10);
    for (const char* line : {"0123456789", "row1", "row2", "row3"}) {
        model.put(line);
        model.newLine();
    }
    // 40 pixels: rows 0 to 2 start inside, row 2 only 8 of its 14 lines.
    model.setPicture(40, 40, CharWidth, LineHeight);
    QCOMPARE(model.lastRow(), 2);
    QCOMPARE(rowTexts(model, 0, 2), (QStringList{"0123456", "row1", "row2"}));
    QCOMPARE(model.validLines(1), LineHeight);
    QCOMPARE(model.validLines(2), 8);

    // Growing again brings nothing back.
    model.setPicture(400, 300, CharWidth, LineHeight);
    QCOMPARE(rowTexts(model, 0, 3), (QStringList{"0123456", "row1", "row2", ""}));
    QCOMPARE(model.validLines(2), 8);

    // A new line height moves every row: the text is laid out afresh.
    model.setPicture(400, 300, CharWidth, LineHeight + 2);
    QCOMPARE(model.validLines(2), LineHeight + 2);
}

void tst_CrtTextModel::dirtyRowsTracked() {
    CrtTextModel model = makeModel(CrtTextModel::Overflow::Scroll, 10, 3);
    model.markClean();
    model.moveToRow(1);
    model.put("a");
    QVERIFY(model.isRowDirty(1));
    QVERIFY(!model.isRowDirty(0));
    QVERIFY(!model.isAllDirty());

    model.markClean();
    model.moveToRow(2);
    model.newLine(); // scrolls: every row moves
    QVERIFY(model.isAllDirty());
}

void tst_CrtTextModel::scrollbackKeepsRowsThatLeave_data() {
    QTest::addColumn<int>("scrollback");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QString>("oldest"); // the oldest row kept, above row -1
    // A 3-row view: "L0" … written with WriteLn; the cursor ends on an empty last row.
    QTest::newRow("none kept") << 0 << 10 << 0 << QString();
    QTest::newRow("room to spare") << 100 << 5 << 2 << QStringLiteral("L0");
    QTest::newRow("full ring drops the oldest") << 4 << 20 << 4 << QStringLiteral("L13");
    QTest::newRow("exactly full") << 4 << 7 << 4 << QStringLiteral("L0");
    QTest::newRow("one more than fits") << 4 << 8 << 4 << QStringLiteral("L1");
}

void tst_CrtTextModel::scrollbackKeepsRowsThatLeave() {
    QFETCH(int, scrollback);
    QFETCH(int, lines);
    QFETCH(int, kept);
    QFETCH(QString, oldest);
    CrtTextModel model = makeModel(CrtTextModel::Overflow::Scroll, 10, 3);
    model.setScrollback(scrollback);
    for (int line = 0; line < lines; ++line) {
        model.put(QByteArray("L") + QByteArray::number(line));
        model.newLine();
    }
    QCOMPARE(model.keptRows(), kept);
    QCOMPARE(model.scrolledRows(), qint64(lines - 2));
    if (kept > 0)
        QCOMPARE(rowText(model, -1 - kept), oldest);
    QVERIFY(model.keptCells(-2 - kept).empty());
    // Row -1 is the newest to leave, the rows below it still show.
    QCOMPARE(rowText(model, 1), QStringLiteral("L%1").arg(lines - 1));
    // A history reads the same rows by their numbers since the clear.
    const ModelRows history(model);
    QCOMPARE(history.endRow() - history.oldestRow(), qint64(kept + 1 + 3));
    model.clear();
    QCOMPARE(model.keptRows(), 0);
    QCOMPARE(model.scrolledRows(), 0);
}

// A wider or narrower picture keeps what was kept, cut to its columns.
void tst_CrtTextModel::scrollbackSurvivesNewPicture() {
    CrtTextModel model = makeModel(CrtTextModel::Overflow::Scroll, 10, 3);
    model.setScrollback(50);
    for (int line = 0; line < 10; ++line) {
        model.put(QByteArray("row ") + QByteArray::number(line));
        model.newLine();
    }
    model.setPicture(4 + 3 * CharWidth, 300, CharWidth, LineHeight);
    QCOMPARE(model.keptRows(), 7);
    QCOMPARE(rowText(model, -8), QStringLiteral("row "));
}

void tst_CrtTextModel::wrappedRowsContinue() {
    CrtTextModel model = makeModel(CrtTextModel::Overflow::Scroll, 4, 5);
    model.put("abcdefg");
    model.newLine();
    model.put("h");
    QVERIFY(model.continues(0));
    QVERIFY(!model.continues(1));
    QVERIFY(!model.continues(2));
}

void tst_CrtTextModel::newScrollbackKeepsThePicture_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("smaller") << 50 << 2;
    QTest::newRow("larger") << 2 << 50;
    QTest::newRow("none") << 50 << 0;
    QTest::newRow("from none") << 0 << 50;
}

// The ring is read in its old layout: the rows that show stay, those kept are dropped.
void tst_CrtTextModel::newScrollbackKeepsThePicture() {
    QFETCH(int, from);
    QFETCH(int, to);
    CrtTextModel model = makeModel(CrtTextModel::Overflow::Scroll, 10, 3);
    model.setScrollback(from);
    for (int line = 0; line < 10; ++line) {
        model.put(QByteArray("L") + QByteArray::number(line));
        model.newLine();
    }
    model.setScrollback(to);
    QCOMPARE(model.keptRows(), 0);
    QCOMPARE(rowText(model, -1), QStringLiteral("L7"));
    QCOMPARE(rowText(model, 1), QStringLiteral("L9"));
    model.put("x");
    model.newLine();
    QCOMPARE(model.keptRows(), std::min(to, 1));
}

QTEST_GUILESS_MAIN(tst_CrtTextModel)
#include "tst_CrtTextModel.moc"
