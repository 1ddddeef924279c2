#include "IoTimeout.h"
#include "PtyPair.h"
#include "links/SerialReader.h"

#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <termios.h>
#include <thread>
#include <unistd.h>

class tst_SerialReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyByteArrivesInOrderWithinTheCapacity_data();
    void everyByteArrivesInOrderWithinTheCapacity();
    void announcesOnceUntilEmptied();
    void promptReadsAreTakenOneByOne();
    void farEndGoneFailsOnceAfterItsBytes();
    void emptyReadOfARawLineIsNoHangUp();
    void stopsWhileWaitingOrFull();
    void aTrickleIsAnnouncedOncePerInterval();

private:
    static std::unique_ptr<SerialReader> readerOn(const PtyPair& pty, qsizetype capacity) {
        const int fd = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        return fd < 0 ? nullptr : std::make_unique<SerialReader>(fd, capacity);
    }
};

void tst_SerialReader::everyByteArrivesInOrderWithinTheCapacity_data() {
    QTest::addColumn<qsizetype>("capacity");
    QTest::addColumn<qsizetype>("total");
    QTest::addColumn<qsizetype>("takeAtMost"); // per take
    QTest::addColumn<bool>("whenAnnounced");   // takes only after readyRead, as the UI thread does
    QTest::newRow("one byte store") << qsizetype(1) << qsizetype(500) << qsizetype(1000) << false;
    QTest::newRow("small store, small takes") << qsizetype(100) << qsizetype(20000) << qsizetype(7) << false;
    QTest::newRow("store of a read, takes of all")
        << qsizetype(4096) << qsizetype(300000) << qsizetype(1 << 30) << false;
    QTest::newRow("flood into a wide store")
        << qsizetype(16384) << qsizetype(1 << 20) << qsizetype(4096) << false;
    QTest::newRow("announced, store below a batch")
        << qsizetype(1000) << qsizetype(50000) << qsizetype(300) << true;
    QTest::newRow("announced, flood in batches")
        << qsizetype(262144) << qsizetype(4 << 20) << qsizetype(4096) << true;
}

void tst_SerialReader::everyByteArrivesInOrderWithinTheCapacity() {
    QFETCH(qsizetype, capacity);
    QFETCH(qsizetype, total);
    QFETCH(qsizetype, takeAtMost);
    QFETCH(bool, whenAnnounced);
    const PtyPair pty;
    const std::unique_ptr<SerialReader> reader = readerOn(pty, capacity);
    QVERIFY(reader);
    QSignalSpy announced(reader.get(), &SerialReader::readyRead);
    QByteArray sent(total, Qt::Uninitialized);
    for (qsizetype i = 0; i < total; ++i)
        sent[i] = char(i * 131 % 257);
    // The far end pushes from its own thread: it blocks whenever the reader holds back.
    std::thread farEnd([&] { pty.write(sent); });

    QByteArray received;
    QDeadlineTimer deadline(ioTimeout);
    while (received.size() < total && !deadline.hasExpired()) {
        QVERIFY(reader->waiting() <= capacity);
        const QByteArray piece = reader->take(takeAtMost).bytes;
        QVERIFY(piece.size() <= takeAtMost);
        received += piece;
        // Once the store is empty, a reader that held bytes back without saying so stalls here.
        if (piece.isEmpty() && whenAnnounced)
            QVERIFY(announced.wait(ioTimeout));
        else if (piece.isEmpty())
            QTest::qWait(1);
    }
    farEnd.join();
    QCOMPARE(received.size(), total);
    QVERIFY(received == sent);
}

void tst_SerialReader::announcesOnceUntilEmptied() {
    const PtyPair pty;
    const std::unique_ptr<SerialReader> reader = readerOn(pty, 64);
    QVERIFY(reader);
    QSignalSpy announced(reader.get(), &SerialReader::readyRead);
    pty.write("ab");
    QVERIFY(announced.wait(ioTimeout));
    QTest::qWait(20);
    const ReadTime secondWritten = ReadTime::now();
    pty.write("cd");
    QTRY_COMPARE_WITH_TIMEOUT(reader->waiting(), 4, ioTimeout);
    const SerialReader::Taken first = reader->take(1);
    QCOMPARE(first.bytes, QByteArray("a"));
    QTest::qWait(50);
    QCOMPARE(announced.size(), 1); // bytes still wait: the first announcement stands
    // A take that spans reads carries the time of its first byte's read, not of the take.
    const SerialReader::Taken rest = reader->take(100);
    QCOMPARE(rest.bytes, QByteArray("bcd"));
    QCOMPARE(rest.firstRead.monotonicUs, first.firstRead.monotonicUs);
    QVERIFY(first.firstRead.monotonicUs < secondWritten.monotonicUs);
    pty.write("e");
    QVERIFY(announced.wait(ioTimeout));
    QCOMPARE(reader->take(100).bytes, QByteArray("e"));
}

// For framing by silence: each read is its own take with its own time, announced at once.
void tst_SerialReader::promptReadsAreTakenOneByOne() {
    const PtyPair pty;
    const std::unique_ptr<SerialReader> reader = readerOn(pty, 4096);
    QVERIFY(reader);
    reader->setPrompt(true);
    QSignalSpy announced(reader.get(), &SerialReader::readyRead);
    pty.write("first");
    QVERIFY(announced.wait(ioTimeout));
    QTest::qWait(10);
    pty.write("second");
    QTRY_COMPARE_WITH_TIMEOUT(reader->waiting(), 11, ioTimeout);
    const SerialReader::Taken first = reader->take(100);
    const SerialReader::Taken second = reader->take(100);
    QCOMPARE(first.bytes, QByteArray("first"));
    QCOMPARE(second.bytes, QByteArray("second"));
    QVERIFY(second.firstRead.monotonicUs - first.firstRead.monotonicUs >= 10'000);
}

void tst_SerialReader::farEndGoneFailsOnceAfterItsBytes() {
    PtyPair pty;
    const std::unique_ptr<SerialReader> reader = readerOn(pty, 4096);
    QVERIFY(reader);
    QSignalSpy failed(reader.get(), &SerialReader::failed);
    pty.write("last words");
    QTRY_COMPARE_WITH_TIMEOUT(reader->waiting(), 10, ioTimeout);
    pty.closeMaster();
    QVERIFY(failed.wait(ioTimeout));
    QVERIFY(!failed.first().first().toString().isEmpty());
    QCOMPARE(reader->take(100).bytes, QByteArray("last words"));
    QTest::qWait(50);
    QCOMPARE(failed.size(), 1);
}

void tst_SerialReader::emptyReadOfARawLineIsNoHangUp() {
    const PtyPair pty;
    // As a serial port is set up: a read with nothing there returns at once with nothing.
    const int line = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    QVERIFY(line >= 0);
    termios raw{};
    QCOMPARE(::tcgetattr(line, &raw), 0);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    QCOMPARE(::tcsetattr(line, TCSANOW, &raw), 0);
    const std::unique_ptr<SerialReader> reader = readerOn(pty, 64);
    QVERIFY(reader);
    QSignalSpy failed(reader.get(), &SerialReader::failed);
    pty.write(QByteArray(40, 'a'));
    QTRY_COMPARE_WITH_TIMEOUT(reader->waiting(), 40, ioTimeout);
    // Taking below half the store wakes the thread while the line has nothing more.
    QCOMPARE(reader->take(10).bytes, QByteArray(10, 'a'));
    QTest::qWait(100);
    QVERIFY(failed.isEmpty());
    pty.write("b");
    QTRY_COMPARE_WITH_TIMEOUT(reader->waiting(), 31, ioTimeout);
    ::close(line);
}

void tst_SerialReader::stopsWhileWaitingOrFull() {
    const PtyPair pty;
    // Nothing arrives: the thread waits on the device.
    readerOn(pty, 16).reset();
    // The store is full and more waits in the device: the thread waits for room.
    std::unique_ptr<SerialReader> full = readerOn(pty, 16);
    QVERIFY(full);
    pty.write(QByteArray(200, 'x'));
    QTRY_COMPARE_WITH_TIMEOUT(full->waiting(), 16, ioTimeout);
    full.reset();
    // A ctest time-out would mark a stop that hangs; reaching here is the pass, and the next
    // reader still sees what the last one left unread.
    const std::unique_ptr<SerialReader> next = readerOn(pty, 4096);
    QVERIFY(next);
    QTRY_VERIFY_WITH_TIMEOUT(next->waiting() > 0, ioTimeout);
}

QTEST_GUILESS_MAIN(tst_SerialReader)
#include "tst_SerialReader.moc"

void tst_SerialReader::aTrickleIsAnnouncedOncePerInterval() {
    const PtyPair pty;
    const std::unique_ptr<SerialReader> reader = readerOn(pty, 4096);
    QVERIFY(reader);
    QByteArray received;
    int announcements = 0;
    connect(reader.get(), &SerialReader::readyRead, this, [&] {
        ++announcements;
        received += reader->take(4096).bytes;
    });
    // A byte every millisecond from the far end, for a tenth of a second.
    constexpr int writes = 100;
    std::thread farEnd([&] {
        for (int i = 0; i < writes; ++i) {
            pty.write(QByteArray(1, char('a' + i % 26)));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    QTRY_COMPARE(received.size(), writes);
    farEnd.join();
    // The first byte after the quiet at once, then one announcement per interval (and one more
    // for a slow machine), where each write used to be one.
    const auto lasted = std::chrono::milliseconds(writes);
    const int most = 2 + 2 * int(lasted / SerialReader::AnnounceInterval) + 5;
    QVERIFY2(announcements <= most, qPrintable(QString::number(announcements)));
}
