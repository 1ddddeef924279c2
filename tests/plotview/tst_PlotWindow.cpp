#include "platform/PlatformError.h"
#include "plotview/PlotView.h"
#include "plotview/PlotWindow.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

namespace {

void clickAction(PlotWindow& window, QAction& action) {
    QWidget* button = window.toolBar().widgetForAction(&action);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class tst_PlotWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void feedsTheStoreAndCounts() {
        PlotWindow window("Monitor A");
        QCOMPARE(window.windowTitle(), QString("그래프 - Monitor A"));
        window.addReceived("a:1 b:2\r\nnoise\r\na:", 10);
        window.addReceived("3\r\n", 20);
        QCOMPARE(window.store().seriesCount(), 2);
        QCOMPARE(window.store().series(0).points.size(), 2);
        QCOMPARE(window.statusText(), QString("표본 2, 건너뛴 줄 1"));
    }

    void settingsChooseTheSource() {
        PlotWindow window("Monitor B");
        PlotSettings settings;
        settings.source = PlotSettings::Source::Frame;
        settings.fields = *parseFrameFields("t@0:u8");
        settings.windowPoints = 2000;
        settings.yFixed = true;
        settings.yMin = -5;
        settings.yMax = 5;
        window.applySettings(settings);
        QCOMPARE(window.store().windowPoints(), 2000);
        QVERIFY(window.yFixedAction().isChecked());
        window.addFrame(QByteArray("\x07", 1), 0);
        QCOMPARE(window.store().series(0).points.at(0).y, 7.0);
        QCOMPARE(window.settings(), settings);
        settings.source = PlotSettings::Source::Regex;
        settings.pattern = "([";
        window.applySettings(settings);
        QVERIFY(window.statusText().startsWith("정규식 오류: "));
    }

    void pauseButtonHoldsTheView() {
        PlotWindow window("Monitor A");
        window.resize(600, 400);
        window.show();
        window.addReceived("v:1\nv:2\n", 0);
        clickAction(window, window.pauseAction());
        QVERIFY(window.view().isPaused());
        clickAction(window, window.pauseAction());
        QVERIFY(!window.view().isPaused());
        // fixing y from the tool bar keeps what is shown
        const PlotView::Range shown = window.view().shownRange();
        clickAction(window, window.yFixedAction());
        QVERIFY(window.view().isYFixed());
        window.addReceived("v:100\n", 0);
        QCOMPARE(window.view().shownRange().y1, shown.y1);
    }

    void savesCsvAndPng() {
        QTemporaryDir folder;
        PlotWindow window("Monitor A");
        window.resize(500, 300);
        window.show();
        window.applySettings([] {
            PlotSettings settings;
            settings.timeAxis = SeriesStore::TimeAxis::SampleIndex;
            return settings;
        }());
        window.addReceived("v:1.5\nv:-2\n", 0);
        const QString csv = folder.filePath("plot.csv");
        window.saveCsv(csv);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("sample,v\r\n0,1.5\r\n1,-2\r\n"));
        const QString png = folder.filePath("plot.png");
        window.savePng(png);
        const QImage image(png);
        QCOMPARE(image.size(), window.view().size() * window.view().devicePixelRatio());
        const QString nowhere = folder.filePath("missing/plot.csv");
        QVERIFY_THROWS_EXCEPTION(PlatformError, window.saveCsv(nowhere));
        QVERIFY_THROWS_EXCEPTION(PlatformError, window.savePng(nowhere));
    }
};

QTEST_MAIN(tst_PlotWindow)
#include "tst_PlotWindow.moc"
