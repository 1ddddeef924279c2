#include "ScriptedLineControl.h"
#include "links/ModemLineWatch.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

class tst_ModemLineWatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tellsWhatTheWiresCanDo_data();
    void tellsWhatTheWiresCanDo();
    void stopEndsTheWait_data();
    void stopEndsTheWait();
    void nothingIsToldAfterStop();
};

void tst_ModemLineWatch::tellsWhatTheWiresCanDo_data() {
    QTest::addColumn<bool>("announces");
    QTest::newRow("driver waits for the lines") << true;
    QTest::newRow("driver cannot wait") << false;
}

void tst_ModemLineWatch::tellsWhatTheWiresCanDo() {
    QFETCH(bool, announces);
    auto state = std::make_shared<ScriptedLineControl::State>();
    state->announces = announces;
    const ScriptedLineControl wires(state);
    ModemLineWatch watch;
    QSignalSpy changed(&watch, &ModemLineWatch::changed);
    QSignalSpy unsupported(&watch, &ModemLineWatch::unsupported);

    watch.start(wires);
    QVERIFY(watch.isRunning());
    state->setLines(Link::ModemLines{.cts = true});
    if (announces) {
        QTRY_COMPARE(changed.count(), 1);
        state->setLines(Link::ModemLines{});
        QTRY_COMPARE(changed.count(), 2);
        QCOMPARE(unsupported.count(), 0);
    } else {
        QTRY_COMPARE(unsupported.count(), 1);
        QCOMPARE(changed.count(), 0);
    }
    watch.stop();
    QVERIFY(!watch.isRunning());
}

void tst_ModemLineWatch::stopEndsTheWait_data() {
    QTest::addColumn<int>("settleMs");
    QTest::addColumn<int>("rounds");
    // Right after the start the thread has not begun to wait yet.
    QTest::newRow("right after the start") << 0 << 50;
    QTest::newRow("while the thread waits") << 20 << 3;
}

void tst_ModemLineWatch::stopEndsTheWait() {
    QFETCH(int, settleMs);
    QFETCH(int, rounds);
    auto state = std::make_shared<ScriptedLineControl::State>();
    state->announces = true;
    const ScriptedLineControl wires(state);
    ModemLineWatch watch;
    for (int round = 0; round < rounds; ++round) {
        watch.start(wires);
        QTest::qWait(settleMs);
        watch.stop();
        QVERIFY(!watch.isRunning());
    }
}

void tst_ModemLineWatch::nothingIsToldAfterStop() {
    auto state = std::make_shared<ScriptedLineControl::State>();
    state->announces = true;
    const ScriptedLineControl wires(state);
    ModemLineWatch watch;
    QSignalSpy changed(&watch, &ModemLineWatch::changed);

    watch.start(wires);
    state->setLines(Link::ModemLines{.dsr = true});
    QThread::msleep(50); // the thread takes the change and posts it; the event loop has not run yet
    watch.stop();
    QTest::qWait(50);
    QCOMPARE(changed.count(), 0);
}

QTEST_MAIN(tst_ModemLineWatch)
#include "tst_ModemLineWatch.moc"
