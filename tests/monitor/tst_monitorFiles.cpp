#include "BusyProbe.h"
#include "FarEnd.h"
#include "FifoWatch.h"
#include "IoTimeout.h"
#include "MonitorFixture.h"
#include "links/TcpLink.h"
#include "monitor/FileSendDialog.h"
#include "platform/PlatformError.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

QByteArray pseudoRandomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 16;
    for (char& byte : bytes) {
        state = state * 1103515245U + 12345U;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// Monitor A open on COM3, a pseudo-terminal whose far end the test reads.
struct OpenPanel {
    PtyPair line;
    MonitorFixture fixture;

    OpenPanel() {
        fixture.writeIni("[comport0]\r\nPort num=3\r\n");
        fixture.mapPort(3, line);
        fixture.init();
        fixture.panelA.show();
    }
    [[nodiscard]] QString writeFile(const QString& name, const QByteArray& content) const {
        fixture.folder.write(name, content);
        return fixture.folder.filePath(name);
    }
    // The dialog as the editor's menu entry opens it.
    [[nodiscard]] FileSendDialog* openDialog() {
        fixture.panelA.findChild<QAction*>(QStringLiteral("actSendFile"))->trigger();
        return fixture.panelA.findChild<FileSendDialog*>(QStringLiteral("dlgSendFile"));
    }
};

// A loopback listener whose one client is read as fast as the system hands bytes over, on a
// thread of its own, as a fast far end reads.
class FastReader {
public:
    FastReader() {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_listener, 1) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] {
            const int peer = ::accept(m_listener, nullptr, nullptr);
            std::vector<char> buffer(256 * 1024);
            for (ssize_t got = 1; peer >= 0 && got > 0;) {
                got = ::read(peer, buffer.data(), buffer.size());
                if (got > 0)
                    m_read += got;
            }
            if (peer >= 0)
                ::close(peer);
        });
    }
    ~FastReader() {
        ::shutdown(m_listener, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }
    FastReader(const FastReader&) = delete;
    FastReader& operator=(const FastReader&) = delete;

    [[nodiscard]] QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    [[nodiscard]] qint64 bytesRead() const { return m_read; }

private:
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<qint64> m_read = 0;
    std::thread m_thread;
};

} // namespace

class tst_monitorFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void editorMenuOffersFileSending();
    void wholeFileArrivesByteForByte();
    void linesWithPauseArriveWhole();
    void cancelStopsTheSend();
    void fileThatCannotBeReadIsAClearError_data();
    void fileThatCannotBeReadIsAClearError();
    void closedLinkIsAClearError();
    void aFifoIsRefusedWithoutFreezing();
    void fileThatShrinksIsReportedAsSuch();
    void deviceIsSentUntilStopped_data();
    void deviceIsSentUntilStopped();
    void windowAnswersWhileAFastReaderTakesAFile();
};

void tst_monitorFiles::editorMenuOffersFileSending() {
    OpenPanel panel;
    QPlainTextEdit* editor = panel.fixture.a().memModify;
    Q_EMIT editor->customContextMenuRequested(QPoint(5, 5));
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = editor->findChild<QMenu*>()) && menu->isVisible());
    QAction* sendFile = panel.fixture.panelA.findChild<QAction*>(QStringLiteral("actSendFile"));
    QVERIFY(menu->actions().contains(sendFile));
    // The editor's own entries stay.
    QVERIFY(menu->actions().size() > 2);
    menu->close();
}

void tst_monitorFiles::wholeFileArrivesByteForByte() {
    OpenPanel panel;
    QVERIFY(panel.line.isValid());
    const QByteArray content = pseudoRandomBytes(1024 * 1024);
    const QString path = panel.writeFile(QStringLiteral("big.bin"), content);

    FileSendDialog* dialog = panel.openDialog();
    QVERIFY(dialog);
    QSignalSpy finished(panel.fixture.panelA.fileSendTool().sender(), &FileSender::finished);
    dialog->pathEdit()->setText(path);
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    QVERIFY(dialog->cancelButton()->isEnabled());

    const QByteArray arrived = receiveAtFarEnd(panel.line, content.size(), ioTimeout);
    QCOMPARE(arrived.size(), content.size());
    QVERIFY(arrived == content);
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.constFirst().constFirst().toBool(), true);
    QCOMPARE(dialog->progressBar()->value(), dialog->progressBar()->maximum());
    QVERIFY(dialog->sendButton()->isEnabled());
    QVERIFY(panel.fixture.errors.messages().isEmpty());
}

void tst_monitorFiles::linesWithPauseArriveWhole() {
    OpenPanel panel;
    QVERIFY(panel.line.isValid());
    const QByteArray content("first\r\nsecond\nthird without end");
    const QString path = panel.writeFile(QStringLiteral("lines.txt"), content);
    QSignalSpy pieces(panel.fixture.panelA.fileSendTool().sender(), &FileSender::pieceSent);

    FileSendDialog* dialog = panel.openDialog();
    dialog->pathEdit()->setText(path);
    dialog->piecesBox()->setCurrentIndex(1);
    dialog->pauseBox()->setValue(30);
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);

    QCOMPARE(receiveAtFarEnd(panel.line, content.size(), ioTimeout), content);
    QCOMPARE(pieces.size(), 3);
    QCOMPARE(pieces.at(1).constFirst().toByteArray(), QByteArray("second\n"));
}

void tst_monitorFiles::cancelStopsTheSend() {
    OpenPanel panel;
    QVERIFY(panel.line.isValid());
    const QByteArray content = pseudoRandomBytes(4096);
    const QString path = panel.writeFile(QStringLiteral("slow.bin"), content);
    QSignalSpy finished(panel.fixture.panelA.fileSendTool().sender(), &FileSender::finished);

    FileSendDialog* dialog = panel.openDialog();
    dialog->pathEdit()->setText(path);
    dialog->piecesBox()->setCurrentIndex(2);
    dialog->pauseBox()->setValue(50);
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    QVERIFY(!receiveAtFarEnd(panel.line, 1, ioTimeout).isEmpty());
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);

    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.constFirst().constFirst().toBool(), false);
    QVERIFY(!panel.fixture.panelA.fileSendTool().sender()->isSending());
    const qint64 sent = panel.fixture.panelA.fileSendTool().sender()->sentBytes();
    QVERIFY(sent < content.size());
    QVERIFY(dialog->stateLabel()->text().contains(QString::number(sent)));
    // Nothing follows once the link has passed on what it had taken.
    receiveAtFarEnd(panel.line, content.size(), 300);
    QVERIFY(receiveAtFarEnd(panel.line, 1, 300).isEmpty());
    QVERIFY(panel.fixture.errors.messages().isEmpty());
}

void tst_monitorFiles::fileThatCannotBeReadIsAClearError_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << "no such file.bin";
    QTest::newRow("a folder") << ".";
}

void tst_monitorFiles::fileThatCannotBeReadIsAClearError() {
    QFETCH(QString, name);
    OpenPanel panel;
    QVERIFY(panel.line.isValid());
    const QString path = panel.fixture.folder.filePath(name);

    FileSendDialog* dialog = panel.openDialog();
    dialog->pathEdit()->setText(path);
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);

    QCOMPARE(panel.fixture.errors.messages().size(), 1);
    const QString message = panel.fixture.errors.messages().constFirst();
    QVERIFY2(message.startsWith(QStringLiteral("Cannot read the file")), qPrintable(message));
    QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
    QVERIFY(!panel.fixture.panelA.fileSendTool().sender()->isSending());
    QVERIFY(dialog->sendButton()->isEnabled());
    QVERIFY(receiveAtFarEnd(panel.line, 1, 200).isEmpty());
}

void tst_monitorFiles::closedLinkIsAClearError() {
    MonitorFixture fixture;
    fixture.init();
    fixture.folder.write(QStringLiteral("a.txt"), "A");
    QVERIFY_THROWS_EXCEPTION(
        PlatformError, fixture.panelA.fileSendTool().send(fixture.folder.filePath(QStringLiteral("a.txt"))));
    QVERIFY(!fixture.panelA.fileSendTool().sender()->isSending());
}

void tst_monitorFiles::aFifoIsRefusedWithoutFreezing() {
    OpenPanel panel;
    QVERIFY(panel.line.isValid());
    FifoWatch fifo;
    QVERIFY(fifo.isValid());
    FileSendDialog* dialog = panel.openDialog();
    dialog->pathEdit()->setText(fifo.path());
    QVERIFY2(fifo.returnsAtOnce([&] { QTest::mouseClick(dialog->sendButton(), Qt::LeftButton); }),
             "the window waited for a writer to the FIFO");
    QCOMPARE(
        panel.fixture.errors.messages(),
        QStringList{QStringLiteral("Cannot read the file %1: it is a FIFO (named pipe), not a regular file")
                        .arg(fifo.path())});
    QVERIFY(!panel.fixture.panelA.fileSendTool().sender()->isSending());
    QVERIFY(dialog->sendButton()->isEnabled());
}

// Cut short while it goes out: the send fails, says how far it came of how much, and never calls
// itself complete.
void tst_monitorFiles::fileThatShrinksIsReportedAsSuch() {
    OpenPanel panel;
    QVERIFY(panel.line.isValid());
    const QByteArray content = pseudoRandomBytes(64 * 1024);
    const QString path = panel.writeFile(QStringLiteral("shrinking.bin"), content);
    QSignalSpy finished(panel.fixture.panelA.fileSendTool().sender(), &FileSender::finished);

    FileSendDialog* dialog = panel.openDialog();
    dialog->pathEdit()->setText(path);
    dialog->piecesBox()->setCurrentIndex(2);
    dialog->pauseBox()->setValue(20);
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    QVERIFY(!receiveAtFarEnd(panel.line, 1, ioTimeout).isEmpty());
    QVERIFY(QFile::resize(path, 1000));

    QVERIFY(finished.wait(ioTimeout));
    QCOMPARE(finished.constFirst().constFirst().toBool(), false);
    const qint64 sent = panel.fixture.panelA.fileSendTool().sender()->sentBytes();
    QVERIFY(sent < content.size());
    QCOMPARE(panel.fixture.errors.messages().size(), 1);
    const QString message = panel.fixture.errors.messages().constFirst();
    QVERIFY2(message.contains(QStringLiteral("ended after %1 of its 65536 bytes").arg(sent)),
             qPrintable(message));
    QCOMPARE(dialog->stateLabel()->text(), QStringLiteral("중지: %1 / 65536 바이트를 보냈습니다.").arg(sent));
}

void tst_monitorFiles::deviceIsSentUntilStopped_data() {
    QTest::addColumn<QString>("device");
    QTest::newRow("zeros") << QStringLiteral("/dev/zero");
    QTest::newRow("random bytes") << QStringLiteral("/dev/urandom");
}

// A device has no length to reach: it goes out until the user stops it, far past one read's worth.
void tst_monitorFiles::deviceIsSentUntilStopped() {
    QFETCH(QString, device);
    OpenPanel panel;
    QVERIFY(panel.line.isValid());
    QSignalSpy finished(panel.fixture.panelA.fileSendTool().sender(), &FileSender::finished);

    FileSendDialog* dialog = panel.openDialog();
    dialog->pathEdit()->setText(device);
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    const qsizetype plenty = 512 * 1024;
    QCOMPARE(receiveAtFarEnd(panel.line, plenty, ioTimeout).size() >= plenty, true);
    QVERIFY(finished.isEmpty());
    QCOMPARE(panel.fixture.panelA.fileSendTool().sender()->totalBytes(), -1);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);

    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.constFirst().constFirst().toBool(), false);
    const qint64 sent = panel.fixture.panelA.fileSendTool().sender()->sentBytes();
    QVERIFY(sent >= plenty);
    QCOMPARE(dialog->stateLabel()->text(), QStringLiteral("중지: %1 바이트를 보냈습니다.").arg(sent));
    QVERIFY(panel.fixture.errors.messages().isEmpty());
}

// TCP to a reader that takes everything at once gives room back as fast as the file is read: the
// send still leaves the event loop a turn every few milliseconds.
void tst_monitorFiles::windowAnswersWhileAFastReaderTakesAFile() {
    FastReader reader;
    MonitorFixture fixture;
    fixture.init();
    fixture.panelA.show();
    fixture.a().radWinSock->setChecked(true);
    fixture.panelA.setAddressPrompt([&reader](QWidget*, const QString&, bool) {
        return std::optional(TfrmMonitor::AddressAnswer{reader.address()});
    });
    QTest::mouseClick(fixture.a().btnConnectToServer, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(fixture.panelA.socketPort()->isConnected(), ioTimeout);
    constexpr qint64 size = 32 * 1024 * 1024;
    const QString path = fixture.folder.filePath(QStringLiteral("large.bin"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(size)); // zeros: telnet leaves them be
    }
    QSignalSpy finished(fixture.panelA.fileSendTool().sender(), &FileSender::finished);

    const BusyProbe probe;
    fixture.panelA.fileSendTool().send(path);
    QVERIFY(finished.wait(ioTimeout));
    QTest::qWait(3 * BusyProbe::intervalMs);

    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.constFirst().constFirst().toBool(), true);
    QTRY_COMPARE_WITH_TIMEOUT(reader.bytesRead(), size, ioTimeout);
    qInfo("while %lld bytes went out, a 5 ms timer waited at most %.1f ms of work (%lld ms late)", size,
          probe.longestBusyMs(), probe.longestLateMs());
    QVERIFY2(probe.longestBusyMs() < 50, qPrintable(QStringLiteral("%1 ms").arg(probe.longestBusyMs())));
}

QTEST_MAIN(tst_monitorFiles)
#include "tst_monitorFiles.moc"
