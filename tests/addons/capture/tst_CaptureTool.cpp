#include "CaptureLogReader.h"
#include "ServedSession.h"
#include "addons/capture/CaptureSession.h"
#include "addons/capture/CaptureTool.h"
#include "links/UdpLink.h"

#include <QFile>
#include <QTest>
#include <QUdpSocket>

class tst_CaptureTool : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordsBothWaysFromTheSession();
    void aCancelledPromptStartsNothing();
    void aDatagramIsLoggedWithItsSender();
    void framesAreRowsOfTheirOwn();
};

void tst_CaptureTool::recordsBothWaysFromTheSession() {
    ServedSession served;
    QVERIFY(served.attached());
    const QString path = served.folder.filePath(QStringLiteral("both.log"));
    CaptureTool tool(served.context, [&] { return std::optional(path); });
    QAction* capture = served.context.entry(QStringLiteral("mnCapture"));
    QVERIFY(capture);
    QCOMPARE(served.context.entries.constFirst().first, ToolMenu::Caption);

    capture->trigger();
    QVERIFY(tool.capture().isRunning());
    QVERIFY(capture->isChecked());
    served.session.activeTransmitter()->send("ask", Transmitter::Origin::Frame);
    QVERIFY(served.peer.waitForReadyRead(ioTimeout));
    served.peer.readAll();
    QByteArray seen;
    served.session.bus().add(RxStage::Views, [&seen](const RxBlock& block) { seen += block.bytes; });
    served.peer.write("reply");
    QTRY_COMPARE_WITH_TIMEOUT(seen, QByteArray("reply"), ioTimeout);
    capture->trigger();
    QVERIFY(!tool.capture().isRunning());
    QVERIFY(!capture->isChecked());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::optional<QList<CaptureLogLine>> lines = readCaptureLog(file.readAll());
    QVERIFY(lines);
    QCOMPARE(lines->size(), 2);
    QCOMPARE(lines->at(0).direction, QByteArray("TX"));
    QCOMPARE(lines->at(0).bytes, QByteArray("ask"));
    QCOMPARE(lines->at(1).direction, QByteArray("RX"));
    QCOMPARE(lines->at(1).bytes, QByteArray("reply"));
    QVERIFY(lines->at(1).responseMs); // it answers the send
}

void tst_CaptureTool::aCancelledPromptStartsNothing() {
    ServedSession served;
    CaptureTool tool(served.context, [] { return std::optional<QString>(); });
    QAction* capture = served.context.entry(QStringLiteral("mnCapture"));
    capture->trigger();
    QVERIFY(!tool.capture().isRunning());
    QVERIFY(!capture->isChecked());
}

// On UDP each block has a sender of its own: the log line says which.
void tst_CaptureTool::aDatagramIsLoggedWithItsSender() {
    ServedSession served;
    UdpLink* udp = served.session.link<UdpLink>();
    udp->setLocalAddress(QHostAddress::LocalHost);
    udp->setLocalPort(0);
    udp->open();
    served.session.setActiveLink(udp);
    const QString path = served.folder.filePath(QStringLiteral("udp.log"));
    CaptureTool tool(served.context, [&] { return std::optional(path); });
    served.context.entry(QStringLiteral("mnCapture"))->trigger();
    QUdpSocket peer;
    QVERIFY(peer.bind(QHostAddress::LocalHost, 0));
    QByteArray seen;
    served.session.bus().add(RxStage::Views, [&seen](const RxBlock& block) { seen += block.bytes; });
    peer.writeDatagram("ping", QHostAddress::LocalHost, udp->boundPort());
    QTRY_COMPARE_WITH_TIMEOUT(seen, QByteArray("ping"), ioTimeout);
    tool.stop();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();
    QVERIFY2(log.endsWith(" RX 4 ping from 127.0.0.1:" + QByteArray::number(peer.localPort()) + "\r\n"),
             log.constData());
}

// With the panel's framing on, each frame is a row after the blocks, with its check and decoding.
void tst_CaptureTool::framesAreRowsOfTheirOwn() {
    ServedSession served;
    const QString path = served.folder.filePath(QStringLiteral("frames.log"));
    CaptureTool tool(served.context, [&] { return std::optional(path); });
    served.context.entry(QStringLiteral("mnCapture"))->trigger();
    Frame good;
    good.bytes = QByteArray::fromHex("1103006B00037687");
    good.wallUs = QDateTime(QDate(2026, 12, 15), QTime(13, 45, 1, 236)).toMSecsSinceEpoch() * 1000;
    good.check.verdict = FrameCheck::Verdict::Good;
    Frame bad = good;
    bad.direction = Direction::Tx;
    bad.bytes = QByteArray::fromHex("1103006B00030000");
    bad.check = {FrameCheck::Verdict::Bad, QByteArray::fromHex("7687")};
    tool.addFrame(good, QStringLiteral("Read Holding Registers"));
    tool.addFrame(bad, {});
    tool.stop();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
             QByteArray("2026-12-15 13:45:01.236 RX frame 8 <11><03><00>k<00><03>v<87> ok | "
                        "Read Holding Registers\r\n"
                        "2026-12-15 13:45:01.236 TX frame 8 <11><03><00>k<00><03><00><00> bad, "
                        "expected 76 87\r\n"));
}

QTEST_MAIN(tst_CaptureTool)
#include "tst_CaptureTool.moc"
