#include "IoTimeout.h"
#include "MonitorFixture.h"
#include "PoppedMenu.h"
#include "addons/framing/FramingTool.h"
#include "addons/plot/PlotTool.h"
#include "addons/scripts/ScriptHub.h"
#include "addons/timeline/TimelineHub.h"
#include "codec/ProtocolFrame.h"
#include "plotview/PlotWindow.h"
#include "timeline/TimelineModel.h"
#include "timelineview/TimelineWindow.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class tst_monitorTools : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void thePlotShowsWhatTheLineSends();
    void theTimelineHoldsBothWaysOfBothPanels();
    void aScriptRunsFromTheMenuAndStops();
    void framingChosenFromTheMenuFramesTheTimeline();
};

namespace {

// Monitor A open at start on COM3, a pseudo-terminal, shown as a user sees it.
struct OpenPanel {
    PtyPair line;
    MonitorFixture fixture;

    explicit OpenPanel(const QByteArray& section = {}) {
        fixture.writeIni("[comport0]\r\nPort num=3\r\n" + section);
        fixture.mapPort(3, line);
        fixture.init();
        fixture.panelA.show();
    }
    // The caption menu's entry, chosen as a user does: the menu popped by a right click.
    [[nodiscard]] bool choose(const QString& caption) {
        const PoppedMenu popped = rightClickMenu(fixture.a().labCaption);
        QAction* entry = popped.entry(caption);
        if (!entry)
            return false;
        entry->trigger();
        return true;
    }
};

} // namespace

void tst_monitorTools::thePlotShowsWhatTheLineSends() {
    OpenPanel open("PlotSource=pairs\r\n");
    QVERIFY(open.choose(QStringLiteral("그래프(&G)...")));
    const auto* tool = open.fixture.panelA.findChild<PlotTool*>();
    QVERIFY(tool && tool->window());
    QVERIFY(QTest::qWaitForWindowExposed(tool->window()));
    QCOMPARE(tool->window()->windowTitle().contains(QStringLiteral("Monitor A")), true);

    // Lines split anywhere across reads, as a device sends them.
    open.line.write("temp:21.5 hum");
    QTest::qWait(30);
    open.line.write("idity:40\r\ntemp:22");
    QTest::qWait(30);
    open.line.write(".5 humidity:41\r\n");
    const SeriesStore& store = tool->window()->store();
    QTRY_COMPARE_WITH_TIMEOUT(store.samples(), 2, ioTimeout); // a sample per line
    QCOMPARE(store.seriesCount(), 2);
    QCOMPARE(store.series(0).name, QByteArray("temp"));
    QCOMPARE(store.series(0).points.at(1).y, 22.5);
    QCOMPARE(store.series(1).name, QByteArray("humidity"));

    // Hidden, it goes on collecting, and what the user chose is kept in the panel's section.
    tool->window()->close();
    open.line.write("temp:23 humidity:42\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(store.samples(), 3, ioTimeout);
    QFile ini(open.fixture.folder.iniPath());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(ini.readAll().contains("PlotWindow="));
}

void tst_monitorTools::theTimelineHoldsBothWaysOfBothPanels() {
    OpenPanel open;
    TimelineHub hub(nullptr);
    open.fixture.panelA.AttachTimeline(hub);
    open.fixture.panelB.AttachTimeline(hub);
    open.line.write("before"); // nothing is kept before the timeline is first opened
    QTest::qWait(100);
    QVERIFY(open.choose(QStringLiteral("타임라인(&L)...")));
    QVERIFY(hub.model() && hub.window());
    QVERIFY(QTest::qWaitForWindowExposed(hub.window()));

    open.line.write("ask");
    QTRY_COMPARE_WITH_TIMEOUT(hub.model()->store().size(), 1, ioTimeout);
    open.fixture.a().chk1->setCurrentIndex(static_cast<int>(SlotCode::Data));
    open.fixture.a().memModify->setPlainText(QStringLiteral("answer"));
    open.fixture.panelA.SendFrame();
    QByteArray arrived; // the serial link writes from the event loop
    QTRY_VERIFY_WITH_TIMEOUT((arrived += open.line.read(1)).size() >= 6, ioTimeout);
    QCOMPARE(arrived, QByteArray("answer"));
    QTRY_COMPARE_WITH_TIMEOUT(hub.model()->store().size(), 2, ioTimeout);
    const TimelineEntry received = hub.model()->store().entry(0);
    QCOMPARE(received.panel, Timeline::Panel::A);
    QCOMPARE(received.direction, Timeline::Direction::Rx);
    QCOMPARE(received.bytes, QByteArray("ask"));
    QVERIFY(received.wallUs > 0);
    const TimelineEntry sent = hub.model()->store().entry(1);
    QCOMPARE(sent.direction, Timeline::Direction::Tx);
    QCOMPARE(sent.bytes, QByteArray("answer"));
    QVERIFY(sent.monotonicUs > received.monotonicUs);
}

void tst_monitorTools::aScriptRunsFromTheMenuAndStops() {
    OpenPanel open;
    open.fixture.folder.write(QStringLiteral("check.lua"),
                              "step('asks', function() A:send('AT^M') A:expect('OK', 3000) end)\n"
                              "step('waits', function() sleep(60000) end)\n");
    QString offered = QStringLiteral("none yet");
    ScriptHub hub(nullptr, [&](QWidget*, const QString& last) {
        offered = last;
        return std::optional(open.fixture.folder.filePath(QStringLiteral("check.lua")));
    });
    open.fixture.panelA.AttachScripts(hub);
    open.fixture.panelB.AttachScripts(hub);
    QVERIFY(open.choose(QStringLiteral("스크립트 실행(&R)...")));
    QVERIFY(offered.isEmpty());
    QVERIFY(hub.isRunning() && hub.window());
    QByteArray asked;
    QTRY_VERIFY_WITH_TIMEOUT((asked += open.line.read(1)).contains("AT\r"), ioTimeout);
    open.line.write("\r\nOK\r\n");
    auto* steps = hub.window()->findChild<QListWidget*>(QStringLiteral("lstScriptSteps"));
    QTRY_COMPARE_WITH_TIMEOUT(steps->count(), 1, ioTimeout);
    QVERIFY2(steps->item(0)->text().startsWith(QStringLiteral("✓ 1 - asks")),
             qPrintable(steps->item(0)->text()));

    // The second step waits; Stop ends the run, which reports why.
    QSignalSpy finished(&hub, &ScriptHub::finished);
    QTest::mouseClick(hub.window()->findChild<QPushButton*>(QStringLiteral("btnStopScript")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, ioTimeout);
    QCOMPARE(finished.at(0).at(0).toInt(), 2);
    QVERIFY(!hub.isRunning());
    // The next run offers the last script again.
    QVERIFY(open.choose(QStringLiteral("스크립트 실행(&R)...")));
    QCOMPARE(offered, open.fixture.folder.filePath(QStringLiteral("check.lua")));
    hub.window()->findChild<QPushButton*>(QStringLiteral("btnStopScript"))->click();
}

// "수신 프레임..." from the popped caption menu: what the line brings then reaches the timeline as
// frames, not as the reads that carried them.
void tst_monitorTools::framingChosenFromTheMenuFramesTheTimeline() {
    OpenPanel open;
    TimelineHub hub(nullptr);
    open.fixture.panelA.AttachTimeline(hub);
    auto* framing = open.fixture.panelA.findChild<FramingTool*>();
    QVERIFY(framing);
    FramingSettings chosen;
    chosen.mode = FramingMode::EndDelimiter;
    chosen.endText = "^M^J";
    framing->setPrompt([&chosen](const FramingSettings&) { return std::optional(chosen); });
    QVERIFY(open.choose(QStringLiteral("수신 프레임(&F)...")));
    QVERIFY(framing->isOn());
    QVERIFY(open.choose(QStringLiteral("타임라인(&L)...")));

    open.line.write("ab\r");
    QTest::qWait(30);
    open.line.write("\ncd\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(hub.model()->store().size(), 2, ioTimeout);
    QCOMPARE(hub.model()->store().entry(0).bytes, QByteArray("ab\r\n"));
    QCOMPARE(hub.model()->store().entry(1).bytes, QByteArray("cd\r\n"));
    QVERIFY(open.fixture.folder.read(QStringLiteral("Kestrum.ini")).contains("Rx framing=end"));
}

QTEST_MAIN(tst_monitorTools)
#include "tst_monitorTools.moc"
