// The painted controls on a screen of two device pixels to each of the program's pixels.

#include "ReferenceConsole.h"
#include "controls/ksColorPanel.h"
#include "controls/ksCrt.h"
#include "controls/ksGradiBtn.h"
#include "controls/ksGradiClrs.h"
#include "controls/ksGradiSpeedBtn.h"
#include "platform/Fonts.h"
#include "terminal/TerminalView.h"

#include <QApplication>
#include <QTest>

namespace {

constexpr qreal Scale = 2;

QImage shot(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A picture scaled up from one of the program's pixels has each 2×2 block of one colour: a sharp
// one draws the edges of its glyphs within such blocks.
bool drawnForTheDevicePixels(const QImage& image) {
    for (int y = 0; y + 1 < image.height(); y += 2) {
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb first = image.pixel(x, y);
            if (image.pixel(x + 1, y) != first || image.pixel(x, y + 1) != first ||
                image.pixel(x + 1, y + 1) != first)
                return true;
        }
    }
    return false;
}

} // namespace

class tst_HighDensity : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void screenIsDense();
    void consoleDrawsItsGlyphsForTheScreen();
    void paintedControlsDrawForTheScreen_data();
    void paintedControlsDrawForTheScreen();
    void terminalDrawsItsGlyphsForTheScreen();
};

void tst_HighDensity::screenIsDense() {
    QWidget window;
    window.show();
    QCOMPARE(window.devicePixelRatioF(), Scale);
}

// Each digit is as the font draws it at 24 device pixels, not a 12-pixel one stretched.
void tst_HighDensity::consoleDrawsItsGlyphsForTheScreen() {
    QWidget window;
    window.setFont(Fonts::panelFont(12));
    window.resize(240, 80);
    auto* crt = new TksCrt(&window);
    crt->setGeometry(0, 0, 220, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ReferenceConsole reference(crt->size(), crt->font(), crt->ManyCol(), crt->ManyRow(), false, Scale);
    const QByteArray lines[] = {"0123456789 abcdef", "(0d)(0a) \xB0\xA1"};
    crt->WriteLn(lines[0]);
    reference.WriteLn(lines[0]);
    crt->setColorBack(QColor(0x80, 0x80, 0x80));
    reference.setColorBack(QColor(0x80, 0x80, 0x80));
    crt->Write(lines[1]);
    reference.Write(lines[1]);
    const QImage shown = shot(*crt);
    QCOMPARE(shown.size(), crt->size() * 2);
    QCOMPARE(shown, reference.picture());
    QVERIFY(drawnForTheDevicePixels(shown));
}

void tst_HighDensity::paintedControlsDrawForTheScreen_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("gradient button") << "TksGradiButton";
    QTest::newRow("gradient speed button") << "TksGradiSpeedButton";
    QTest::newRow("colour panel") << "TksColorPanel";
}

void tst_HighDensity::paintedControlsDrawForTheScreen() {
    QFETCH(QString, kind);
    QWidget window;
    window.resize(200, 80);
    TksGradiColors colors(&window);
    QWidget* control = nullptr;
    if (kind == QLatin1String("TksColorPanel")) {
        auto* panel = new TksColorPanel(&window);
        panel->setCaption(QStringLiteral("port control"));
        control = panel;
    } else {
        GradiButtonBase* button = kind == QLatin1String("TksGradiButton")
                                      ? static_cast<GradiButtonBase*>(new TksGradiButton(&window))
                                      : new TksGradiSpeedButton(&window);
        button->setText(QStringLiteral("Open"));
        button->setColors(&colors);
        control = button;
    }
    control->setFont(Fonts::arialFont(11));
    control->setGeometry(4, 4, 92, 23);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shown = shot(*control);
    QCOMPARE(shown.size(), control->size() * 2);
    QVERIFY(drawnForTheDevicePixels(shown));
}

void tst_HighDensity::terminalDrawsItsGlyphsForTheScreen() {
    TerminalView view;
    view.resize(200, 100);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Without a port what is typed is only shown.
    QTest::keyClicks(&view, QStringLiteral("0123456789 (0d)"));
    const QImage shown = shot(view);
    QCOMPARE(shown.size(), view.size() * 2);
    QVERIFY(drawnForTheDevicePixels(shown));
}

int main(int argc, char* argv[]) {
    qputenv("QT_SCALE_FACTOR", QByteArray::number(Scale));
    QApplication app(argc, argv);
    tst_HighDensity test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_HighDensity.moc"
