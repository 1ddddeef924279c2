#include "IoTimeout.h"
#include "MonitorFixture.h"
#include "PoppedMenu.h"
#include "addons/plot/PlotTool.h"
#include "addons/timeline/TimelineHub.h"
#include "codec/ProtocolFrame.h"
#include "plotview/PlotWindow.h"
#include "timeline/TimelineModel.h"
#include "timelineview/TimelineWindow.h"

#include <QFile>
#include <QTest>

class tst_monitorTools : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void thePlotShowsWhatTheLineSends();
    void theTimelineHoldsBothWaysOfBothPanels();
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

QTEST_MAIN(tst_monitorTools)
#include "tst_monitorTools.moc"
