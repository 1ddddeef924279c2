#include "PtyPair.h"
#include "ScriptedLineControl.h"
#include "links/DeviceLineControl.h"
#include "links/LineStatusWatch.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>

namespace {

// Wires the watch follows: scripted ones that announce their changes or must be polled, or the
// driver's own on a pseudo-terminal, which has neither modem lines nor counters.
struct Wires {
    std::shared_ptr<ScriptedLineControl::State> state = std::make_shared<ScriptedLineControl::State>();
    PtyPair pty;
    QSerialPort device;
    std::unique_ptr<SerialLineControl> control;

    explicit Wires(const QString& kind) {
        if (kind == QLatin1String("pseudo-terminal")) {
            device.setPortName(pty.slavePath());
            if (device.open(QIODevice::ReadWrite))
                control = std::make_unique<DeviceLineControl>(device);
            return;
        }
        state->announces = kind == QLatin1String("told");
        control = std::make_unique<ScriptedLineControl>(state);
    }
};

} // namespace

class tst_LineStatusWatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void looksOnlyWhereTheLineHasSomethingToTell_data();
    void looksOnlyWhereTheLineHasSomethingToTell();
    void changesAreTold_data();
    void changesAreTold();
    void countersAreReadSoonAfterData();
    void stopEndsEveryLook();
};

void tst_LineStatusWatch::looksOnlyWhereTheLineHasSomethingToTell_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("intervalMs");
    QTest::newRow("pseudo-terminal") << "pseudo-terminal" << 0;
    QTest::newRow("lines told by the driver") << "told" << LineStatusWatch::QuietCheckMs;
    QTest::newRow("lines the driver cannot tell") << "polled" << LineStatusWatch::LinePollMs;
}

void tst_LineStatusWatch::looksOnlyWhereTheLineHasSomethingToTell() {
    QFETCH(QString, kind);
    QFETCH(int, intervalMs);
    Wires wires(kind);
    QVERIFY(wires.control);
    LineStatusWatch watch;

    watch.start(*wires.control);
    QTRY_COMPARE(watch.checkIntervalMs(), intervalMs);
    QTest::qWait(2 * LineStatusWatch::LinePollMs);
    QCOMPARE(watch.checkIntervalMs(), intervalMs);
}

void tst_LineStatusWatch::changesAreTold_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("told by the driver") << "told";
    QTest::newRow("polled") << "polled";
}

void tst_LineStatusWatch::changesAreTold() {
    QFETCH(QString, kind);
    Wires wires(kind);
    LineStatusWatch watch;
    QSignalSpy changes(&watch, &LineStatusWatch::modemLinesChanged);
    QSignalSpy errors(&watch, &LineStatusWatch::lineError);
    watch.start(*wires.control);

    wires.state->counts.lineErrors = 1; // read in the same look as the lines
    wires.state->setLines(Link::ModemLines{.cts = true, .dcd = true});
    QTRY_COMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).value<Link::ModemLines>(), (Link::ModemLines{.cts = true, .dcd = true}));
    QCOMPARE(errors.count(), 1);

    wires.state->setLines(std::nullopt); // lines gone read as low
    QTRY_COMPARE(changes.count(), 2);
    QCOMPARE(changes.at(1).at(0).value<Link::ModemLines>(), Link::ModemLines{});
}

void tst_LineStatusWatch::countersAreReadSoonAfterData() {
    Wires wires("told");
    LineStatusWatch watch;
    QSignalSpy breaks(&watch, &LineStatusWatch::breakDetected);
    watch.start(*wires.control);

    wires.state->counts.breaks = 1;
    watch.noteData();
    QCOMPARE(watch.checkIntervalMs(), LineStatusWatch::DataCheckMs);
    watch.noteData(); // more data meanwhile does not put the look off
    QTRY_COMPARE(breaks.count(), 1);
    QCOMPARE(watch.checkIntervalMs(), LineStatusWatch::QuietCheckMs);
}

void tst_LineStatusWatch::stopEndsEveryLook() {
    Wires wires("told");
    LineStatusWatch watch;
    QSignalSpy changes(&watch, &LineStatusWatch::modemLinesChanged);
    watch.start(*wires.control);

    watch.stop();
    QCOMPARE(watch.checkIntervalMs(), 0);
    watch.noteData();
    wires.state->setLines(Link::ModemLines{.ri = true});
    QTest::qWait(2 * LineStatusWatch::LinePollMs);
    QCOMPARE(watch.checkIntervalMs(), 0);
    QCOMPARE(changes.count(), 0);
}

QTEST_MAIN(tst_LineStatusWatch)
#include "tst_LineStatusWatch.moc"
