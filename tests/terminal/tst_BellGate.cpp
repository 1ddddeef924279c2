/*
 * Plays series of feeds, each a running bell count and a time, into a fresh BellGate and checks
 * which of them ring.
 */
#include "terminal/BellGate.h"

#include <QTest>

class tst_BellGate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ringsOncePerQuietTime_data();
    void ringsOncePerQuietTime();
};

struct Feed {
    // The total so far, not the number of new bells: an unchanged count means that no bell came.
    quint64 bellCount;
    qint64 nowMs;
    bool rings;
};
Q_DECLARE_METATYPE(QList<Feed>)

void tst_BellGate::ringsOncePerQuietTime_data() {
    QTest::addColumn<QList<Feed>>("feeds");
    constexpr qint64 quiet = BellGate::QuietMs;
    QTest::newRow("no bell, no ring") << QList<Feed>{{0, 0, false}, {0, 5 * quiet, false}};
    QTest::newRow("first bell rings at once") << QList<Feed>{{1, 0, true}};
    QTest::newRow("many bells in one feed ring once") << QList<Feed>{{40, 7, true}, {40, 8, false}};
    // The quiet time runs from the ring at 1000: one millisecond before its end is still dropped,
    // its exact end rings.
    QTest::newRow("bells inside the quiet time are dropped") << QList<Feed>{
        {1, 1000, true}, {2, 1001, false}, {5, 1000 + quiet - 1, false}, {6, 1000 + quiet, true}};
    QTest::newRow("a bell after a silent spell rings")
        << QList<Feed>{{1, 0, true}, {1, 10 * quiet, false}, {2, 10 * quiet + 1, true}};
    // Measured from the ring at 0; counted from the silent feed, the last bell would come too
    // early.
    QTest::newRow("feeds without bells do not restart the quiet time")
        << QList<Feed>{{1, 0, true}, {1, quiet - 1, false}, {2, quiet, true}};
}

void tst_BellGate::ringsOncePerQuietTime() {
    QFETCH(QList<Feed>, feeds);
    BellGate gate;
    for (qsizetype i = 0; i < feeds.size(); ++i)
        QVERIFY2(gate.ring(feeds[i].bellCount, feeds[i].nowMs) == feeds[i].rings,
                 qPrintable(QStringLiteral("feed %1").arg(i)));
}

QTEST_APPLESS_MAIN(tst_BellGate)
#include "tst_BellGate.moc"
