#include "CaptureLogReader.h"
#include "FarEnd.h"
#include "FifoWatch.h"
#include "FreeTcpPort.h"
#include "IoTimeout.h"
#include "MonitorFixture.h"
#include "addons/capture/CaptureSession.h"
#include "links/SerialLink.h"
#include "links/TcpLink.h"
#include "session/ResponseClock.h"

#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <atomic>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

// The length of a time-stamp mark without a response time: "[13:45:01.234] ".
constexpr int markSize = 15;

// Monitor A open at start on COM3, a pseudo-terminal, with extra lines for its INI section.
struct OpenPanel {
    PtyPair line;
    MonitorFixture fixture;

    explicit OpenPanel(const QByteArray& section = {}) {
        fixture.writeIni("[comport0]\r\nPort num=3\r\n" + section);
        fixture.mapPort(3, line);
        fixture.init();
        // Shown, so view A has its laid-out width.
        fixture.panelA.show();
    }
    [[nodiscard]] TfrmMonitor& panel() { return fixture.panelA; }
    [[nodiscard]] Ui::TfrmMonitor& ui() { return fixture.a(); }
    [[nodiscard]] QAction* action(const char* name) {
        return fixture.panelA.findChild<QAction*>(QLatin1String(name));
    }
    [[nodiscard]] QString file(const char* name) const {
        return fixture.folder.filePath(QLatin1String(name));
    }
    void startCapture(const QString& path) {
        panel().setCapturePrompt([path](QWidget*) { return std::optional(path); });
        action("mnCapture")->trigger();
    }
    // Waits until the panel has taken count bytes from the line.
    [[nodiscard]] bool receive(qint64 count, int timeoutMs = ioTimeout) {
        qint64 taken = 0;
        const QMetaObject::Connection tap =
            QObject::connect(panel().serialPort(), &Link::received,
                             [&](const RxBlock& block) { taken += block.bytes.size(); });
        const QDeadlineTimer deadline(timeoutMs);
        while (taken < count && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QObject::disconnect(tap);
        return taken >= count;
    }
};

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bytes of every value in a fixed, uneven order.
QByteArray floodBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 0x2545F491U;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// Writes bytes into the far end of a line from a thread of its own, as fast as the line takes them.
class FarEndWriter {
public:
    FarEndWriter(const PtyPair& line, const QByteArray& bytes)
        : m_thread([this, fd = line.masterFd(), &bytes] {
            qsizetype done = 0;
            while (done < bytes.size() && !m_stop) {
                const ssize_t n =
                    ::write(fd, bytes.constData() + done,
                            static_cast<size_t>(std::min<qsizetype>(65536, bytes.size() - done)));
                if (n > 0) {
                    done += n;
                } else {
                    pollfd wait{fd, POLLOUT, 0};
                    ::poll(&wait, 1, 50);
                }
            }
        }) {}
    ~FarEndWriter() {
        m_stop = true;
        m_thread.join();
    }
    FarEndWriter(const FarEndWriter&) = delete;
    FarEndWriter& operator=(const FarEndWriter&) = delete;

private:
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

} // namespace

class tst_monitorSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rawCaptureOfAFloodEqualsTheSentBytes();
    void textLogOfAnExchangeParsesBack();
    void theMenuShowsARunningCapture();
    void captureIsWrittenWithinASecond();
    void captureStopsWhenThePanelCloses();
    void aRemovedCaptureFileStopsTheCaptureWithAnError();
    void aFifoIsRefusedAsCaptureFileWithoutFreezing();
    void timeStampsAreOffByDefault();
    void timeStampStartsARowAfterSilence();
    void timeStampsMarkTheEchoAndTheAnswer();
    void timeStampsChoiceIsSaved();
    void responseTimeIsClearedWhenNoAnswerCame();
    void responseTimeBelongsToTheLinkThatSent();
};

void tst_monitorSession::rawCaptureOfAFloodEqualsTheSentBytes() {
    OpenPanel open;
    QVERIFY(open.line.isValid());
    open.ui().chkTrMonitor->setChecked(false);
    const QString path = open.file("flood.bin");
    open.startCapture(path);
    QVERIFY(open.panel().capture().isRunning());

    const QByteArray flood = floodBytes(64 * 1024 * 1024);
    {
        const FarEndWriter writer(open.line, flood);
        QVERIFY(open.receive(flood.size(), 60000));
    }
    open.action("mnCapture")->trigger();
    QVERIFY(!open.panel().capture().isRunning());
    const QByteArray captured = contents(path);
    QCOMPARE(captured.size(), flood.size());
    QVERIFY(captured == flood);
    QVERIFY(open.fixture.errors.messages().isEmpty());
}

void tst_monitorSession::textLogOfAnExchangeParsesBack() {
    OpenPanel open;
    QVERIFY(open.line.isValid());
    const QString path = open.file("session.log");
    open.startCapture(path);
    open.ui().memModify->setPlainText(QStringLiteral("ATZ"));
    open.panel().SendFrame();
    const QByteArray frame = receiveAtFarEnd(open.line, 3);
    QVERIFY(frame.startsWith("ATZ"));
    open.line.write(QByteArray("OK\r\n\0", 5));
    QVERIFY(open.receive(5));
    open.action("mnCapture")->trigger();

    const std::optional<QList<CaptureLogLine>> lines = readCaptureLog(contents(path));
    QVERIFY(lines);
    QVERIFY(lines->size() >= 2);
    QCOMPARE(lines->at(0).direction, QByteArray("TX"));
    QCOMPARE(lines->at(0).bytes, frame);
    QVERIFY(!lines->at(0).responseMs);
    QByteArray answer;
    for (qsizetype i = 1; i < lines->size(); ++i) {
        QCOMPARE(lines->at(i).direction, QByteArray("RX"));
        // Only the first block after the frame answers it.
        QCOMPARE(lines->at(i).responseMs.has_value(), i == 1);
        answer += lines->at(i).bytes;
    }
    QCOMPARE(answer, QByteArray("OK\r\n\0", 5));
    QVERIFY(*lines->at(1).responseMs >= 0);
    QVERIFY(open.ui().Label1->toolTip().contains(QStringLiteral(" ms")));
}

void tst_monitorSession::theMenuShowsARunningCapture() {
    OpenPanel open;
    QAction* capture = open.action("mnCapture");
    QVERIFY(open.panel().sessionMenu()->actions().contains(capture));
    QVERIFY(!capture->isChecked());
    // Cancelling the dialog starts nothing.
    open.panel().setCapturePrompt([](QWidget*) { return std::optional<QString>(); });
    capture->trigger();
    QVERIFY(!capture->isChecked());
    QVERIFY(!open.panel().capture().isRunning());

    const QString path = open.file("shown.log");
    open.startCapture(path);
    QVERIFY(capture->isChecked());
    QCOMPARE(capture->toolTip(), QDir::toNativeSeparators(path));
    capture->trigger();
    QVERIFY(!capture->isChecked());
    QVERIFY(!capture->toolTip().contains(QStringLiteral("shown.log")));
}

void tst_monitorSession::captureIsWrittenWithinASecond() {
    OpenPanel open;
    QVERIFY(open.line.isValid());
    const QString path = open.file("soon.bin");
    open.startCapture(path);
    open.line.write("12345");
    QVERIFY(open.receive(5));
    QTRY_COMPARE_WITH_TIMEOUT(contents(path), QByteArray("12345"), CaptureSession::FlushIntervalMs + 500);
    QVERIFY(open.panel().capture().isRunning());
}

void tst_monitorSession::captureStopsWhenThePanelCloses() {
    OpenPanel open;
    QVERIFY(open.line.isValid());
    const QString path = open.file("closing.bin");
    open.startCapture(path);
    open.line.write("last words");
    QVERIFY(open.receive(10));
    open.panel().SaveSettings();
    QVERIFY(!open.panel().capture().isRunning());
    QCOMPARE(contents(path), QByteArray("last words"));
}

void tst_monitorSession::aRemovedCaptureFileStopsTheCaptureWithAnError() {
    OpenPanel open;
    QVERIFY(open.line.isValid());
    const QString path = open.file("gone.log");
    open.startCapture(path);
    QVERIFY(QFile::remove(path));
    QTRY_VERIFY_WITH_TIMEOUT(!open.panel().capture().isRunning(), CaptureSession::FlushIntervalMs + 500);
    QVERIFY(!open.action("mnCapture")->isChecked());
    QCOMPARE(open.fixture.errors.messages().size(), 1);
    QVERIFY(open.fixture.errors.messages().constFirst().contains(QDir::toNativeSeparators(path)));
    // Data after the failure is shown as ever.
    open.line.write("ab");
    QVERIFY(open.receive(2));
    QCOMPARE(open.ui().crtTR->CursorX(), 2);
    QCOMPARE(open.fixture.errors.messages().size(), 1);
}

void tst_monitorSession::aFifoIsRefusedAsCaptureFileWithoutFreezing() {
    OpenPanel open;
    FifoWatch fifo;
    QVERIFY(fifo.isValid());
    QVERIFY2(fifo.returnsAtOnce([&] { open.startCapture(fifo.path()); }),
             "the window waited for a reader of the FIFO");
    QCOMPARE(
        open.fixture.errors.messages(),
        QStringList{
            QStringLiteral("Cannot create capture file \"%1\". it is a FIFO (named pipe), not a regular file")
                .arg(fifo.path())});
    QVERIFY(!open.panel().capture().isRunning());
}

void tst_monitorSession::timeStampsAreOffByDefault() {
    OpenPanel open;
    QVERIFY(open.line.isValid());
    QVERIFY(!open.action("mnTimeStamps")->isChecked());
    open.line.write("ab");
    QVERIFY(open.receive(2));
    QCOMPARE(open.ui().crtTR->CursorX(), 2);
}

void tst_monitorSession::timeStampStartsARowAfterSilence() {
    // A gap longer than the test lets only the first block be marked.
    OpenPanel open("Time stamps=1\r\nTime stamp gap=100000\r\n");
    QVERIFY(open.line.isValid());
    TksCrtPanel* view = open.ui().crtTR;
    QVERIFY(open.action("mnTimeStamps")->isChecked());
    open.line.write("ab");
    QVERIFY(open.receive(2));
    QCOMPARE(view->CursorY(), 0);
    QCOMPARE(view->CursorX(), markSize + 2);
    open.line.write("cd");
    QVERIFY(open.receive(2));
    QCOMPARE(view->CursorY(), 0);
    QCOMPARE(view->CursorX(), markSize + 4);
}

void tst_monitorSession::timeStampsMarkTheEchoAndTheAnswer() {
    OpenPanel open("Time stamps=1\r\nTime stamp gap=0\r\n");
    QVERIFY(open.line.isValid());
    TksCrtPanel* view = open.ui().crtTR;
    open.line.write("x");
    QVERIFY(open.receive(1));
    QCOMPARE(view->CursorX(), markSize + 1);

    open.ui().memModify->setPlainText(QStringLiteral("ping"));
    open.panel().SendFrame();
    const QByteArray frame = receiveAtFarEnd(open.line, 4);
    QCOMPARE(view->CursorY(), 1);
    QCOMPARE(view->CursorX(), markSize + frame.size());

    // The answer's mark carries the response time: "[13:45:01.234 +0.123 ms] ".
    open.line.write("y");
    QVERIFY(open.receive(1));
    QCOMPARE(view->CursorY(), 2);
    QVERIFY2(view->CursorX() >= markSize + QByteArray(" +0.000 ms").size() + 1,
             qPrintable(QString::number(view->CursorX())));
}

void tst_monitorSession::timeStampsChoiceIsSaved() {
    OpenPanel open;
    open.action("mnTimeStamps")->trigger();
    QCOMPARE(open.fixture.ini().readString("comport0", "Time stamps"), QByteArray("1"));
    open.action("mnTimeStamps")->trigger();
    QCOMPARE(open.fixture.ini().readString("comport0", "Time stamps"), QByteArray("0"));
}

void tst_monitorSession::responseTimeIsClearedWhenNoAnswerCame() {
    OpenPanel open;
    QVERIFY(open.line.isValid());
    auto* clock = open.panel().findChild<ResponseClock*>();
    QVERIFY(clock);
    clock->setLimitMs(100);
    open.ui().memModify->setPlainText(QStringLiteral("one"));
    open.panel().SendFrame();
    (void)receiveAtFarEnd(open.line, 3);
    open.line.write("1");
    QVERIFY(open.receive(1));
    QVERIFY(!open.ui().Label1->toolTip().isEmpty());

    open.panel().SendFrame();
    (void)receiveAtFarEnd(open.line, 3);
    QTRY_VERIFY_WITH_TIMEOUT(open.ui().Label1->toolTip().isEmpty(), ioTimeout);
    // A late block answers nothing.
    open.line.write("2");
    QVERIFY(open.receive(1));
    QVERIFY(open.ui().Label1->toolTip().isEmpty());
}

void tst_monitorSession::responseTimeBelongsToTheLinkThatSent() {
    OpenPanel open("TCP port=" + QByteArray::number(freeTcpPort()) + "\r\n");
    QVERIFY(open.line.isValid());
    Ui::TfrmMonitor& ui = open.ui();
    QLabel* shown = ui.Label1; // its tool tip shows the last response time
    ui.memModify->setPlainText(QStringLiteral("one"));
    open.panel().SendFrame();
    QCOMPARE(receiveAtFarEnd(open.line, 3), QByteArray("one"));

    // The serial port stays open behind a listening TCP link.
    ui.radWinSock->setChecked(true);
    ui.chkServerMode->setChecked(true);
    TcpLink* sock = open.panel().socketPort();
    const auto connectClient = [sock](QTcpSocket& client) {
        client.connectToHost(QHostAddress::LocalHost, sock->listeningPort());
        return client.waitForConnected(ioTimeout) &&
               QTest::qWaitFor([sock] { return sock->isConnected(); }, ioTimeout);
    };
    const auto tcpBlock = [sock](QTcpSocket& client, const QByteArray& bytes) {
        QSignalSpy arrived(sock, &Link::received);
        client.write(bytes);
        client.flush();
        return arrived.wait(ioTimeout);
    };
    auto first = std::make_unique<QTcpSocket>();
    QVERIFY(connectClient(*first));
    QVERIFY(tcpBlock(*first, "x"));
    QVERIFY2(shown->toolTip().isEmpty(), qPrintable(shown->toolTip()));
    // The serial answer still takes the time of the serial frame.
    open.line.write("1");
    QVERIFY(open.receive(1));
    QVERIFY(shown->toolTip().startsWith(QStringLiteral("응답 시간 ")));

    // A frame to the first client is answered by no later one.
    shown->setToolTip({});
    QVERIFY(open.panel().ActivePortReady());
    open.panel().SendFrame();
    first->disconnectFromHost();
    QVERIFY(QTest::qWaitFor([sock] { return !sock->isConnected(); }, ioTimeout));
    QTcpSocket second;
    QVERIFY(connectClient(second));
    QVERIFY(tcpBlock(second, "y"));
    QVERIFY2(shown->toolTip().isEmpty(), qPrintable(shown->toolTip()));
}

QTEST_MAIN(tst_monitorSession)
#include "tst_monitorSession.moc"
