#include "controls/ScrollBack.h"

#include <QTest>

// Steps: "b<n>" scrolls back n rows, "f<n>" forward, "t<row>" to a row, "a<n>" n rows arrive (the
// live top moves on), "d<row>" the oldest kept row is now row, "c" a clear (live top 0), "e" End.
class tst_ScrollBack : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void steps_data();
    void steps();
};

void tst_ScrollBack::steps_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("following");
    QTest::addColumn<qint64>("top");
    QTest::addColumn<bool>("newBelow");
    // Starts with rows 0 to 99 kept and the live top at 100.
    QTest::newRow("follows at first") << QStringList{} << true << qint64(100) << false;
    QTest::newRow("back three") << QStringList{"b3"} << false << qint64(97) << false;
    QTest::newRow("stays put while rows arrive") << QStringList{"b3", "a50"} << false << qint64(97) << true;
    QTest::newRow("not past the oldest") << QStringList{"b500"} << false << qint64(0) << false;
    QTest::newRow("forward to the bottom follows")
        << QStringList{"b3", "a5", "f8"} << true << qint64(105) << false;
    QTest::newRow("End follows") << QStringList{"b10", "a1", "e"} << true << qint64(101) << false;
    QTest::newRow("held row dropped moves to the oldest")
        << QStringList{"b90", "a20", "d30"} << false << qint64(30) << true;
    QTest::newRow("a clear follows") << QStringList{"b10", "c"} << true << qint64(0) << false;
    QTest::newRow("to a row") << QStringList{"t42"} << false << qint64(42) << false;
    QTest::newRow("to the live top follows") << QStringList{"t40", "t100"} << true << qint64(100) << false;
    QTest::newRow("nothing kept: nowhere to go") << QStringList{"d100", "b5"} << true << qint64(100) << false;
}

void tst_ScrollBack::steps() {
    QFETCH(QStringList, steps);
    QFETCH(bool, following);
    QFETCH(qint64, top);
    QFETCH(bool, newBelow);
    ScrollBack scroll;
    qint64 liveTop = 100;
    qint64 oldest = 0;
    for (const QString& step : steps) {
        const qint64 n = step.mid(1).toLongLong();
        switch (step.at(0).toLatin1()) {
        case 'b':
            scroll.scrollBy(n, liveTop, oldest);
            break;
        case 'f':
            scroll.scrollBy(-n, liveTop, oldest);
            break;
        case 't':
            scroll.scrollTo(n, liveTop, oldest);
            break;
        case 'a':
            liveTop += n;
            scroll.arrived();
            break;
        case 'd':
            oldest = n;
            break;
        case 'c':
            liveTop = 0;
            oldest = 0;
            break;
        case 'e':
            scroll.follow();
            break;
        }
        scroll.settle(liveTop, oldest);
    }
    QCOMPARE(scroll.following(), following);
    QCOMPARE(scroll.top(liveTop), top);
    QCOMPARE(scroll.newBelow(), newBelow);
}

QTEST_GUILESS_MAIN(tst_ScrollBack)
#include "tst_ScrollBack.moc"
