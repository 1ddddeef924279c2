#include "TimelineEntries.h"
#include "timeline/TimelineStore.h"

#include <QTest>
#include <numeric>

using Timeline::Direction;
using Timeline::Panel;

Q_DECLARE_METATYPE(std::vector<qsizetype>)
Q_DECLARE_METATYPE(TimelineFilter)

class tst_TimelineStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsTimeOrder_data();
    void keepsTimeOrder();
    void keepsWhatItWasGiven_data();
    void keepsWhatItWasGiven();
    void dropsTheOldestBeyondTheCount();
    void dropsTheOldestBeyondTheBytes();
    void keepsALoneEntryOverTheBytes();
    void dropsOnceAHundredthOver();
    void freesTheChunksOfDroppedEntries();
    void filters_data();
    void filters();
};

namespace {

// Adds one entry per time, its bytes naming its arrival ("0", "1", ...), and keeps the bound.
void addInArrivalOrder(TimelineStore& store, const std::vector<qsizetype>& times) {
    for (size_t i = 0; i < times.size(); ++i) {
        store.insert(timelineEntry(i % 2 ? Panel::B : Panel::A, Direction::Rx, times[i],
                                   QByteArray::number(qulonglong(i))));
        store.dropOldest(store.overflow());
    }
}

QByteArray arrivals(const TimelineStore& store) {
    QByteArray order;
    for (qsizetype i = 0; i < store.size(); ++i)
        order += store.view(i).bytes;
    return order;
}

} // namespace

void tst_TimelineStore::keepsTimeOrder_data() {
    QTest::addColumn<std::vector<qsizetype>>("times");
    QTest::addColumn<QByteArray>("order");
    QTest::newRow("in order") << std::vector<qsizetype>{10, 20, 30} << QByteArray("012");
    QTest::newRow("B's read a little late") << std::vector<qsizetype>{10, 30, 20, 40} << QByteArray("0213");
    QTest::newRow("equal times keep their arrival")
        << std::vector<qsizetype>{10, 10, 10} << QByteArray("012");
    QTest::newRow("late and equal to one kept")
        << std::vector<qsizetype>{10, 20, 30, 20} << QByteArray("0132");
    QTest::newRow("older than all") << std::vector<qsizetype>{50, 60, 5} << QByteArray("201");
}

void tst_TimelineStore::keepsTimeOrder() {
    QFETCH(std::vector<qsizetype>, times);
    QFETCH(QByteArray, order);
    TimelineStore store;
    addInArrivalOrder(store, times);
    QCOMPARE(arrivals(store), order);
}

void tst_TimelineStore::keepsWhatItWasGiven_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("decode");
    QTest::newRow("frame and line") << QByteArray::fromHex("1103006b00037687") << QStringLiteral("읽기 3 ✓");
    QTest::newRow("no bytes") << QByteArray() << QString();
    QTest::newRow("larger than a chunk")
        << QByteArray(ByteArena::ChunkSize + 17, '\x5a') << QStringLiteral("d");
}

void tst_TimelineStore::keepsWhatItWasGiven() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, decode);
    TimelineStore store;
    store.insert(timelineEntry(Panel::A, Direction::Tx, 1, "before"));
    TimelineEntry entry = timelineEntry(Panel::B, Direction::Tx, 7, bytes, decode);
    entry.check = Timeline::Check::Bad;
    entry.cut = true;
    store.insert(entry);
    store.insert(timelineEntry(Panel::A, Direction::Rx, 9, "after"));
    QCOMPARE(store.entry(1), entry);
    QCOMPARE(store.view(0).bytes, QByteArrayView("before"));
    QCOMPARE(store.view(2).bytes, QByteArrayView("after"));
}

void tst_TimelineStore::dropsTheOldestBeyondTheCount() {
    TimelineStore store(TimelineStore::Limits{3, 1 << 20});
    addInArrivalOrder(store, {10, 20, 30, 40, 35});
    QCOMPARE(arrivals(store), QByteArray("243"));
    QCOMPARE(store.droppedCount(), 2);
    QCOMPARE(store.idAt(0), 2);
}

void tst_TimelineStore::dropsTheOldestBeyondTheBytes() {
    // Bytes and decoder line count together: "0" + "ab" is 3 bytes an entry.
    TimelineStore store(TimelineStore::Limits{100, 7});
    for (int i = 0; i < 4; ++i) {
        store.insert(timelineEntry(Panel::A, Direction::Rx, i, QByteArray::number(i), QStringLiteral("ab")));
        store.dropOldest(store.overflow());
    }
    QCOMPARE(arrivals(store), QByteArray("23"));
    QCOMPARE(store.droppedCount(), 2);
}

void tst_TimelineStore::keepsALoneEntryOverTheBytes() {
    TimelineStore store(TimelineStore::Limits{100, 4});
    store.insert(timelineEntry(Panel::A, Direction::Rx, 1, "ab"));
    store.insert(timelineEntry(Panel::A, Direction::Rx, 2, "too long"));
    store.dropOldest(store.overflow());
    QCOMPARE(arrivals(store), QByteArray("too long"));
}

void tst_TimelineStore::dropsOnceAHundredthOver() {
    TimelineStore store(TimelineStore::Limits{200, 1 << 30});
    std::vector<qsizetype> times(202);
    std::iota(times.begin(), times.end(), 0);
    addInArrivalOrder(store, times);
    QCOMPARE(store.size(), 202);
    QCOMPARE(store.droppedCount(), 0);
    store.insert(timelineEntry(Panel::B, Direction::Tx, 1000, "203rd"));
    store.dropOldest(store.overflow());
    QCOMPARE(store.size(), 200);
    QCOMPARE(store.droppedCount(), 3);
    QCOMPARE(store.view(0).bytes, QByteArrayView("3"));
}

void tst_TimelineStore::freesTheChunksOfDroppedEntries() {
    TimelineStore store(TimelineStore::Limits{1000, 1 << 30});
    const QByteArray bytes(1000, 'x');
    for (int i = 0; i < 20'000; ++i) {
        store.insert(timelineEntry(Panel::A, Direction::Rx, i, bytes));
        store.dropOldest(store.overflow());
    }
    // At most 1010 entries of 1000 bytes, and the chunk being filled.
    QVERIFY2(store.heldBytes() <= 1010 * 1040 + 2 * ByteArena::ChunkSize,
             qPrintable(QString::number(store.heldBytes())));
    QVERIFY(store.size() >= 1000 && store.size() <= 1010);
}

void tst_TimelineStore::filters_data() {
    QTest::addColumn<TimelineFilter>("filter");
    QTest::addColumn<std::vector<qsizetype>>("positions");
    const auto filter = [](auto change) {
        TimelineFilter made;
        change(made);
        return made;
    };
    QTest::newRow("everything") << TimelineFilter{} << std::vector<qsizetype>{0, 1, 2, 3};
    QTest::newRow("panel B") << filter([](TimelineFilter& f) { f.panelA = false; })
                             << std::vector<qsizetype>{2, 3};
    QTest::newRow("sent") << filter([](TimelineFilter& f) { f.rx = false; }) << std::vector<qsizetype>{0, 2};
    QTest::newRow("A received") << filter([](TimelineFilter& f) {
        f.panelB = false;
        f.tx = false;
    }) << std::vector<qsizetype>{1};
    QTest::newRow("text in the bytes")
        << filter([](TimelineFilter& f) { f.needle = "OK"; }) << std::vector<qsizetype>{3};
    QTest::newRow("text in the decoder line")
        << filter([](TimelineFilter& f) { f.needle = "Read"; }) << std::vector<qsizetype>{0, 1};
    QTest::newRow("hex in the bytes") << filter([](TimelineFilter& f) {
        f.match = TimelineFilter::Match::Hex;
        f.needle = QByteArray::fromHex("0300");
    }) << std::vector<qsizetype>{0};
    QTest::newRow("hex is not looked for in the decoder line") << filter([](TimelineFilter& f) {
        f.match = TimelineFilter::Match::Hex;
        f.needle = "Read";
    }) << std::vector<qsizetype>{};
    QTest::newRow("Hangul: its code page in the bytes, UTF-8 in the line") << filter([](TimelineFilter& f) {
        f.needle = "\xc0\xd0\xb1\xe2";
        f.lineNeedle = "읽기";
    }) << std::vector<qsizetype>{1, 2};
    QTest::newRow("needle and direction") << filter([](TimelineFilter& f) {
        f.needle = "\x11";
        f.tx = false;
    }) << std::vector<qsizetype>{1};
}

void tst_TimelineStore::filters() {
    QFETCH(TimelineFilter, filter);
    QFETCH(std::vector<qsizetype>, positions);
    TimelineStore store;
    store.insert(
        timelineEntry(Panel::A, Direction::Tx, 1, QByteArray::fromHex("1103006b00037687"), "Read 3"));
    store.insert(timelineEntry(Panel::A, Direction::Rx, 2, QByteArray::fromHex("110306ae415652434049ad"),
                               "Read 읽기"));
    store.insert(timelineEntry(Panel::B, Direction::Tx, 3, "AT\xc0\xd0\xb1\xe2\r"));
    store.insert(timelineEntry(Panel::B, Direction::Rx, 4, "OK\r\n"));
    QCOMPARE(store.matching(filter), positions);
}

QTEST_GUILESS_MAIN(tst_TimelineStore)
#include "tst_TimelineStore.moc"
