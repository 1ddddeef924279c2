#include "IoTimeout.h"
#include "MonitorFixture.h"
#include "Ser2Net.h"
#include "links/SerialLink.h"
#include "monitor/MonitorComponents.h"
#include "platform/PlatformError.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

// termios2 (for a rate without a B constant) and glibc's termios cannot share a file.
#include <asm/termbits.h>
#include <sys/ioctl.h>

// A COM number mapped to a port that Debian's ser2net serves from a pseudo-terminal: the panel
// drives it as a local port. The settings are read back on the terminal's termios through the
// master. What a pseudo-terminal cannot show (DTR, RTS, break, modem state) is in
// tst_SerialLinkRemote against a server of the tests' own.
namespace {

constexpr int PortNo = 9;

QAction* entryCaptioned(const QMenu* menu, const QString& caption) {
    for (QAction* entry : menu->actions()) {
        if (entry->text() == caption)
            return entry;
    }
    return nullptr;
}

void choose(QMenu* menu, const QString& caption) {
    QTRY_VERIFY(menu->isVisible());
    QAction* entry = entryCaptioned(menu, caption);
    QVERIFY(entry);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
}

termios2 termiosOf(const PtyPair& pty) {
    termios2 settings{};
    if (::ioctl(pty.masterFd(), TCGETS2, &settings) != 0)
        qFatal("TCGETS2 on the pseudo-terminal's master failed");
    return settings;
}

QByteArray allBytesTwice() {
    QByteArray bytes;
    for (int round = 0; round < 2; ++round)
        for (int value = 0; value < 256; ++value)
            bytes += static_cast<char>(value);
    return bytes;
}

// What the far end reads, the event loop running meanwhile.
QByteArray farEndReads(const PtyPair& pty, qsizetype count) {
    QByteArray got;
    (void)QTest::qWaitFor(
        [&] {
            got += pty.read(1, count - got.size());
            return got.size() >= count;
        },
        ioTimeout);
    return got;
}

struct RemoteSetup {
    PtyPair pty;
    Ser2Net server{pty.slavePath()};
    MonitorFixture fixture;
    QByteArray received;

    // Monitor A on COM9, which names the server; false when ser2net cannot run here.
    bool start() {
        if (!server.isRunning())
            return false;
        fixture.writeIni("[comport0]\r\nPort num=9\r\n");
        fixture.ini().writeString("Ports", "COM" + QByteArray::number(PortNo),
                                  QByteArray("rfc2217://127.0.0.1:") + QByteArray::number(server.port()));
        fixture.init();
        QObject::connect(port(), &Link::received, port(),
                         [this](const RxBlock& block) { received += block.bytes; });
        return true;
    }
    [[nodiscard]] SerialLink* port() { return fixture.panelA.serialPort(); }
    [[nodiscard]] QString linkState() { return fixture.a().labLinkState->toolTip(); }
    bool opened() {
        return QTest::qWaitFor([this] { return port()->isOpen(); }, ioTimeout);
    }
};

} // namespace

class tst_monitorRemotePort : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settingsFromThePanelReachTheDevice();
    void bytesPassExactlyBothWays();
    void aServerThatRestartsIsOpenedAgain();
    void chosenInTheDeviceDialogOrOnTheCommandLine();
};

void tst_monitorRemotePort::settingsFromThePanelReachTheDevice() {
    RemoteSetup remote;
    if (!remote.start())
        QSKIP(qPrintable(remote.server.failure()));
    QVERIFY(remote.opened());
    QVERIFY2(remote.linkState().contains(QStringLiteral("127.0.0.1:%1").arg(remote.server.port())),
             qPrintable(remote.linkState()));

    TfrmMonitor& panel = remote.fixture.panelA;
    panel.findChild<QAction*>(QStringLiteral("mnAnyBaud"))->trigger();
    auto* dialog = panel.findChild<QInputDialog*>(QStringLiteral("dlgAnyBaud"));
    QVERIFY(dialog);
    dialog->setIntValue(250000);
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QAction* twoStopBits =
        entryCaptioned(panel.findChild<QMenu*>(QStringLiteral("popStopBits")), "2 Stop bit");
    QAction* rtsCts = entryCaptioned(panel.findChild<QMenu*>(QStringLiteral("popFlowCtrl")), "RTS/CTS");
    QVERIFY(twoStopBits && rtsCts);
    twoStopBits->trigger();
    rtsCts->trigger();

    QVERIFY(QTest::qWaitFor(
        [&] {
            const termios2 device = termiosOf(remote.pty);
            return device.c_ospeed == 250000 && (device.c_cflag & CSTOPB) && (device.c_cflag & CRTSCTS);
        },
        ioTimeout));
    // What the server confirmed is what the labels show.
    QCOMPARE(remote.fixture.a().labBaudRate->text(), QStringLiteral("250000"));
    QCOMPARE(remote.fixture.a().labStopBits->text(), QStringLiteral("2"));
    QCOMPARE(remote.fixture.a().labFlowCtrl->text(), QStringLiteral("RTS/CTS"));
    QCOMPARE(remote.port()->Baud(), 250000);
    QVERIFY2(remote.fixture.errors.messages().isEmpty(),
             qPrintable(remote.fixture.errors.messages().join('\n')));
}

void tst_monitorRemotePort::bytesPassExactlyBothWays() {
    RemoteSetup remote;
    if (!remote.start())
        QSKIP(qPrintable(remote.server.failure()));
    QVERIFY(remote.opened());
    const QByteArray bytes = allBytesTwice();
    remote.port()->write(bytes);
    QCOMPARE(farEndReads(remote.pty, bytes.size()), bytes);
    remote.pty.write(bytes);
    QVERIFY(QTest::qWaitFor([&] { return remote.received.size() >= bytes.size(); }, ioTimeout));
    QCOMPARE(remote.received, bytes);
}

void tst_monitorRemotePort::aServerThatRestartsIsOpenedAgain() {
    RemoteSetup remote;
    if (!remote.start())
        QSKIP(qPrintable(remote.server.failure()));
    QVERIFY(remote.opened());
    SerialLink* port = remote.port();
    port->setBaud(57600);
    QVERIFY(QTest::qWaitFor([&] { return termiosOf(remote.pty).c_ospeed == 57600; }, ioTimeout));

    QSignalSpy lost(port, &SerialLink::deviceLost);
    remote.server.stop();
    QVERIFY(QTest::qWaitFor([&] { return !lost.isEmpty(); }, ioTimeout));
    QVERIFY(!port->isOpen());
    QVERIFY2(remote.linkState().contains(QStringLiteral("기다림")), qPrintable(remote.linkState()));

    QVERIFY2(remote.server.start(), qPrintable(remote.server.failure()));
    QVERIFY(remote.opened());
    QVERIFY2(remote.linkState().contains(QStringLiteral("다시 열림")), qPrintable(remote.linkState()));
    // The settings it had, and the bytes through it.
    QVERIFY(QTest::qWaitFor([&] { return termiosOf(remote.pty).c_ospeed == 57600; }, ioTimeout));
    remote.pty.write("back");
    QVERIFY(QTest::qWaitFor([&] { return remote.received.endsWith("back"); }, ioTimeout));
    QVERIFY2(remote.fixture.errors.messages().isEmpty(),
             qPrintable(remote.fixture.errors.messages().join('\n')));
}

void tst_monitorRemotePort::chosenInTheDeviceDialogOrOnTheCommandLine() {
    PtyPair pty;
    Ser2Net server(pty.slavePath());
    if (!server.isRunning())
        QSKIP(qPrintable(server.failure()));
    MonitorFixture fixture;
    fixture.init();
    PanelWindow window(fixture);
    QVERIFY(window.isActive());
    Ui::TfrmMonitor& ui = fixture.a();
    QTest::mouseClick(ui.labPortNumber, Qt::LeftButton, {}, QPoint(3, 4));
    choose(fixture.panelA.components().popComNumber, QStringLiteral("장치 선택..."));
    QDialog* dialog = nullptr;
    QVERIFY(QTest::qWaitFor(
        [&] { return (dialog = fixture.panelA.findChild<QDialog*>("dlgDevice")) != nullptr; }, ioTimeout));
    QTRY_VERIFY(dialog->isVisible());
    QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    auto* remote = dialog->findChild<QLineEdit*>(QStringLiteral("edtRemotePort"));
    QVERIFY(remote);
    QTest::keyClicks(remote, QStringLiteral("127.0.0.1"));
    QVERIFY(!ok->isEnabled()); // no port yet
    QTest::keyClicks(remote, QStringLiteral(":%1").arg(server.port()));
    QVERIFY(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    const QString url = QStringLiteral("rfc2217://127.0.0.1:%1").arg(server.port());
    QCOMPARE(fixture.ini().readString("Ports", "COM5"), url.toLatin1());
    QVERIFY(QTest::qWaitFor([&] { return fixture.panelA.serialPort()->isOpen(); }, ioTimeout));
    QCOMPARE(ui.labPortNumber->text(), QStringLiteral("5"));

    // On the command line: a name that is no address is refused at once, a host that does not
    // resolve is told in the state line.
    QVERIFY_THROWS_EXCEPTION(PlatformError, fixture.panelB.OpenAtStart(QStringLiteral("rfc2217://lab-rack")));
    fixture.panelB.OpenAtStart(QStringLiteral("rfc2217://no-such-host.invalid:3001"));
    QVERIFY(QTest::qWaitFor([&] { return fixture.panelB.serialPort()->state() == Link::State::Failed; },
                            ioTimeout));
    const QString state = fixture.b().labLinkState->toolTip();
    QVERIFY2(state.contains(QLatin1String("no-such-host.invalid")) &&
                 state.contains(QLatin1String("not known")),
             qPrintable(state));
    QVERIFY(fixture.panelA.serialPort()->isOpen());
}

QTEST_MAIN(tst_monitorRemotePort)
#include "tst_monitorRemotePort.moc"
