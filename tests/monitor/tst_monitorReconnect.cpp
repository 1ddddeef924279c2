#include "IoTimeout.h"
#include "MonitorFixture.h"
#include "links/DeviceReopen.h"
#include "links/SerialLink.h"
#include "links/TcpLink.h"
#include "links/TcpReconnect.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>

namespace {

// Monitor A on COM3, whose [Ports] entry is a link to a pseudo-terminal: the device goes away
// when the link and the terminal go, and comes back when a new terminal takes the same link. The
// link lies in the program folder or in a folder of its own, which goes with the last device as
// /dev/serial/by-id does.
struct LinkedPanel {
    std::unique_ptr<PtyPair> line = std::make_unique<PtyPair>();
    MonitorFixture fixture;
    QString ownFolder;
    QString device;

    explicit LinkedPanel(const QByteArray& section = {}, const QString& linkFolder = {}) {
        ownFolder = linkFolder.isEmpty() ? QString() : fixture.folder.filePath(linkFolder);
        device = fixture.folder.filePath(linkFolder.isEmpty() ? QStringLiteral("ttyKESTRUM")
                                                              : linkFolder + QStringLiteral("/ttyKESTRUM"));
        placeLink();
        fixture.writeIni("[comport0]\r\nPort num=3\r\n" + section +
                         "[Ports]\r\nCOM3=" + device.toLocal8Bit() + "\r\n");
        fixture.init();
    }
    [[nodiscard]] SerialLink* com() const { return fixture.panelA.serialPort(); }
    [[nodiscard]] DeviceReopen* reopen() { return fixture.panelA.findChild<DeviceReopen*>(); }

    [[nodiscard]] bool unplug() {
        QFile::remove(device);
        if (!ownFolder.isEmpty())
            QDir(ownFolder).removeRecursively();
        line->closeMaster();
        return QTest::qWaitFor([this] { return !com()->isOpen(); }, ioTimeout);
    }
    void plugIn() {
        line = std::make_unique<PtyPair>();
        placeLink();
    }
    void placeLink() const {
        if (!ownFolder.isEmpty())
            QDir().mkpath(ownFolder);
        QFile::link(line->slavePath(), device);
    }
};

// The next connection the panel made to the server, or nothing when none came.
std::unique_ptr<QTcpSocket> accepted(QTcpServer& server) {
    if (!server.hasPendingConnections())
        server.waitForNewConnection(ioTimeout);
    return std::unique_ptr<QTcpSocket>(server.nextPendingConnection());
}

} // namespace

class tst_monitorReconnect : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deviceThatComesBackIsOpenedAgain_data();
    void deviceThatComesBackIsOpenedAgain();
    void aPortLeftClosedStaysClosed_data();
    void aPortLeftClosedStaysClosed();
    void tcpClientConnectsAgainWhenAsked();
    void connectStopsTheWait();
    void tcpReconnectIsOffByDefault();
};

void tst_monitorReconnect::deviceThatComesBackIsOpenedAgain_data() {
    QTest::addColumn<QString>("linkFolder");
    QTest::newRow("link beside the INI file") << QString();
    QTest::newRow("link in a folder that goes with it") << QStringLiteral("serial/by-id");
}

void tst_monitorReconnect::deviceThatComesBackIsOpenedAgain() {
    QFETCH(QString, linkFolder);
    LinkedPanel panel({}, linkFolder);
    QVERIFY(panel.line->isValid());
    Ui::TfrmMonitor& ui = panel.fixture.a();
    QVERIFY(panel.com()->isOpen());
    QVERIFY(!panel.reopen()->isWaiting()); // nothing is polled while the port is open

    QCOMPARE(ui.labLinkState->toolTip(), QStringLiteral("COM3 열림: %1").arg(panel.device));
    QVERIFY(panel.unplug());
    QVERIFY(panel.reopen()->isWaiting());
    QVERIFY(!ui.btnOpen->isChecked());
    QCOMPARE(ui.labLinkState->toolTip(),
             QStringLiteral("COM3 장치 없어짐, 돌아오기를 기다림: %1").arg(panel.device));
    panel.plugIn();
    QTRY_VERIFY_WITH_TIMEOUT(panel.com()->isOpen(), ioTimeout);
    QCOMPARE(ui.labLinkState->toolTip(), QStringLiteral("COM3 다시 열림: %1").arg(panel.device));
    QVERIFY(!panel.reopen()->isWaiting());
    QCOMPARE(panel.com()->ComNumber(), 3);
    QCOMPARE(ui.labPortNumber->text(), QStringLiteral("3"));
    QVERIFY(ui.btnOpen->isChecked());
    QVERIFY(ui.btnModemCmd->isEnabled());

    panel.line->write("back");
    QTRY_COMPARE_WITH_TIMEOUT(ui.crtTR->CursorX(), 4, ioTimeout);
    const QByteArray log = panel.fixture.folder.read(QStringLiteral("Left.Log"));
    QVERIFY2(log.contains("reopened"), log.constData());
    QVERIFY(panel.fixture.errors.messages().isEmpty());
}

void tst_monitorReconnect::aPortLeftClosedStaysClosed_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Close Port chosen") << QStringLiteral("close");
    QTest::newRow("reopening switched off") << QStringLiteral("off");
    QTest::newRow("reopening off in the INI file") << QStringLiteral("ini");
}

void tst_monitorReconnect::aPortLeftClosedStaysClosed() {
    QFETCH(QString, how);
    LinkedPanel panel(how == QStringLiteral("ini") ? "Reopen device=0\r\n" : "");
    QVERIFY(panel.line->isValid());
    QVERIFY(panel.unplug());
    if (how == QStringLiteral("ini"))
        QCOMPARE(panel.fixture.a().labLinkState->toolTip(),
                 QStringLiteral("COM3 장치 없어짐: %1").arg(panel.device));
    if (how == QStringLiteral("close")) {
        panel.fixture.panelA.SetPortNumber(0);
    } else if (how == QStringLiteral("off")) {
        QAction* choice = panel.fixture.panelA.findChild<QAction*>(QStringLiteral("mnReopenDevice"));
        QVERIFY(choice->isChecked());
        QVERIFY(panel.reopen()->isWaiting());
        choice->trigger();
        QCOMPARE(panel.fixture.ini().readString("comport0", "Reopen device"), QByteArray("0"));
        QCOMPARE(panel.fixture.a().labLinkState->toolTip(),
                 QStringLiteral("COM3 장치 없어짐: %1").arg(panel.device));
    }
    panel.plugIn();
    // Long enough for every way the panel looks: the folder's change and the backstop.
    QTest::qWait(DeviceReopen::BackstopMs + 500);
    QVERIFY(!panel.com()->isOpen());
    QVERIFY(!panel.reopen()->isWaiting());
}

void tst_monitorReconnect::tcpClientConnectsAgainWhenAsked() {
    MonitorFixture fixture;
    fixture.init();
    Ui::TfrmMonitor& ui = fixture.a();
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QAction* choice = fixture.panelA.findChild<QAction*>(QStringLiteral("mnReconnectTcp"));
    choice->trigger();
    QCOMPARE(fixture.ini().readString("comport0", "TCP reconnect"), QByteArray("1"));

    ui.radWinSock->setChecked(true);
    fixture.panelA.setAddressPrompt([&server](QWidget*, const QString&, bool) {
        return std::optional(
            TfrmMonitor::AddressAnswer{QStringLiteral("127.0.0.1:%1").arg(server.serverPort())});
    });
    ui.btnConnectToServer->click();
    TcpLink* sock = fixture.panelA.socketPort();
    QTRY_VERIFY_WITH_TIMEOUT(sock->isConnected(), ioTimeout);
    const std::unique_ptr<QTcpSocket> first = accepted(server);
    QVERIFY(first);
    const QString message = ui.labSockMessage->text();

    first->disconnectFromHost();
    QTRY_VERIFY_WITH_TIMEOUT(!sock->isOpen(), ioTimeout);
    auto* reconnect = fixture.panelA.findChild<TcpReconnect*>();
    QVERIFY(reconnect->isWaiting());
    QCOMPARE(ui.labSockMessage->text(),
             QStringLiteral("127.0.0.1:%1\n1초 후 다시 접속").arg(server.serverPort()));
    QTRY_VERIFY_WITH_TIMEOUT(sock->isConnected(), TcpReconnect::FirstPauseMs + ioTimeout);
    const std::unique_ptr<QTcpSocket> second = accepted(server);
    QVERIFY(second);
    QCOMPARE(ui.labSockMessage->text(), message);

    // The server goes: the attempts go on with longer pauses.
    server.close();
    second->disconnectFromHost();
    QTRY_VERIFY_WITH_TIMEOUT(reconnect->pauseMs() > TcpReconnect::FirstPauseMs, 2 * ioTimeout);
    QVERIFY(reconnect->isWaiting());
    // The wait is counted down.
    const QString address = sock->wsAddress();
    QCOMPARE(ui.labSockMessage->text(), address + QStringLiteral("\n2초 후 다시 접속"));
    QTRY_COMPARE_WITH_TIMEOUT(ui.labSockMessage->text(), address + QStringLiteral("\n1초 후 다시 접속"),
                              1500);
    // Choosing the serial link ends the attempts.
    ui.radComPort->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(!reconnect->isWaiting(), 2 * ioTimeout);
    QVERIFY(!sock->isOpen());
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorReconnect::connectStopsTheWait() {
    MonitorFixture fixture;
    fixture.init();
    Ui::TfrmMonitor& ui = fixture.a();
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    fixture.panelA.findChild<QAction*>(QStringLiteral("mnReconnectTcp"))->trigger();
    ui.radWinSock->setChecked(true);
    int asked = 0;
    fixture.panelA.setAddressPrompt([&server, &asked](QWidget*, const QString&, bool) {
        ++asked;
        return std::optional(
            TfrmMonitor::AddressAnswer{QStringLiteral("127.0.0.1:%1").arg(server.serverPort())});
    });
    QTest::mouseClick(ui.btnConnectToServer, Qt::LeftButton);
    const std::unique_ptr<QTcpSocket> peer = accepted(server);
    QVERIFY(peer);
    TcpLink* sock = fixture.panelA.socketPort();
    QTRY_VERIFY_WITH_TIMEOUT(sock->isConnected(), ioTimeout);
    peer->disconnectFromHost();
    auto* reconnect = fixture.panelA.findChild<TcpReconnect*>();
    QTRY_VERIFY_WITH_TIMEOUT(reconnect->isWaiting(), ioTimeout);

    QTest::mouseClick(ui.btnConnectToServer, Qt::LeftButton);
    QVERIFY(!reconnect->isWaiting());
    QVERIFY(!sock->isOpen() && !sock->isConnecting());
    QCOMPARE(asked, 1); // the click stopped the wait; it asked for no address
    QCOMPARE(ui.labSockMessage->text(), QStringLiteral("Client mode"));
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorReconnect::tcpReconnectIsOffByDefault() {
    MonitorFixture fixture;
    fixture.init();
    Ui::TfrmMonitor& ui = fixture.a();
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QVERIFY(!fixture.panelA.findChild<QAction*>(QStringLiteral("mnReconnectTcp"))->isChecked());
    ui.radWinSock->setChecked(true);
    fixture.panelA.setAddressPrompt([&server](QWidget*, const QString&, bool) {
        return std::optional(
            TfrmMonitor::AddressAnswer{QStringLiteral("127.0.0.1:%1").arg(server.serverPort())});
    });
    ui.btnConnectToServer->click();
    const std::unique_ptr<QTcpSocket> peer = accepted(server);
    QVERIFY(peer);
    peer->disconnectFromHost();
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.panelA.socketPort()->isOpen(), ioTimeout);
    QVERIFY(!fixture.panelA.findChild<TcpReconnect*>()->isWaiting());
    QTest::qWait(TcpReconnect::FirstPauseMs + 500);
    QVERIFY(!server.hasPendingConnections());
}

QTEST_MAIN(tst_monitorReconnect)
#include "tst_monitorReconnect.moc"
