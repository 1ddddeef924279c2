#include "ErrorRecorder.h"
#include "IoTimeout.h"
#include "links/Link.h"
#include "platform/PlatformError.h"
#include "session/PieceSource.h"
#include "session/Transmitter.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using Origin = Transmitter::Origin;

namespace {

// A link whose room the test gives and takes: every put fills it until the test says the line
// took the bytes.
class ScriptedLink : public Link {
public:
    explicit ScriptedLink(qint64 size)
        : m_size(size)
        , m_free(size) {}

    void open() override { m_open = true; }
    [[nodiscard]] bool isOpen() const override { return m_open; }
    void close() override {
        m_open = false;
        Q_EMIT openChanged(false);
    }
    [[nodiscard]] qint64 writeRoom() const override { return m_open ? m_free : 0; }
    [[nodiscard]] qint64 writeCapacity() const override { return m_size; }
    void write(const QByteArray& bytes) override {
        if (!m_open)
            throw PlatformError(QStringLiteral("closed"));
        if (bytes.size() > m_free)
            throw PlatformError(QStringLiteral("full"));
        m_free -= bytes.size();
        puts.append(bytes);
    }

    // The line took count bytes; count -1 empties the buffer.
    void drain(qint64 count = -1) {
        const qint64 taken = count < 0 ? m_size - m_free : count;
        m_free += taken;
        Q_EMIT bytesSent(taken);
    }
    // Room that comes without a report, as some links give it.
    void drainQuietly() { m_free = m_size; }
    [[nodiscard]] QByteArray all() const { return puts.join(); }

    QByteArrayList puts;

private:
    qint64 m_size;
    qint64 m_free;
    bool m_open = true;
};

// A file in pieces given as a list.
class ListSource : public PieceSource {
public:
    explicit ListSource(QByteArrayList pieces)
        : m_pieces(std::move(pieces)) {}

    QByteArray takePiece(qint64 room) override {
        if (m_pieces.isEmpty()) {
            transmitter->detachSource(this);
            ended = true;
            return {};
        }
        if (m_pieces.constFirst().size() > room)
            return {};
        return m_pieces.takeFirst();
    }
    void pieceWritten(const QByteArray& piece) override { written.append(piece); }
    void abandon(bool linkClosed) override { abandoned = linkClosed ? 1 : 2; }

    Transmitter* transmitter = nullptr;
    QByteArrayList written;
    bool ended = false;
    int abandoned = 0; // 1: the link closed, 2: a piece was refused

private:
    QByteArrayList m_pieces;
};

Origin originOf(char code) {
    switch (code) {
    case 'F':
        return Origin::Frame;
    case 'A':
        return Origin::Answer;
    case 'M':
        return Origin::ModemCommand;
    case 'B':
        return Origin::BreakText;
    default:
        return Origin::Key;
    }
}

// "F:text" is a frame of text; K, M, B and A are a key, a modem command, the break text, an answer.
void sendAll(Transmitter& transmitter, const QStringList& writes) {
    for (const QString& write : writes)
        transmitter.send(write.mid(2).toLatin1(), originOf(write.at(0).toLatin1()));
}

} // namespace

class tst_Transmitter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mixedWritesGoFirstInFirstOut_data();
    void mixedWritesGoFirstInFirstOut();
    void largeFrameGoesInPiecesWithNothingBetween_data();
    void largeFrameGoesInPiecesWithNothingBetween();
    void deadlineCountsFromTheLastPiece();
    void refusalSaysWhatWentOut_data();
    void refusalSaysWhatWentOut();
    void refusedHeadLetsTheNextWriteGo();
    void roomThatComesUnannouncedIsFound();
    void filePiecesLetOtherWritesInOnlyBetweenPieces_data();
    void filePiecesLetOtherWritesInOnlyBetweenPieces();
    void autoSendFileAndAnswerMeet();
    void answerGoesAtOnceOrIsRefused_data();
    void answerGoesAtOnceOrIsRefused();
    void writeToAClosedLinkIsRefused_data();
    void writeToAClosedLinkIsRefused();
    void closingLinkDropsWhatIsQueued();
    void tapSeesEveryPutAndDeliveryFollowsTheWholeWrite();
};

void tst_Transmitter::mixedWritesGoFirstInFirstOut_data() {
    QTest::addColumn<qint64>("room");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QByteArrayList>("atOnce");
    QTest::addColumn<QByteArrayList>("atLast");

    QTest::newRow("room for all") << qint64(1000) << QStringList{"F:frame", "K:k", "M:AT", "B:brk"}
                                  << QByteArrayList{"frame", "k", "AT", "brk"}
                                  << QByteArrayList{"frame", "k", "AT", "brk"};
    // A frame keeps its reserve free: the key behind it waits, though there is room for the key.
    QTest::newRow("key behind a waiting frame")
        << qint64(50) << QStringList{"F:frame", "K:k"} << QByteArrayList{} << QByteArrayList{"frame", "k"};
    QTest::newRow("break text before a modem command")
        << qint64(0) << QStringList{"B:brk", "M:ATZ"} << QByteArrayList{} << QByteArrayList{"brk", "ATZ"};
    QTest::newRow("keys before a frame")
        << qint64(2) << QStringList{"K:a", "K:b", "F:frame", "K:c"} << QByteArrayList{"a", "b"}
        << QByteArrayList{"a", "b", "frame", "c"};
}

void tst_Transmitter::mixedWritesGoFirstInFirstOut() {
    QFETCH(qint64, room);
    QFETCH(QStringList, writes);
    QFETCH(QByteArrayList, atOnce);
    QFETCH(QByteArrayList, atLast);
    ScriptedLink link(1000);
    Transmitter transmitter(&link);
    const ErrorRecorder errors;
    if (room < 1000)
        transmitter.send(QByteArray(1000 - room, '.'), Origin::Key); // the line has not taken it yet
    link.puts.clear();

    sendAll(transmitter, writes);
    QCOMPARE(link.puts, atOnce);
    link.drain();
    QTRY_COMPARE(link.puts, atLast);
    QVERIFY(errors.messages().isEmpty());
}

void tst_Transmitter::largeFrameGoesInPiecesWithNothingBetween_data() {
    QTest::addColumn<qint64>("bufferSize");
    QTest::addColumn<qsizetype>("frameSize");
    QTest::addColumn<QList<qsizetype>>("pieces");

    // Each piece leaves the frame's reserve free.
    QTest::newRow("two pieces") << qint64(300) << qsizetype(350) << QList<qsizetype>{200, 150};
    QTest::newRow("three pieces") << qint64(300) << qsizetype(500) << QList<qsizetype>{200, 200, 100};
    QTest::newRow("one byte short of whole") << qint64(300) << qsizetype(201) << QList<qsizetype>{200, 1};
}

void tst_Transmitter::largeFrameGoesInPiecesWithNothingBetween() {
    QFETCH(qint64, bufferSize);
    QFETCH(qsizetype, frameSize);
    QFETCH(QList<qsizetype>, pieces);
    ScriptedLink link(bufferSize);
    Transmitter transmitter(&link);
    ListSource file({"file"});
    file.transmitter = &transmitter;
    QByteArray frame(frameSize, 'F');
    for (qsizetype at = 0; at < frame.size(); ++at)
        frame[at] = static_cast<char>('a' + at % 26);

    transmitter.send(frame, Origin::Frame);
    transmitter.send("k", Origin::Key); // queued behind the frame
    transmitter.attachSource(&file);    // asked only once nothing else waits
    QVERIFY(!transmitter.roomNow(1));   // an answer would find the frame in the way
    QVERIFY(transmitter.frameInPieces());
    for (qsizetype piece = 1; piece < pieces.size(); ++piece) {
        link.drain();
        QTRY_VERIFY(link.puts.size() > piece);
    }
    QTRY_COMPARE(link.puts.size(), pieces.size() + 2);

    QList<qsizetype> sizes;
    for (qsizetype at = 0; at < pieces.size(); ++at)
        sizes.append(link.puts.at(at).size());
    QCOMPARE(sizes, pieces);
    QCOMPARE(link.puts.first(pieces.size()).join(), frame);
    QCOMPARE(link.puts.at(pieces.size()), QByteArray("k"));
    QCOMPARE(link.puts.at(pieces.size() + 1), QByteArray("file"));
    QVERIFY(!transmitter.holdsFrame());
}

// A frame that goes in pieces is refused only after the wait without a piece, not after the wait
// from its first piece.
void tst_Transmitter::deadlineCountsFromTheLastPiece() {
    constexpr int waitMs = 300;
    ScriptedLink link(300);
    Transmitter transmitter(&link);
    transmitter.setWaitMs(waitMs);
    const ErrorRecorder errors;
    QElapsedTimer clock;
    clock.start();
    transmitter.send(QByteArray(500, 'x'), Origin::Frame); // 200 go at once
    QTest::qWait(waitMs * 2 / 3);
    link.drain(); // 200 more
    QTRY_COMPARE(link.puts.size(), 2);
    const qint64 lastPiece = clock.elapsed();
    QTest::qWait(static_cast<int>(waitMs + 20 - lastPiece)); // past the wait from the first piece
    if (clock.elapsed() < lastPiece + waitMs)
        QVERIFY2(errors.messages().isEmpty(), qPrintable(errors.messages().join(u'\n')));
    QTRY_COMPARE_WITH_TIMEOUT(errors.messages().size(), 1, waitMs + ioTimeout);
    QVERIFY(clock.elapsed() >= lastPiece + waitMs);
    QCOMPARE(errors.messages().constFirst(),
             QStringLiteral("The port took 400 bytes of the frame of 500 bytes, then no more within 0.3 "
                            "seconds; the rest was not sent."));
}

void tst_Transmitter::refusalSaysWhatWentOut_data() {
    QTest::addColumn<qsizetype>("filler"); // of the 200-byte buffer, never taken
    QTest::addColumn<char>("origin");
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<qsizetype>("out");
    QTest::addColumn<QString>("message");

    QTest::newRow("frame, none out")
        << qsizetype(100) << 'F' << qsizetype(50) << qsizetype(0)
        << "The port did not take the frame of 50 bytes within 0.05 seconds; nothing was sent.";
    QTest::newRow("frame, partly out")
        << qsizetype(0) << 'F' << qsizetype(250) << qsizetype(100)
        << "The port took 100 bytes of the frame of 250 bytes, then no more within 0.05 seconds; the rest "
           "was not sent.";
    QTest::newRow("key, none out")
        << qsizetype(100) << 'K' << qsizetype(150) << qsizetype(0)
        << "The port did not take 150 bytes within 0.05 seconds; they were not sent.";
    QTest::newRow("pasted keys, partly out")
        << qsizetype(100) << 'K' << qsizetype(350) << qsizetype(100)
        << "The port took 100 of 350 bytes, then no more within 0.05 seconds; the rest was not sent.";
    QTest::newRow("modem command")
        << qsizetype(200) << 'M' << qsizetype(4) << qsizetype(0)
        << "The port did not take 4 bytes within 0.05 seconds; they were not sent.";
}

void tst_Transmitter::refusalSaysWhatWentOut() {
    QFETCH(qsizetype, filler);
    QFETCH(char, origin);
    QFETCH(qsizetype, size);
    QFETCH(qsizetype, out);
    QFETCH(QString, message);
    ScriptedLink link(200);
    Transmitter transmitter(&link);
    transmitter.setWaitMs(50);
    const ErrorRecorder errors;
    if (filler > 0)
        transmitter.send(QByteArray(filler, '.'), Origin::Key);
    QSignalSpy dropped(&transmitter, &Transmitter::dropped);

    const quint64 ticket = transmitter.send(QByteArray(size, 'x'), originOf(origin));
    QTRY_COMPARE_WITH_TIMEOUT(errors.messages(), QStringList{message}, ioTimeout);
    QCOMPARE(dropped.size(), 1);
    QCOMPARE(dropped.constFirst().constFirst().toULongLong(), ticket);
    QVERIFY(!transmitter.holdsFrame());
    link.drain();
    QTest::qWait(20); // a refused write stays refused once room comes
    QCOMPARE(link.all().count('x'), out);
}

void tst_Transmitter::refusedHeadLetsTheNextWriteGo() {
    ScriptedLink link(150);
    Transmitter transmitter(&link);
    transmitter.setWaitMs(50);
    const ErrorRecorder errors;
    transmitter.send(QByteArray(100, '.'), Origin::Key);
    link.puts.clear();
    transmitter.send("frame", Origin::Frame); // needs 105: refused after the wait
    transmitter.send("k", Origin::Key);
    QTRY_COMPARE_WITH_TIMEOUT(link.puts, QByteArrayList{"k"}, ioTimeout);
    QCOMPARE(errors.messages().size(), 1);
}

void tst_Transmitter::roomThatComesUnannouncedIsFound() {
    ScriptedLink link(10);
    Transmitter transmitter(&link);
    transmitter.send(QByteArray(10, '.'), Origin::Key);
    transmitter.send("k", Origin::Key);
    link.drainQuietly();
    QTRY_COMPARE_WITH_TIMEOUT(link.puts.size(), 2, ioTimeout);
}

void tst_Transmitter::filePiecesLetOtherWritesInOnlyBetweenPieces_data() {
    QTest::addColumn<int>("piecesBefore");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QByteArrayList>("expected");

    QTest::newRow("a key after the first piece")
        << 1 << QStringList{"K:k"} << QByteArrayList{"AAAA", "k", "BBBB", "CCCC"};
    QTest::newRow("a frame and a key after two pieces")
        << 2 << QStringList{"F:frame", "K:k"} << QByteArrayList{"AAAA", "BBBB", "frame", "k", "CCCC"};
    QTest::newRow("an answer after the first piece")
        << 1 << QStringList{"A:ans"} << QByteArrayList{"AAAA", "ans", "BBBB", "CCCC"};
}

void tst_Transmitter::filePiecesLetOtherWritesInOnlyBetweenPieces() {
    QFETCH(int, piecesBefore);
    QFETCH(QStringList, writes);
    QFETCH(QByteArrayList, expected);
    ScriptedLink link(200);
    Transmitter transmitter(&link);
    ListSource file({"AAAA", "BBBB", "CCCC"});
    file.transmitter = &transmitter;
    const ErrorRecorder errors;
    transmitter.send(QByteArray(196, '.'), Origin::Key); // a slow line: room for one piece at a time
    link.puts.clear();
    transmitter.attachSource(&file);
    QCOMPARE(link.puts.size(), 1);
    for (int piece = 1; piece < piecesBefore; ++piece) {
        link.drain(4);
        QTRY_COMPARE(link.puts.size(), piece + 1);
    }
    link.drain(4);
    sendAll(transmitter, writes); // before the link's report of room is handled
    link.drain();
    QTRY_VERIFY(file.ended);
    QCOMPARE(link.puts, expected);
    QCOMPARE(file.written, (QByteArrayList{"AAAA", "BBBB", "CCCC"}));
    QVERIFY(errors.messages().isEmpty());
}

// An auto-send tick's frame waits for room between two pieces of a file; an answer that falls due
// meanwhile finds the frame before it and is refused at once; the frame goes whole, then the file
// goes on.
void tst_Transmitter::autoSendFileAndAnswerMeet() {
    ScriptedLink link(200);
    Transmitter transmitter(&link);
    ListSource file({"AAAA", "BBBB"});
    file.transmitter = &transmitter;
    transmitter.send(QByteArray(196, '.'), Origin::Key);
    link.puts.clear();
    transmitter.attachSource(&file);
    link.drain(4);
    transmitter.send("frame", Origin::Frame); // needs its reserve: waits for the line
    QVERIFY(!transmitter.roomNow(3));
    QVERIFY_THROWS_EXCEPTION(PlatformError, transmitter.send("ans", Origin::Answer));
    link.drain();
    QTRY_VERIFY(file.ended);
    QCOMPARE(link.puts, (QByteArrayList{"AAAA", "frame", "BBBB"}));
}

void tst_Transmitter::answerGoesAtOnceOrIsRefused_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<bool>("goes");

    QTest::newRow("nothing queued") << QStringList{} << true;
    QTest::newRow("a frame waits") << QStringList{"F:" + QString(20, u'f')} << false;
    QTest::newRow("a key waits") << QStringList{"K:" + QString(120, u'k')} << false;
}

void tst_Transmitter::answerGoesAtOnceOrIsRefused() {
    QFETCH(QStringList, before);
    QFETCH(bool, goes);
    ScriptedLink link(200);
    Transmitter transmitter(&link);
    transmitter.send(QByteArray(100, '.'), Origin::Key);
    sendAll(transmitter, before);
    link.puts.clear();
    QCOMPARE(transmitter.roomNow(3), goes);
    try {
        transmitter.send("ans", Origin::Answer);
        QVERIFY(goes);
        QCOMPARE(link.puts, QByteArrayList{"ans"});
    } catch (const PlatformError& error) {
        QVERIFY(!goes);
        QCOMPARE(error.text(), QStringLiteral("The port has no room for 3 bytes now; they were not sent."));
        QVERIFY(link.puts.isEmpty());
    }
}

void tst_Transmitter::writeToAClosedLinkIsRefused_data() {
    QTest::addColumn<char>("origin");
    for (const char origin : {'F', 'A', 'K', 'M', 'B'})
        QTest::newRow(QByteArray(1, origin).constData()) << origin;
}

void tst_Transmitter::writeToAClosedLinkIsRefused() {
    QFETCH(char, origin);
    ScriptedLink link(100);
    Transmitter transmitter(&link);
    link.close();
    QSignalSpy written(&transmitter, &Transmitter::written);
    try {
        transmitter.send("abc", originOf(origin));
        QFAIL("a closed link took a write");
    } catch (const PlatformError& error) {
        QCOMPARE(error.text(), QStringLiteral("The link is not open; 3 bytes were not sent."));
    }
    QVERIFY(link.puts.isEmpty());
    QVERIFY(written.isEmpty());
    QVERIFY(!transmitter.holdsFrame());
}

void tst_Transmitter::closingLinkDropsWhatIsQueued() {
    ScriptedLink link(10);
    Transmitter transmitter(&link);
    transmitter.send(QByteArray(10, '.'), Origin::Key);
    const quint64 frame = transmitter.send("frame", Origin::Frame);
    const quint64 key = transmitter.send("k", Origin::Key);
    ListSource file({"AAAA"});
    file.transmitter = &transmitter;
    transmitter.attachSource(&file);
    QSignalSpy dropped(&transmitter, &Transmitter::dropped);
    link.puts.clear();

    link.close();
    QCOMPARE(dropped.size(), 2);
    QCOMPARE(dropped.at(0).constFirst().toULongLong(), frame);
    QCOMPARE(dropped.at(1).constFirst().toULongLong(), key);
    QCOMPARE(file.abandoned, 1);
    QVERIFY(!transmitter.holdsFrame());
    QTest::qWait(60); // a recheck would find nothing to put
    QVERIFY(link.puts.isEmpty());
    QVERIFY(file.written.isEmpty());
}

void tst_Transmitter::tapSeesEveryPutAndDeliveryFollowsTheWholeWrite() {
    ScriptedLink link(200);
    Transmitter transmitter(&link);
    QSignalSpy written(&transmitter, &Transmitter::written);
    QSignalSpy delivered(&transmitter, &Transmitter::delivered);
    const quint64 frame = transmitter.send(QByteArray(250, 'f'), Origin::Frame);
    transmitter.send("AT", Origin::ModemCommand);
    QCOMPARE(written.size(), 1);
    link.drain();
    QTRY_COMPARE(written.size(), 2);
    QVERIFY(delivered.isEmpty());
    link.drain();
    QTRY_COMPARE(written.size(), 4);
    QList<qsizetype> sizes;
    for (const QList<QVariant>& put : written)
        sizes.append(put.at(0).toByteArray().size());
    QCOMPARE(sizes, (QList<qsizetype>{100, 100, 50, 2}));
    QCOMPARE(written.at(0).at(1).value<Origin>(), Origin::Frame);
    QCOMPARE(written.at(3).at(1).value<Origin>(), Origin::ModemCommand);
    QCOMPARE(delivered.size(), 2);
    QCOMPARE(delivered.at(0).at(0).toULongLong(), frame);
    QCOMPARE(delivered.at(0).at(1).toByteArray(), QByteArray(250, 'f'));
    QCOMPARE(delivered.at(0).at(2).value<Origin>(), Origin::Frame);
}

QTEST_GUILESS_MAIN(tst_Transmitter)
#include "tst_Transmitter.moc"
