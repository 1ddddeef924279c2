#include "../links/ScriptedLineControl.h"
#include "IoTimeout.h"
#include "MonitorFixture.h"
#include "PoppedMenu.h"
#include "links/SerialLink.h"
#include "monitor/ControlLineMenu.h"

#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QTest>

namespace {

// Monitor A with a pseudo-terminal as COM3 and scripted line wires, opened from the port menu.
struct LinePanel {
    PtyPair line;
    MonitorFixture fixture;
    std::shared_ptr<ScriptedLineControl::State> wires = std::make_shared<ScriptedLineControl::State>();

    explicit LinePanel(const QByteArray& section = {}) {
        fixture.writeIni("[comport0]\r\n" + section);
        fixture.mapPort(3, line);
        fixture.init();
        com()->setLineControl(std::make_unique<ScriptedLineControl>(wires));
        fixture.panelA.SetPortNumber(3);
    }
    [[nodiscard]] SerialLink* com() const { return fixture.panelA.serialPort(); }
    [[nodiscard]] QAction* entry(const QString& name) { return fixture.panelA.findChild<QAction*>(name); }
    // What the menu shows when it opens.
    void refresh() { Q_EMIT fixture.panelA.controlLineMenu()->aboutToShow(); }
};

} // namespace

class tst_monitorLines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theLightsOpenTheMenu();
    void setAndClear_data();
    void setAndClear();
    void pulseEndsOnATimer_data();
    void pulseEndsOnATimer();
    void aLineTheFlowDrivesCannotBeSet_data();
    void aLineTheFlowDrivesCannotBeSet();
    void aClosedPortOffersOnlyTheStateAtOpen();
    void stateAtOpenIsSetBeforeAnythingIsRead();
    void stateAtOpenIsSaved();
    void aRefusedLineShowsNoStateAndSaysSo();
};

void tst_monitorLines::theLightsOpenTheMenu() {
    LinePanel panel;
    panel.fixture.panelA.show();
    Ui::TfrmMonitor& ui = panel.fixture.a();
    for (QWidget* place : {static_cast<QWidget*>(ui.litCTS), static_cast<QWidget*>(ui.Label26)}) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), place->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(place, &event);
        QMenu* menu = panel.fixture.panelA.controlLineMenu();
        QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), ioTimeout);
        menu->close();
    }
}

void tst_monitorLines::setAndClear_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("DTR") << QStringLiteral("DTR");
    QTest::newRow("RTS") << QStringLiteral("RTS");
}

void tst_monitorLines::setAndClear() {
    QFETCH(QString, name);
    LinePanel panel;
    QVERIFY(panel.line.isValid());
    QVERIFY(panel.com()->isOpen());
    const auto wire = [&]() -> bool {
        return name == QStringLiteral("DTR") ? panel.wires->dtr : panel.wires->rts;
    };
    QAction* set = panel.entry(QStringLiteral("mnSet") + name);
    QAction* clear = panel.entry(QStringLiteral("mnClear") + name);
    panel.refresh();
    QVERIFY(set->isEnabled() && set->isChecked() && !clear->isChecked());

    clear->trigger();
    QVERIFY(!wire());
    panel.refresh();
    QVERIFY(!set->isChecked() && clear->isChecked());
    set->trigger();
    QVERIFY(wire());
    panel.refresh();
    QVERIFY(set->isChecked() && !clear->isChecked());
    QVERIFY(panel.fixture.errors.messages().isEmpty());
}

void tst_monitorLines::pulseEndsOnATimer_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("milliseconds");
    QTest::newRow("DTR 100 ms") << QStringLiteral("DTR") << 100;
    QTest::newRow("RTS 500 ms") << QStringLiteral("RTS") << 500;
}

void tst_monitorLines::pulseEndsOnATimer() {
    QFETCH(QString, name);
    QFETCH(int, milliseconds);
    LinePanel panel;
    QVERIFY(panel.line.isValid());
    const auto wire = [&]() -> bool {
        return name == QStringLiteral("DTR") ? panel.wires->dtr : panel.wires->rts;
    };
    auto* pulses = panel.fixture.panelA.findChild<QMenu*>(QStringLiteral("popPulse") + name);
    QVERIFY(pulses);
    QAction* entry = nullptr;
    for (QAction* candidate : pulses->actions()) {
        if (candidate->data().toInt() == milliseconds)
            entry = candidate;
    }
    QVERIFY(entry);

    QElapsedTimer clock;
    clock.start();
    entry->trigger();
    // The menu returns at once: the pulse runs on while events do.
    QVERIFY(!wire());
    QVERIFY(clock.elapsed() < milliseconds);
    panel.refresh();
    QVERIFY(!panel.entry(QStringLiteral("mnSet") + name)->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(wire(), milliseconds + ioTimeout);
    QVERIFY2(clock.elapsed() >= milliseconds, qPrintable(QString::number(clock.elapsed())));
    panel.refresh();
    QVERIFY(panel.entry(QStringLiteral("mnSet") + name)->isEnabled());
    QVERIFY(panel.entry(QStringLiteral("mnSet") + name)->isChecked());
}

void tst_monitorLines::aLineTheFlowDrivesCannotBeSet_data() {
    QTest::addColumn<int>("flow");
    QTest::addColumn<bool>("dtrFree");
    QTest::addColumn<bool>("rtsFree");
    QTest::newRow("none") << 0 << true << true;
    QTest::newRow("XON/XOFF") << 1 << true << true;
    QTest::newRow("RTS/CTS") << 2 << true << false;
    // This mode throttles with RTS, not DTR.
    QTest::newRow("DSR/DTR") << 3 << true << false;
}

void tst_monitorLines::aLineTheFlowDrivesCannotBeSet() {
    QFETCH(int, flow);
    QFETCH(bool, dtrFree);
    QFETCH(bool, rtsFree);
    LinePanel panel;
    QVERIFY(panel.line.isValid());
    panel.fixture.panelA.SetFlowControl(flow);
    panel.refresh();
    QCOMPARE(panel.entry(QStringLiteral("mnSetDTR"))->isEnabled(), dtrFree);
    QCOMPARE(panel.entry(QStringLiteral("mnClearDTR"))->isEnabled(), dtrFree);
    QCOMPARE(panel.entry(QStringLiteral("mnSetRTS"))->isEnabled(), rtsFree);
    QCOMPARE(panel.entry(QStringLiteral("mnClearRTS"))->isEnabled(), rtsFree);
    QCOMPARE(panel.fixture.panelA.findChild<QMenu*>(QStringLiteral("popPulseRTS"))->isEnabled(), rtsFree);
    // A pulse asked for all the same leaves a driven line alone.
    panel.fixture.panelA.controlLineMenu()->pulse(SerialLink::ControlLine::Rts, 100);
    QCOMPARE(panel.fixture.panelA.controlLineMenu()->isPulsing(SerialLink::ControlLine::Rts), rtsFree);
}

void tst_monitorLines::aClosedPortOffersOnlyTheStateAtOpen() {
    LinePanel panel;
    QVERIFY(panel.line.isValid());
    panel.fixture.a().btnOpen->click();
    QVERIFY(!panel.com()->isOpen());
    panel.refresh();
    for (const char* name : {"mnSetDTR", "mnClearDTR", "mnSetRTS", "mnClearRTS"})
        QVERIFY2(!panel.entry(QLatin1String(name))->isEnabled(), name);
    QVERIFY(panel.entry(QStringLiteral("mnAtOpenDTR"))->isEnabled());
}

void tst_monitorLines::stateAtOpenIsSetBeforeAnythingIsRead() {
    LinePanel panel("DTR at open=0\r\n");
    QVERIFY(panel.line.isValid());
    // Checked right after the open, before the event loop had a turn to read anything.
    QVERIFY(panel.com()->isOpen());
    QVERIFY(!panel.wires->dtr);
    QVERIFY(panel.wires->rts);
    panel.refresh();
    QVERIFY(!panel.entry(QStringLiteral("mnAtOpenDTR"))->isChecked());
    QVERIFY(panel.entry(QStringLiteral("mnAtOpenRTS"))->isChecked());

    // A line set by hand goes back to its state at open when the port opens again.
    panel.entry(QStringLiteral("mnSetDTR"))->trigger();
    QVERIFY(panel.wires->dtr);
    panel.fixture.a().btnOpen->click();
    panel.fixture.a().btnOpen->click();
    QVERIFY(panel.com()->isOpen());
    QVERIFY(!panel.wires->dtr);
}

void tst_monitorLines::stateAtOpenIsSaved() {
    LinePanel panel;
    QAction* atOpen = panel.entry(QStringLiteral("mnAtOpenRTS"));
    panel.refresh();
    QVERIFY(atOpen->isChecked());
    atOpen->trigger();
    QCOMPARE(panel.fixture.ini().readString("comport0", "RTS at open"), QByteArray("0"));
    QVERIFY(!panel.com()->controlLineAtOpen(SerialLink::ControlLine::Rts));
    atOpen->trigger();
    QCOMPARE(panel.fixture.ini().readString("comport0", "RTS at open"), QByteArray("1"));
}

void tst_monitorLines::aRefusedLineShowsNoStateAndSaysSo() {
    LinePanel panel;
    QVERIFY(panel.line.isValid());
    panel.wires->refusesDtr = true;
    // The menu as it pops up over a light: DTR, refused at this open, claims no state.
    const auto popped = [&panel] { return rightClickMenu(panel.fixture.a().litCTS); };
    panel.fixture.a().btnOpen->click();
    panel.fixture.a().btnOpen->click();
    QVERIFY(panel.com()->isOpen());
    const PoppedMenu menu = popped();
    QVERIFY(menu.menu);
    const QString refused = QStringLiteral("DTR: 장치가 설정을 거부함 (상태 모름)");
    QVERIFY2(menu.entry(refused) && menu.entry(refused)->isVisible(), qPrintable(menu.captions().join(u'|')));
    for (const char* caption : {"DTR 켜기", "DTR 끄기"}) {
        QAction* entry = menu.entry(QString::fromUtf8(caption));
        QVERIFY2(entry && !entry->isEnabled() && !entry->isChecked(), caption);
    }
    QVERIFY(menu.entry(QStringLiteral("RTS 켜기"))->isChecked());
    QVERIFY(!menu.entry(QStringLiteral("RTS: 장치가 설정을 거부함 (상태 모름)"))->isVisible());
    QVERIFY(panel.fixture.errors.messages().isEmpty());

    // RTS refused when the user sets it: reported once, then shown as refused.
    panel.wires->refusesRts = true;
    popped().entry(QStringLiteral("RTS 끄기"))->trigger();
    QCOMPARE(panel.fixture.errors.messages().size(), 1);
    QVERIFY(panel.wires->rts);
    const PoppedMenu after = popped();
    QVERIFY(!after.entry(QStringLiteral("RTS 끄기"))->isEnabled());
    QVERIFY(!after.entry(QStringLiteral("RTS 켜기"))->isChecked());
    after.entry(QStringLiteral("RTS 끄기"))->trigger(); // disabled: nothing happens
    QCOMPARE(panel.fixture.errors.messages().size(), 1);
}

QTEST_MAIN(tst_monitorLines)
#include "tst_monitorLines.moc"
