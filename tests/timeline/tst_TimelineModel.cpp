#include "TimelineEntries.h"
#include "timeline/TimelineModel.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QTest>

using Timeline::Direction;
using Timeline::Panel;

Q_DECLARE_METATYPE(TimelineFilter)

// An arrival: its panel ('A', 'B'), direction ('r', 't') and time; its bytes name its order.
struct Arrival {
    char panel;
    char direction;
    qint64 time;
};
Q_DECLARE_METATYPE(std::vector<Arrival>)

class tst_TimelineModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rows_data();
    void rows();
    void cells();
    void rowsComeAtTheNextTurn();
    void filterAppliesToWhatIsKept();

private:
    static QStringList column(const TimelineModel& model, int column);
};

QStringList tst_TimelineModel::column(const TimelineModel& model, int column) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

void tst_TimelineModel::rows_data() {
    QTest::addColumn<std::vector<Arrival>>("arrivals");
    QTest::addColumn<TimelineFilter>("filter");
    QTest::addColumn<qsizetype>("maxEntries");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("deltas");
    QTest::addColumn<int>("flushEvery");
    TimelineFilter onlyB;
    onlyB.panelA = false;
    TimelineFilter sent;
    sent.rx = false;
    // Each case flushed after every entry, after every second one (a late entry then goes between
    // kept ones in a flush of its own) and once at the end.
    const auto add = [](const char* name, const std::vector<Arrival>& arrivals, const TimelineFilter& filter,
                        qsizetype maxEntries, const QStringList& texts, const QStringList& deltas) {
        for (const int flushEvery : {1, 2, 0})
            QTest::addRow("%s, flushed every %d", name, flushEvery)
                << arrivals << filter << maxEntries << texts << deltas << flushEvery;
    };
    const std::vector<Arrival> mixed{
        {'A', 't', 100}, {'B', 'r', 300}, {'A', 'r', 250}, {'B', 't', 400}, {'A', 't', 350}};
    add("all, in time order", mixed, TimelineFilter{}, qsizetype(10), QStringList{"0", "2", "1", "4", "3"},
        QStringList{"", "0.000150", "0.000050", "0.000050", "0.000050"});
    add("all, the oldest dropped", mixed, TimelineFilter{}, qsizetype(3), QStringList{"1", "4", "3"},
        QStringList{"", "0.000050", "0.000050"});
    add("B only", mixed, onlyB, qsizetype(10), QStringList{"1", "3"}, QStringList{"", "0.000100"});
    add("sent, one put before a shown row", mixed, sent, qsizetype(10), QStringList{"0", "4", "3"},
        QStringList{"", "0.000250", "0.000050"});
    add("sent, the oldest dropped", mixed, sent, qsizetype(2), QStringList{"4", "3"},
        QStringList{"", "0.000050"});
    const std::vector<Arrival> late{{'A', 't', 100}, {'B', 'r', 300}, {'A', 'r', 200},
                                    {'B', 't', 400}, {'A', 't', 350}, {'B', 'r', 50}};
    add("late ones between kept ones", late, TimelineFilter{}, qsizetype(10),
        QStringList{"5", "0", "2", "1", "4", "3"},
        QStringList{"", "0.000050", "0.000100", "0.000100", "0.000050", "0.000050"});
    add("sent, late ones between kept ones", late, sent, qsizetype(10), QStringList{"0", "4", "3"},
        QStringList{"", "0.000250", "0.000050"});
    add("B only, dropped ones were not shown", mixed, onlyB, qsizetype(4), QStringList{"1", "3"},
        QStringList{"", "0.000100"});
}

void tst_TimelineModel::rows() {
    QFETCH(std::vector<Arrival>, arrivals);
    QFETCH(TimelineFilter, filter);
    QFETCH(qsizetype, maxEntries);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, deltas);
    QFETCH(int, flushEvery);
    TimelineModel model(TimelineStore::Limits{maxEntries, 1 << 20});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setFilter(filter);
    for (size_t i = 0; i < arrivals.size(); ++i) {
        const Arrival& arrival = arrivals[i];
        model.add(timelineEntry(arrival.panel == 'A' ? Panel::A : Panel::B,
                                arrival.direction == 'r' ? Direction::Rx : Direction::Tx, arrival.time,
                                QByteArray::number(qulonglong(i))));
        if (flushEvery > 0 && (i + 1) % size_t(flushEvery) == 0)
            model.flush();
    }
    model.flush();
    QCOMPARE(column(model, TimelineModel::TextColumn), texts);
    QCOMPARE(column(model, TimelineModel::DeltaColumn), deltas);
    QCOMPARE(model.store().droppedCount(),
             qint64(arrivals.size()) - std::min<qint64>(maxEntries, qint64(arrivals.size())));
}

void tst_TimelineModel::cells() {
    TimelineModel model;
    TimelineEntry frame =
        timelineEntry(Panel::B, Direction::Tx, 5, QByteArray::fromHex("1103006b00037687"), "읽기");
    frame.check = Timeline::Check::Bad;
    frame.cut = true;
    model.add(frame);
    TimelineEntry longer = timelineEntry(Panel::A, Direction::Rx, 6, QByteArray(70, 'a'));
    longer.check = Timeline::Check::Ok;
    model.add(longer);
    model.flush();

    QStringList first;
    QStringList second;
    for (int column = 0; column < TimelineModel::ColumnCount; ++column) {
        first << model.index(0, column).data().toString();
        second << model.index(1, column).data().toString();
    }
    // 1,700,000,000 s and 5 µs after the epoch, in local time.
    const QString second0 = QDateTime::fromSecsSinceEpoch(1'700'000'000).toString(QStringLiteral("HH:mm:ss"));
    QCOMPARE(first, (QStringList{second0 + ".000005", "", "B", "TX", "8 ✗ ✂", "11 03 00 6B 00 03 76 87",
                                 "...k..v.", "읽기"}));
    QCOMPARE(second,
             (QStringList{second0 + ".000006", "0.000001", "A", "RX", "70 ✓",
                          QByteArray(64, 'a').toHex(' ').toUpper() + " …", QString(64, 'a') + "…", ""}));
    QCOMPARE(model.index(0, 0).data(TimelineModel::PanelRole).toInt(), int(Panel::B));
    QCOMPARE(model.index(0, 0).data(TimelineModel::DirectionRole).toInt(), int(Direction::Tx));
    QCOMPARE(model.index(0, 0).data(TimelineModel::CheckRole).toInt(), int(Timeline::Check::Bad));
    QCOMPARE(model.index(1, 0).data(TimelineModel::PanelRole).toInt(), int(Panel::A));
}

void tst_TimelineModel::rowsComeAtTheNextTurn() {
    TimelineModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.add(timelineEntry(Panel::A, Direction::Rx, 1, "a"));
    model.add(timelineEntry(Panel::B, Direction::Rx, 2, "b"));
    QCOMPARE(model.rowCount(), 0);
    QTRY_COMPARE(model.rowCount(), 2);
    // A filter takes what waits too.
    model.add(timelineEntry(Panel::B, Direction::Tx, 3, "c"));
    TimelineFilter onlyB;
    onlyB.panelA = false;
    model.setFilter(onlyB);
    QCOMPARE(column(model, TimelineModel::TextColumn), (QStringList{"b", "c"}));
}

void tst_TimelineModel::filterAppliesToWhatIsKept() {
    TimelineModel model(TimelineStore::Limits{2, 1 << 20});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (int i = 0; i < 4; ++i)
        model.add(timelineEntry(Panel::A, i % 2 ? Direction::Rx : Direction::Tx, i, QByteArray::number(i)));
    model.flush();
    TimelineFilter received;
    received.tx = false;
    model.setFilter(received);
    QCOMPARE(column(model, TimelineModel::TextColumn), QStringList{"3"});
    model.setFilter({});
    QCOMPARE(column(model, TimelineModel::TextColumn), (QStringList{"2", "3"}));
}

QTEST_GUILESS_MAIN(tst_TimelineModel)
#include "tst_TimelineModel.moc"
