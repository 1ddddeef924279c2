/*
 * Raises real signals in the test process and checks that StopSignals passes them on from the
 * event loop, and that its destruction gives the signal back to the earlier handler.
 */
#include "platform/StopSignals.h"

#include <QSignalSpy>
#include <QTest>
#include <csignal>

namespace {

// volatile sig_atomic_t is the type a signal handler may write and other code then read.
volatile std::sig_atomic_t earlierHandlerRan = 0;

void earlierHandler(int) {
    earlierHandlerRan = 1;
}

} // namespace

class tst_StopSignals : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signalArrivesThroughTheEventLoop_data();
    void signalArrivesThroughTheEventLoop();
    void earlierHandlerComesBack();
};

void tst_StopSignals::signalArrivesThroughTheEventLoop_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void tst_StopSignals::signalArrivesThroughTheEventLoop() {
    QFETCH(int, signalNumber);
    StopSignals stop;
    QSignalSpy received(&stop, &StopSignals::received);
    QCOMPARE(std::raise(signalNumber), 0); // the default action would end this test run
    QVERIFY(received.isEmpty());           // nothing happens inside the handler itself
    QVERIFY(received.wait(2000));
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).toInt(), signalNumber);
}

void tst_StopSignals::earlierHandlerComesBack() {
    // Installed before StopSignals, so this is the handler its destructor has to restore.
    const auto previous = std::signal(SIGTERM, earlierHandler);
    {
        StopSignals stop;
        QSignalSpy received(&stop, &StopSignals::received);
        std::raise(SIGTERM);
        QVERIFY(received.wait(2000));
        // While StopSignals lives it replaces the earlier handler and does not call it as well.
        QCOMPARE(earlierHandlerRan, 0);
    }
    std::raise(SIGTERM);
    QCOMPARE(earlierHandlerRan, 1);
    std::signal(SIGTERM, previous);
}

QTEST_GUILESS_MAIN(tst_StopSignals)
#include "tst_StopSignals.moc"
