#include "plots/CsvExport.h"

#include <QBuffer>
#include <QTest>

namespace {

PlotValues values(std::initializer_list<PlotValue> list) {
    PlotValues result;
    for (const PlotValue& value : list)
        result.append(value);
    return result;
}

// Refuses every write after the first `room` bytes.
class FullDevice final : public QIODevice {
public:
    explicit FullDevice(qint64 room)
        : m_room(room) {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
        if (size > m_room)
            return -1;
        m_room -= size;
        return size;
    }

private:
    qint64 m_room;
};

} // namespace

class tst_CsvExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Series missing from a sample leave their field empty; names that need quotes get them.
    void rowsPerX() {
        SeriesStore store;
        store.append(2'000'000, values({{"a", 1.5}, {"b,c", -2}}));
        store.append(2'100'000, values({{"b,c", 0.1}}));
        store.append(2'350'000, values({{"a", 3e-9}, {"say \"hi\"", 7}}));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(writeCsv(store, buffer));
        QCOMPARE(buffer.data(), QByteArray("time_s,a,\"b,c\",\"say \"\"hi\"\"\"\r\n"
                                           "0,1.5,-2,\r\n"
                                           "0.1,,0.1,\r\n"
                                           "0.35,3e-09,,7\r\n"));
    }

    void sampleNumbersHeading() {
        SeriesStore store(500, SeriesStore::TimeAxis::SampleIndex);
        store.append(0, values({{"v", 4}}));
        store.append(0, values({{"v", 5}}));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(writeCsv(store, buffer));
        QCOMPARE(buffer.data(), QByteArray("sample,v\r\n0,4\r\n1,5\r\n"));
    }

    // Only what the window keeps is written, and a device that refuses is reported.
    void keptPointsAndRefusal() {
        SeriesStore store(500, SeriesStore::TimeAxis::SampleIndex);
        for (int i = 0; i < 100'000; ++i)
            store.append(0, values({{"v", double(i)}}));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(writeCsv(store, buffer));
        const QByteArrayList lines = buffer.data().split('\n');
        QCOMPARE(lines.size() - 2, store.series(0).points.size());
        QCOMPARE(lines[lines.size() - 2], QByteArray("99999,99999\r"));
        FullDevice full(100);
        QVERIFY(!writeCsv(store, full));
    }
};

QTEST_APPLESS_MAIN(tst_CsvExport)
#include "tst_CsvExport.moc"
