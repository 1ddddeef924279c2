#include "CaptureLogReader.h"
#include "FakeToolContext.h"
#include "IoTimeout.h"
#include "TempProgramFolder.h"
#include "addons/capture/CaptureSession.h"
#include "addons/capture/CaptureTool.h"
#include "links/TcpLink.h"

#include <QTcpSocket>
#include <QTest>

class tst_CaptureTool : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordsBothWaysFromTheSession();
    void aCancelledPromptStartsNothing();
};

namespace {

// A session whose TCP link serves one raw client.
struct ServedSession {
    ServedSession()
        : session(LinkSetup{ComPortMap(folder.iniPath())})
        , context(session, folder.iniPath()) {
        TcpLink* tcp = session.link<TcpLink>();
        tcp->setTelnet(false);
        tcp->setWsMode(TcpLink::WsMode::wsServer);
        tcp->setWsPort(0);
        tcp->open();
        session.setActiveLink(tcp);
        peer.connectToHost(QHostAddress::LocalHost, tcp->listeningPort());
    }
    [[nodiscard]] bool attached() {
        return peer.waitForConnected(ioTimeout) &&
               QTest::qWaitFor([this] { return session.link<TcpLink>()->isConnected(); }, ioTimeout);
    }

    TempProgramFolder folder;
    PanelSession session;
    FakeToolContext context;
    QTcpSocket peer;
};

} // namespace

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

QTEST_MAIN(tst_CaptureTool)
#include "tst_CaptureTool.moc"
