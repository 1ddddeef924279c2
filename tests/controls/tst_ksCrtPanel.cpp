#include "ConsoleScript.h"
#include "ReferenceConsole.h"
#include "controls/ksCrtPanel.h"
#include "platform/Fonts.h"

#include <QTest>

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

} // namespace

class tst_ksCrtPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writeLnOnLastRowScrolls();
    void writesMatchReference_data();
    void writesMatchReference();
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
    QTest::newRow("view size") << QSize(300, 135) << 400 << 7u;
    QTest::newRow("rows end mid-line") << QSize(131, 61) << 400 << 11u;
    QTest::newRow("single row") << QSize(80, 20) << 100 << 3u;
}

// Seen after every few writes, as the event loop would show it, the screen is what the plain
// drawing of every segment and every scroll gives.
void tst_ksCrtPanel::writesMatchReference() {
    QFETCH(QSize, size);
    QFETCH(int, steps);
    QFETCH(quint32, seed);
    Host host(size);
    TksCrtPanel& crt = *host.crt;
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

QTEST_MAIN(tst_ksCrtPanel)
#include "tst_ksCrtPanel.moc"
