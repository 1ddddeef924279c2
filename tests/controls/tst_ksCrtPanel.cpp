#include "ConsoleScript.h"
#include "CrtGestures.h"
#include "ReferenceConsole.h"
#include "controls/ConsoleFind.h"
#include "controls/FindBar.h"
#include "controls/ksCrtPanel.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace {

// A shown window in the panel font with the console at its top-left corner.
struct Host {
    explicit Host(QSize size) {
        window.setFont(Fonts::panelFont(12));
        window.resize(size + QSize(20, 20));
        crt = new TksCrtPanel(&window);
        crt->setGeometry(QRect(QPoint(0, 0), size));
        window.show();
    }
    QWidget window;
    TksCrtPanel* crt = nullptr;
};

QImage screen(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QString firstDifference(const QImage& actual, const QImage& expected) {
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("pixel %1,%2").arg(x).arg(y);
        }
    }
    return actual.size() == expected.size() ? QString() : QStringLiteral("size differs");
}

// Lines "line 0" … of a console with 200 rows kept.
struct Lines {
    explicit Lines(int count, QSize size = QSize(200, 4 + 5 * 14 + 2))
        : host(size) {
        host.crt->setScrollback(200);
        for (int line = 0; line < count; ++line)
            host.crt->WriteLn("line " + QByteArray::number(line));
        host.crt->Write("last");
        QApplication::processEvents();
    }
    Host host;
    TksCrtPanel& crt() { return *host.crt; }
};

} // namespace

class tst_ksCrtPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writeLnOnLastRowScrolls();
    void writesMatchReference_data();
    void writesMatchReference();
    void wheelAndKeysMoveThroughWhatIsKept();
    void heldViewStaysPutWhileAFloodArrives();
    void dragSelectsAndCtrlCCopies();
    void doubleClickSelectsAWord();
    void ctrlAAndTheBytesOfDigits();
    void ctrlFFindsAcrossARowBreak();
};

// Three lines in three rows: the first moves out of view, its foot left in the top margin.
void tst_ksCrtPanel::writeLnOnLastRowScrolls() {
    Host host(QSize(100, 4 + 3 * 14 + 2));
    TksCrtPanel& crt = *host.crt;
    QCOMPARE(crt.ManyRow(), 3);
    for (const QColor& color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        crt.setColorBack(color);
        crt.WriteLn("  ");
    }
    QCOMPARE(crt.CursorY(), 2);
    const QImage image = screen(crt);
    QCOMPARE(image.pixelColor(4, 4), QColor(Qt::green));
    QCOMPARE(image.pixelColor(4, 4 + 14), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(4, 4 + 2 * 14), QColor(Qt::black));
    // The text background is 12 lines of a 14-line row: its last 2 lines reach the margin.
    QCOMPARE(image.pixelColor(4, 0), QColor(Qt::red));
    QCOMPARE(image.pixelColor(4, 1), QColor(Qt::red));
    QCOMPARE(image.pixelColor(4, 2), QColor(Qt::black));
}

void tst_ksCrtPanel::writesMatchReference_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("steps");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("scrollback");
    QTest::newRow("view size") << QSize(300, 135) << 400 << 7u << 0;
    QTest::newRow("rows end mid-line") << QSize(131, 61) << 400 << 11u << 0;
    QTest::newRow("single row") << QSize(80, 20) << 100 << 3u << 0;
    // Rows kept to scroll back to change nothing that shows while the view follows.
    QTest::newRow("view size, rows kept") << QSize(300, 135) << 400 << 7u << 10000;
    QTest::newRow("rows end mid-line, rows kept") << QSize(131, 61) << 400 << 11u << 3;
}

// Seen after every few writes, as the event loop would show it, the screen is what the plain
// drawing of every segment and every scroll gives.
void tst_ksCrtPanel::writesMatchReference() {
    QFETCH(QSize, size);
    QFETCH(int, steps);
    QFETCH(quint32, seed);
    QFETCH(int, scrollback);
    Host host(size);
    TksCrtPanel& crt = *host.crt;
    crt.setScrollback(scrollback);
    ReferenceConsole reference(crt.size(), crt.font(), crt.ManyCol(), crt.ManyRow(), true);
    const QList<ConsoleStep> script = ConsoleScript::make(steps, seed);
    for (qsizetype i = 0; i < script.size(); ++i) {
        ConsoleScript::apply(crt, script[i]);
        ConsoleScript::apply(reference, script[i]);
        if (i % 23 == 0 || i + 1 == script.size()) {
            QCOMPARE(crt.CursorY(), reference.cursorY());
            QCOMPARE(firstDifference(screen(crt), reference.picture()), QString());
        }
    }
}

void tst_ksCrtPanel::wheelAndKeysMoveThroughWhatIsKept() {
    Lines lines(40);
    TksCrtPanel& crt = lines.crt();
    const QImage following = screen(crt);
    const qint64 liveTop = crt.topRow();
    turnWheel(crt, 2);
    QVERIFY(crt.isScrolledBack());
    QCOMPARE(crt.topRow(), liveTop - 6);
    auto* strip = crt.findChild<QScrollBar*>(QStringLiteral("scrollStrip"));
    QVERIFY(strip && strip->isVisible());
    QTRY_VERIFY(screen(crt) != following);

    crt.setFocus();
    QTest::keyClick(&crt, Qt::Key_PageUp, Qt::ShiftModifier);
    QCOMPARE(crt.topRow(), liveTop - 6 - (crt.ManyRow() - 1));
    QTest::keyClick(&crt, Qt::Key_PageDown, Qt::ShiftModifier);
    QCOMPARE(crt.topRow(), liveTop - 6);
    turnWheel(crt, 100);
    QCOMPARE(crt.topRow(), 0);
    // At the oldest row, a click on the strip below its handle moves a page on.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(strip->width() / 2, strip->height() * 3 / 4));
    QCOMPARE(crt.topRow(), qint64(strip->pageStep()));
    turnWheel(crt, 100);
    QTest::keyClick(&crt, Qt::Key_End);
    QVERIFY(!crt.isScrolledBack());
    QVERIFY(!strip->isVisible());
    // Back at the bottom the look is the one it had before.
    QTRY_COMPARE(firstDifference(screen(crt), following), QString());
    turnWheel(crt, 1);
    turnWheel(crt, -1);
    QVERIFY(!crt.isScrolledBack());
}

void tst_ksCrtPanel::heldViewStaysPutWhileAFloodArrives() {
    Lines lines(40);
    TksCrtPanel& crt = lines.crt();
    turnWheel(crt, 3);
    QApplication::processEvents();
    const qint64 top = crt.topRow();
    const QImage held = screen(crt);
    for (int line = 0; line < 100; ++line)
        crt.WriteLn("flood " + QByteArray::number(line));
    QApplication::processEvents();
    QCOMPARE(crt.topRow(), top);
    QVERIFY(crt.hasNewBelow());
    // The rows shown are the same; only the mark at the foot is new.
    const QImage after = screen(crt);
    const QRect rows(0, 0, crt.width() - crt.findChild<QScrollBar*>()->width(), 4 + 3 * crt.LineHeight());
    QCOMPARE(after.copy(rows), held.copy(rows));
    QVERIFY(after != held);
    // What arrived is kept: at the bottom again, the flood's last row shows above the cursor.
    crt.setFocus();
    QTest::keyClick(&crt, Qt::Key_End);
    CrtRow row;
    crt.history().row(crt.topRow() + crt.CursorY() - 1, row);
    QCOMPARE(row.cells.size(), std::size_t(8));
    QCOMPARE(QChar(row.cells[6].ch), QLatin1Char('9'));
}

void tst_ksCrtPanel::dragSelectsAndCtrlCCopies() {
    Host host(QSize(200, 4 + 5 * 14 + 2));
    TksCrtPanel& crt = *host.crt;
    crt.setScrollback(100);
    crt.WriteLn("first line");
    crt.Write("ab\xB0\xA1"
              "cd");
    QApplication::processEvents();
    const QImage plain = screen(crt);
    QApplication::clipboard()->clear();
    // From "line" in row 0 to the right half of the double-byte character in row 1.
    QTest::mousePress(&crt, Qt::LeftButton, {}, cellCentre(crt, 6, 0));
    QTest::mouseMove(&crt, cellCentre(crt, 3, 1));
    QTest::mouseRelease(&crt, Qt::LeftButton, {}, cellCentre(crt, 3, 1));
    QCOMPARE(crt.selectedText(), QStringLiteral("line\nab가"));
    QTRY_VERIFY(screen(crt) != plain);
    QVERIFY(crt.hasFocus());
    QTest::keyClick(&crt, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("line\nab가"));
    // A click clears the selection and the look is the plain one again.
    QTest::mouseClick(&crt, Qt::LeftButton, {}, cellCentre(crt, 1, 1));
    QVERIFY(crt.selection().isEmpty());
    QTRY_COMPARE(firstDifference(screen(crt), plain), QString());
}

void tst_ksCrtPanel::doubleClickSelectsAWord() {
    Host host(QSize(200, 4 + 5 * 14 + 2));
    TksCrtPanel& crt = *host.crt;
    crt.Write("say hello, world");
    QTest::mouseDClick(&crt, Qt::LeftButton, {}, cellCentre(crt, 6, 0));
    QCOMPARE(crt.selectedText(), QStringLiteral("hello"));
}

void tst_ksCrtPanel::ctrlAAndTheBytesOfDigits() {
    Host host(QSize(200, 4 + 5 * 14 + 2));
    TksCrtPanel& crt = *host.crt;
    crt.setScrollback(100);
    crt.Write("OK");
    crt.setWritingDigits(true);
    crt.Write("0d0a");
    crt.setWritingDigits(false);
    crt.setFocus();
    QTest::keyClick(&crt, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(crt.selectedText(), QStringLiteral("OK0d0a"));
    crt.copyBytes();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("0D 0A"));
}

void tst_ksCrtPanel::ctrlFFindsAcrossARowBreak() {
    Lines lines(30);
    TksCrtPanel& crt = lines.crt();
    // "last" and the padding leave the double-byte character and "n" at the row's end.
    crt.Write(QByteArray(crt.ManyCol() - 4 - 3, 'x') + "\xB0\xA1"
                                                       "needle");
    crt.setFocus();
    QTest::keyClick(&crt, Qt::Key_F, Qt::ControlModifier);
    auto* bar = crt.findChild<FindBar*>();
    QVERIFY(bar && bar->isVisible());
    auto* pattern = bar->findChild<QLineEdit*>(QStringLiteral("findPattern"));
    QVERIFY(pattern->hasFocus());
    pattern->insert(QStringLiteral("가"));
    QTest::keyClicks(pattern, QStringLiteral("needle"));
    auto* count = bar->findChild<QLabel*>(QStringLiteral("findCount"));
    QCOMPARE(count->text(), QStringLiteral("1/1"));
    const CellSpan found = crt.find()->matches().front();
    QVERIFY(found.to.row > found.from.row);
    // An old line, far back: the view moves to it.
    pattern->selectAll();
    QTest::keyClicks(pattern, QStringLiteral("line 1"));
    QCOMPARE(count->text(), QStringLiteral("11/11"));
    QTest::keyClick(pattern, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(count->text(), QStringLiteral("10/11"));
    QVERIFY(crt.isScrolledBack());
    QTest::mouseClick(bar->findChild<QToolButton*>(QStringLiteral("findPrevious")), Qt::LeftButton);
    QCOMPARE(count->text(), QStringLiteral("9/11"));
    QTest::mouseClick(bar->findChild<QToolButton*>(QStringLiteral("findNext")), Qt::LeftButton);
    QTest::keyClick(pattern, Qt::Key_Return);
    QCOMPARE(count->text(), QStringLiteral("11/11"));
    QTest::keyClick(pattern, Qt::Key_Escape);
    QVERIFY(!bar->isVisible());
    QVERIFY(crt.find()->matches().empty());
    // Opened again and closed by its button.
    crt.setFocus();
    QTest::keyClick(&crt, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar->isVisible());
    QTest::mouseClick(bar->findChild<QToolButton*>(QStringLiteral("findClose")), Qt::LeftButton);
    QVERIFY(!bar->isVisible());
}

QTEST_MAIN(tst_ksCrtPanel)
#include "tst_ksCrtPanel.moc"
