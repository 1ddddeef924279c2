#include "ServedSession.h"
#include "addons/filesend/FileSendTool.h"
#include "links/UdpLink.h"
#include "platform/PlatformError.h"

#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

class tst_FileSendTool : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aFileGoesOverUdpInDatagramsThatFit();
    void theEditorEntryOpensThePrompt();
    void fileArrivesWithItsStartEchoed_data();
    void fileArrivesWithItsStartEchoed();
    void eachSendEchoesItsOwnStart();
    void refusesToStart_data();
    void refusesToStart();
};

namespace {

QByteArray countingBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

// The tool on a served session, with what it echoes.
struct Sending {
    Sending()
        : tool(served.context, [this] { ++prompted; }) {
        QObject::connect(&tool, &FileSendTool::echoed, [this](const QByteArray& bytes) { echo += bytes; });
    }
    [[nodiscard]] QString file(const QString& name, const QByteArray& content) const {
        served.folder.write(name, content);
        return served.folder.filePath(name);
    }
    // Reads at the client until size bytes came.
    [[nodiscard]] QByteArray arrived(qsizetype size) {
        QByteArray bytes;
        (void)QTest::qWaitFor(
            [&] {
                bytes += served.peer.readAll();
                return bytes.size() >= size;
            },
            ioTimeout);
        return bytes;
    }

    ServedSession served;
    FileSendTool tool;
    int prompted = 0;
    QByteArray echo;
};

enum class Refusal { NoClient, FileGoingOut, FrameGoingOut };

} // namespace

Q_DECLARE_METATYPE(FileSender::Pieces)
Q_DECLARE_METATYPE(Refusal)

void tst_FileSendTool::theEditorEntryOpensThePrompt() {
    Sending sending;
    QAction* entry = sending.served.context.entry(QStringLiteral("actSendFile"));
    QVERIFY(entry);
    QCOMPARE(sending.served.context.entries.constFirst().first, ToolMenu::Editor);
    entry->trigger();
    QCOMPARE(sending.prompted, 1);
}

void tst_FileSendTool::fileArrivesWithItsStartEchoed_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<FileSender::Pieces>("pieces");
    QTest::newRow("shorter than the cap") << 100 << FileSender::Pieces::AsTheLinkTakes;
    // 1000-byte blocks: the cap falls inside one.
    QTest::newRow("past the cap in blocks")
        << int(FileSendTool::echoCap + 3000) << FileSender::Pieces::Blocks;
    QTest::newRow("far past the cap") << 512 * 1024 << FileSender::Pieces::AsTheLinkTakes;
}

void tst_FileSendTool::fileArrivesWithItsStartEchoed() {
    QFETCH(int, size);
    QFETCH(FileSender::Pieces, pieces);
    Sending sending;
    QVERIFY(sending.served.attached());
    const QByteArray content = countingBytes(size);
    QSignalSpy finished(sending.tool.sender(), &FileSender::finished);

    sending.tool.send(sending.file(QStringLiteral("sent.bin"), content), {pieces, 1000, 0});
    QVERIFY(sending.arrived(size) == content);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, ioTimeout);
    QCOMPARE(finished.constFirst().constFirst().toBool(), true);
    QVERIFY(sending.echo == content.first(std::min<qsizetype>(size, FileSendTool::echoCap)));
}

void tst_FileSendTool::eachSendEchoesItsOwnStart() {
    Sending sending;
    QVERIFY(sending.served.attached());
    QSignalSpy finished(sending.tool.sender(), &FileSender::finished);
    const QByteArray first = countingBytes(FileSendTool::echoCap + 10);
    sending.tool.send(sending.file(QStringLiteral("first.bin"), first));
    QCOMPARE(sending.arrived(first.size()).size(), first.size());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, ioTimeout);
    sending.echo.clear();

    sending.tool.send(sending.file(QStringLiteral("second.txt"), "again"));
    QCOMPARE(sending.arrived(5), QByteArray("again"));
    QCOMPARE(sending.echo, QByteArray("again"));
}

void tst_FileSendTool::refusesToStart_data() {
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QString>("message");
    QTest::newRow("a server without a client")
        << Refusal::NoClient << QStringLiteral("The link is not open: the file cannot be sent.");
    QTest::newRow("a file going out")
        << Refusal::FileGoingOut << QStringLiteral("A file is being sent already.");
    QTest::newRow("a frame going out")
        << Refusal::FrameGoingOut
        << QStringLiteral("A frame is still going out: the file can be sent once it is out.");
}

void tst_FileSendTool::refusesToStart() {
    QFETCH(Refusal, refusal);
    QFETCH(QString, message);
    Sending sending;
    const QByteArray slow("0123456789");
    if (refusal != Refusal::NoClient)
        QVERIFY(sending.served.attached());
    if (refusal == Refusal::FileGoingOut) // a byte a second
        sending.tool.send(sending.file(QStringLiteral("slow.bin"), slow),
                          {FileSender::Pieces::Blocks, 1, 1000});
    // More than the link's buffer: it goes in pieces as the link has room again.
    if (refusal == Refusal::FrameGoingOut)
        sending.served.session.activeTransmitter()->send(QByteArray(1024 * 1024, 'f'),
                                                         Transmitter::Origin::Frame);

    const QString path = sending.file(QStringLiteral("refused.txt"), "refused");
    try {
        sending.tool.send(path);
        QFAIL("the send started");
    } catch (const PlatformError& error) {
        QCOMPARE(error.text(), message);
    }
    FileSender* sender = sending.tool.sender();
    QCOMPARE(sender->isSending(), refusal == Refusal::FileGoingOut);
    if (sender->isSending())
        QCOMPARE(sender->totalBytes(), slow.size()); // the first send goes on
    QVERIFY(!sending.echo.contains("refused"));
}

// A file sent as the link takes it goes over UDP in datagrams no larger than one may be.
void tst_FileSendTool::aFileGoesOverUdpInDatagramsThatFit() {
    Sending sending;
    UdpLink* udp = sending.served.session.link<UdpLink>();
    QUdpSocket peer;
    QVERIFY(peer.bind(QHostAddress::LocalHost, 0));
    // A few 64 KiB datagrams at once outrun the system's default room for a socket.
    peer.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4 * 1024 * 1024);
    udp->setLocalAddress(QHostAddress::LocalHost);
    udp->setLocalPort(0);
    udp->setRemote(QStringLiteral("127.0.0.1:%1").arg(peer.localPort()));
    udp->open();
    QTRY_VERIFY_WITH_TIMEOUT(udp->isOpen(), ioTimeout);
    sending.served.session.setActiveLink(udp);
    const QByteArray content = countingBytes(200 * 1024);
    sending.tool.send(sending.file(QStringLiteral("big.bin"), content));
    QByteArray arrived;
    qint64 largest = 0;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            while (peer.hasPendingDatagrams()) {
                QByteArray datagram(peer.pendingDatagramSize(), Qt::Uninitialized);
                datagram.resize(peer.readDatagram(datagram.data(), datagram.size()));
                largest = std::max<qint64>(largest, datagram.size());
                arrived += datagram;
            }
            return arrived.size() >= content.size() || !sending.tool.sender()->isSending();
        }(),
        ioTimeout);
    QCOMPARE(arrived.size(), content.size());
    QCOMPARE(arrived, content);
    QVERIFY(largest <= UdpLink::maxDatagramSize);
}

QTEST_MAIN(tst_FileSendTool)
#include "tst_FileSendTool.moc"
