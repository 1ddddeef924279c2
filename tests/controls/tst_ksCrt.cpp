/*
 * Tests the TksCrt console in three ways: its reported metrics and cursor, single pixels of its
 * picture, and a full comparison with ReferenceConsole, which is fed the same steps. Most tests go
 * through Host, which sets the font and size before the first write. Text starts 3 pixels from the
 * left and 4 from the top; with the 12 pixel font a column is 6 wide and a row 14 high. Writes
 * change the model at once, while painting waits for the event loop or a grab.
 */
#include "ConsoleScript.h"
#include "ReferenceConsole.h"
#include "controls/ksCrt.h"
#include "platform/CodePage949.h"
#include "platform/Fonts.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Two bytes in code page 949, and two columns on the screen.
const QByteArray Ga("\xB0\xA1"); // 가

// A shown window in the panel font with the console at its top-left corner.
struct Host {
    explicit Host(QSize size) {
        window.setFont(Fonts::panelFont(12));
        window.resize(size + QSize(20, 20));
        // The window owns the console and hands its font down to it, so the font is set on the
        // window first.
        crt = new TksCrt(&window);
        crt->setGeometry(QRect(QPoint(0, 0), size));
        window.show();
    }
    QWidget window;
    TksCrt* crt = nullptr;
};

QImage screen(QWidget& widget) {
    // Both sides of a comparison use one format, so equal colours give equal pixel values.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QString firstDifference(const QImage& actual, const QImage& expected) {
    // Sizes are compared first, as the loops read expected at coordinates taken from actual. An
    // empty result means the pictures are equal.
    if (actual.size() != expected.size())
        return QStringLiteral("size differs");
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("pixel %1,%2: %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, y), 8, 16);
        }
    }
    return {};
}

// The area must lie inside the image, since pixelColor has no valid colour to give outside it.
int countPixels(const QImage& image, const QRect& area, QColor color) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) == color;
    }
    return count;
}

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint;
        // Returning false lets the event go on, so the widget still paints while it is being
        // counted.
        return false;
    }
};

} // namespace

class tst_ksCrt : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaults();
    void metricRules();
    void propertiesSetByName();
    void textBackgroundCoversFontHeight();
    void matchesReference_data();
    void matchesReference();
    void doubleByteAtRowEndOverruns();
    void neverScrolls();
    void colorChangeClears();
    void emptyWriteDoesNotRepaint();
    void manyWritesRepaintOnce();
    void clickAndResizeSignals();
};

void tst_ksCrt::defaults() {
    TksCrt crt;
    QCOMPARE(crt.size(), QSize(100, 100));
    QCOMPARE(crt.Color(), QColor(Qt::black));
    QCOMPARE(crt.ColorBack(), QColor(Qt::black));
    QCOMPARE(crt.ColorText(), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(crt.CursorY(), 0);
    QCOMPARE(crt.focusPolicy(), Qt::NoFocus);
    QVERIFY(crt.testAttribute(Qt::WA_OpaquePaintEvent));
}

// The size rule after a change of size or position, the font rule after a change of font:
// whichever came last holds.
void tst_ksCrt::metricRules() {
    // The height of 102 tells the two rules apart: the size rule gives (102 - 4) / 14 = 7 rows,
    // the font rule (102 - 8) / 14 = 6.
    Host host(QSize(200, 102));
    TksCrt& crt = *host.crt;
    QCOMPARE(crt.LineHeight(), 14); // NanumGothicCoding 12 px: 12 high, no leading, 6 wide
    QCOMPARE(crt.ManyCol(), (200 - 3) / 6);
    QCOMPARE(crt.ManyRow(), (102 - 4) / 14);

    QFont larger = Fonts::panelFont(16);
    crt.setFont(larger);
    const QFontMetrics metrics(larger);
    const int lineHeight = metrics.height() + metrics.leading() + 2;
    QCOMPARE(crt.LineHeight(), lineHeight);
    QCOMPARE(crt.ManyCol(), (200 - 9) / metrics.averageCharWidth());
    QCOMPARE(crt.ManyRow(), (102 - 8) / lineHeight);

    // A move alone, with size and font unchanged, is enough to bring the size rule back.
    crt.move(1, 1);
    QCOMPARE(crt.ManyCol(), (200 - 3) / metrics.averageCharWidth());
    QCOMPARE(crt.ManyRow(), (102 - 4) / lineHeight);

    crt.setFont(Fonts::panelFont(12));
    QCOMPARE(crt.ManyRow(), (102 - 8) / 14);
    crt.resize(230, 102);
    QCOMPARE(crt.ManyCol(), (230 - 3) / 6);
    QCOMPARE(crt.ManyRow(), (102 - 4) / 14);
}

// Layout files set the console's properties by name.
void tst_ksCrt::propertiesSetByName() {
    TksCrt crt;
    // setProperty returns true only when it could write a declared property, so a name that merely
    // became a dynamic property would fail here.
    QVERIFY(crt.setProperty("Color", QColor(Qt::black)));
    QVERIFY(crt.setProperty("ColorText", QColor(Qt::white)));
    QVERIFY(crt.setProperty("ColorBack", QColor(Qt::blue)));
    QVERIFY(crt.setProperty("CursorY", 2));
    QCOMPARE(crt.ColorText(), QColor(Qt::white));
    QCOMPARE(crt.ColorBack(), QColor(Qt::blue));
    QCOMPARE(crt.CursorY(), 2);
    QCOMPARE(crt.property("ManyCol").toInt(), crt.ManyCol());
    // The column count follows from size and font: it can be read by name but not written.
    QVERIFY(!crt.setProperty("ManyCol", 3));
}

void tst_ksCrt::textBackgroundCoversFontHeight() {
    Host host(QSize(100, 100));
    TksCrt& crt = *host.crt;
    const int fontHeight = crt.fontMetrics().height();
    crt.setColorBack(Qt::red);
    // Spaces have no ink, so the background shows alone: two columns in row 0 (x 3 to 14) and one
    // in row 1 (x 3 to 8).
    crt.Write("  ");
    crt.WriteLn("");
    crt.Write(" ");
    const QImage image = screen(crt);

    // The count equals the whole area, so not one pixel of the rectangle may have another colour.
    QCOMPARE(countPixels(image, QRect(3, 4, 12, fontHeight), Qt::red), 12 * fontHeight);
    QCOMPARE(countPixels(image, QRect(3, 4 + crt.LineHeight(), 6, fontHeight), Qt::red), 6 * fontHeight);
    // The margins, the line gap and the rest of the row keep the console's colour.
    QCOMPARE(image.pixelColor(2, 4), QColor(Qt::black));
    QCOMPARE(image.pixelColor(3, 3), QColor(Qt::black));
    QCOMPARE(image.pixelColor(15, 4), QColor(Qt::black));
    QCOMPARE(image.pixelColor(3, 4 + fontHeight), QColor(Qt::black));
    QCOMPARE(image.pixelColor(9, 4 + crt.LineHeight()), QColor(Qt::black));
}

void tst_ksCrt::matchesReference_data() {
    using Kind = ConsoleStep::Kind;
    const QByteArray hanja = CodePage949::fromUnicode(QStringLiteral("漢"));
    QTest::addColumn<QList<ConsoleStep>>("steps");
    QTest::newRow("segments in colours") << QList<ConsoleStep>{
        {Kind::ColorText, {}, Qt::white},
        {Kind::ColorBack, {}, QColor(0x16, 0x83, 0xE4)},
        {Kind::Write, "Ab" + Ga + "c!" + "\xC7\xD1\xB1\xDB", {}},
        {Kind::ColorBack, {}, QColor(0x80, 0x80, 0x80)},
        {Kind::Write, "0d", {}},
    };
    // The fallback font draws it narrower, yet what follows stays on the grid.
    QTest::newRow("character missing from the font") << QList<ConsoleStep>{
        {Kind::Write, hanja, {}},
        {Kind::Write, "A", {}},
    };
    // Two double-byte characters fill columns 0 to 3. Back in row 0, "abc" covers columns 0 to 2,
    // which cuts the second character in half.
    QTest::newRow("half of a character overwritten") << QList<ConsoleStep>{
        {Kind::Write, Ga + "\xB3\xAA", {}}, {Kind::WriteLn, {}, {}},  {Kind::MoveToRow, {}, {}, 0},
        {Kind::ColorBack, {}, Qt::red},     {Kind::Write, "abc", {}},
    };
    QTest::newRow("mixed writes") << ConsoleScript::make(60, 1);
}

// Drawn cell by cell from the model, the screen is still what the plain drawing of each segment
// gives.
void tst_ksCrt::matchesReference() {
    QFETCH(QList<ConsoleStep>, steps);
    Host host(QSize(200, 120));
    TksCrt& crt = *host.crt;
    // The reference takes its column and row counts from the console, so both share one grid. An
    // error in the counts themselves would not show here; metricRules covers those.
    ReferenceConsole reference(crt.size(), crt.font(), crt.ManyCol(), crt.ManyRow(), false);
    for (const ConsoleStep& step : steps) {
        ConsoleScript::apply(crt, step);
        ConsoleScript::apply(reference, step);
    }
    QCOMPARE(crt.CursorY(), reference.cursorY());
    QCOMPARE(firstDifference(screen(crt), reference.picture()), QString());
}

void tst_ksCrt::doubleByteAtRowEndOverruns() {
    // 16 columns, and 5 pixels of a 17th.
    Host host(QSize(3 + 16 * 6 + 5, 40));
    TksCrt& crt = *host.crt;
    QCOMPARE(crt.ManyCol(), 16);
    crt.setColorBack(Qt::red);
    // The 15 spaces fill columns 0 to 14, so the character starts in column 15, the last one, and
    // its right half lies beyond the row in the 5 spare pixels.
    crt.Write(QByteArray(15, ' ') + Ga);
    crt.Write(" ");
    const QImage image = screen(crt);
    // The glyph may cover part of the red, so the test asks for some red pixels instead of an
    // exact number.
    QVERIFY(countPixels(image, QRect(3 + 16 * 6, 4, 5, 12), Qt::red) > 0);
    // The write after the overrun starts a new row at column 0.
    QCOMPARE(countPixels(image, QRect(3, 4 + crt.LineHeight(), 6, 12), Qt::red), 6 * 12);
}

void tst_ksCrt::neverScrolls() {
    // Two rows, and three lines of a third.
    Host host(QSize(100, 4 + 2 * 14 + 3));
    TksCrt& crt = *host.crt;
    QCOMPARE(crt.ManyRow(), 2);
    for (const QColor& color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        crt.setColorBack(color);
        crt.WriteLn("  ");
    }
    // The cursor moves on past the last of the two rows, and the first two lines stay where they
    // were.
    QCOMPARE(crt.CursorY(), 3);
    const QImage image = screen(crt);
    QCOMPARE(image.pixelColor(4, 4), QColor(Qt::red));
    QCOMPARE(image.pixelColor(4, 4 + 14), QColor(Qt::green));
    // The third row starts at y 32 and the console is 35 high, so y 34 is its last visible line.
    QCOMPARE(image.pixelColor(4, 4 + 2 * 14 + 2), QColor(Qt::blue));
}

void tst_ksCrt::colorChangeClears() {
    Host host(QSize(100, 60));
    TksCrt& crt = *host.crt;
    crt.WriteLn("text");
    crt.Write("more");
    crt.setColor(Qt::blue);
    QCOMPARE(crt.CursorY(), 0);
    // All 6000 pixels are blue: the change of colour removed the text and also sent the cursor
    // back to row 0.
    QCOMPARE(countPixels(screen(crt), crt.rect(), Qt::blue), 100 * 60);

    crt.setColorBack(Qt::red);
    crt.Write(" ");
    crt.setColor(Qt::blue); // the same colour: nothing changes
    const QImage image = screen(crt);
    // The written cell survived, so setting the same colour did not clear the screen.
    QCOMPARE(image.pixelColor(3, 4), QColor(Qt::red));
    QCOMPARE(image.pixelColor(9, 4), QColor(Qt::blue));
}

void tst_ksCrt::emptyWriteDoesNotRepaint() {
    Host host(QSize(100, 60));
    // The first paint must be over before counting starts, or it would be taken for a repaint
    // caused by the writes.
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    QCoreApplication::processEvents();
    PaintCounter paints(host.crt);
    host.crt->Write("");
    host.crt->Write(QByteArray());
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 0);
}

void tst_ksCrt::manyWritesRepaintOnce() {
    Host host(QSize(100, 60));
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    QCoreApplication::processEvents();
    PaintCounter paints(host.crt);
    for (int i = 0; i < 1000; ++i) {
        host.crt->Write("abc");
        host.crt->setColorBack(i % 2 ? Qt::black : Qt::gray);
    }
    // No events have run since the loop began, so the repaint requests are still pending and have
    // been merged into one.
    QCOMPARE(paints.count, 0);
    QTRY_COMPARE(paints.count, 1);
    // A second round of events would reveal another repaint left in the queue.
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 1);
}

void tst_ksCrt::clickAndResizeSignals() {
    Host host(QSize(100, 60));
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    // The spies are attached after the window is shown, so the sizing done by Host is not counted.
    QSignalSpy clicks(host.crt, &TksCrt::OnClick);
    QSignalSpy resizes(host.crt, &TksCrt::OnResize);
    QTest::mouseClick(host.crt, Qt::LeftButton);
    QTest::mouseClick(host.crt, Qt::RightButton);
    host.crt->resize(90, 60);
    // Two mouse clicks give one signal: the right button does not count.
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(resizes.count(), 1);
}

QTEST_MAIN(tst_ksCrt)
#include "tst_ksCrt.moc"
