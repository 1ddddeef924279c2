#include "BusyProbe.h"
#include "IoTimeout.h"
#include "addons/filesend/FileSender.h"
#include "links/Link.h"
#include "session/Transmitter.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A link that takes whatever it is given at once and always has room again, as TCP to a reader
// faster than the sender is.
class BottomlessLink : public Link {
public:
    void open() override {}
    [[nodiscard]] bool isOpen() const override { return true; }
    void close() override {}
    [[nodiscard]] qint64 writeCapacity() const override { return 64 * 1024; }
    [[nodiscard]] qint64 writeRoom() const override { return writeCapacity(); }
    void write(const QByteArray& bytes) override {
        m_taken += bytes.size();
        QTimer::singleShot(0, this, [this, count = bytes.size()] { Q_EMIT bytesSent(count); });
    }

    [[nodiscard]] qint64 taken() const { return m_taken; }

private:
    qint64 m_taken = 0;
};

} // namespace

class tst_FileSender : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linkThatAlwaysHasRoomLeavesTheLoopTurns();
};

// The link gives room back as fast as the file is read: the send still leaves the event loop a
// turn every few milliseconds, and goes on from there to the end.
void tst_FileSender::linkThatAlwaysHasRoomLeavesTheLoopTurns() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.bin"));
    constexpr qint64 size = 256 * 1024 * 1024;
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(size)); // sparse: cheap to read
    }
    BottomlessLink link;
    Transmitter transmitter(&link);
    FileSender sender;
    QSignalSpy finished(&sender, &FileSender::finished);

    const BusyProbe probe;
    QTimer::singleShot(0, &sender, [&] { sender.start(path, &transmitter, {}); });
    QVERIFY(finished.wait(ioTimeout));
    QTest::qWait(3 * BusyProbe::intervalMs); // the tick after the end tells how long the last turn took

    QCOMPARE(finished.constFirst().constFirst().toBool(), true);
    QCOMPARE(link.taken(), size);
    QCOMPARE(sender.sentBytes(), size);
    qInfo("while %lld bytes went out, a 5 ms timer waited at most %.1f ms of work (%lld ms late)", size,
          probe.longestBusyMs(), probe.longestLateMs());
    QVERIFY2(probe.longestBusyMs() < 50, qPrintable(QStringLiteral("%1 ms").arg(probe.longestBusyMs())));
}

QTEST_MAIN(tst_FileSender)
#include "tst_FileSender.moc"
