#include "FormAccess.h"
#include "IoTimeout.h"
#include "MonitorFixture.h"
#include "PoppedMenu.h"
#include "links/TcpLink.h"
#include "links/UdpLink.h"
#include "platform/PlatformError.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QUdpSocket>

namespace {

// Runs the event loop until the condition holds, going idle between looks as between two user
// commands, so the actions' enabled states follow.
template <typename Condition> [[nodiscard]] bool loopUntil(Condition condition) {
    const QDeadlineTimer deadline(ioTimeout);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        idle();
    }
    return true;
}

// Right-clicks the TCP message and chooses the UDP entry, as the user does; the dialog it opens.
QDialog* openUdpDialog(TfrmMonitor& panel, QWidget* place) {
    QMenu* menu = openContextMenu(place);
    if (!menu)
        return nullptr;
    QAction* entry = menuEntry(menu, QStringLiteral("mnUdp"));
    if (!entry || !entry->isEnabled())
        return nullptr;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    QDialog* dialog = nullptr;
    (void)loopUntil(
        [&] { return (dialog = panel.findChild<QDialog*>(QStringLiteral("dlgUdp"))) != nullptr; });
    return dialog;
}

void typeInto(QWidget* field, const QString& text) {
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

void clickOk(QDialog* dialog) {
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

QStringList receivedCells(const Ui::TfrmMonitor& ui, qsizetype count) {
    QStringList cells;
    for (int column = 1; column <= count; ++column)
        cells << ui.grdSnap->Cells(column, 2);
    return cells;
}

} // namespace

class tst_monitorUdp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chosenFromTheMenuSendsAndReceives();
    void answersTheLastSenderAndLeaves();
    void badAddressIsToldAndChangesNothing();
    void startDevice_data();
    void startDevice();
};

void tst_monitorUdp::chosenFromTheMenuSendsAndReceives() {
    QUdpSocket peer;
    QVERIFY(peer.bind(QHostAddress::LocalHost, 0));
    MonitorFixture fixture;
    fixture.init();
    PanelWindow window(fixture);
    Ui::TfrmMonitor& ui = fixture.a();
    ui.chkGridMonitor->setChecked(true);
    QVERIFY(ui.radComPort->isChecked());

    QDialog* dialog = openUdpDialog(fixture.panelA, ui.radWinSock);
    QVERIFY(dialog);
    auto* answerSender = dialog->findChild<QCheckBox*>(QStringLiteral("chkUdpAnswerSender"));
    auto* remote = dialog->findChild<QLineEdit*>(QStringLiteral("edtUdpRemote"));
    QVERIFY(answerSender->isChecked());
    QVERIFY(!remote->isEnabled());
    typeInto(dialog->findChild<QLineEdit*>(QStringLiteral("edtUdpLocal")), QStringLiteral("127.0.0.1"));
    QTest::mouseClick(answerSender, Qt::LeftButton, {}, QPoint(6, answerSender->height() / 2));
    QVERIFY(remote->isEnabled());
    const QString peerAddress = QStringLiteral("127.0.0.1:%1").arg(peer.localPort());
    typeInto(remote, peerAddress);
    clickOk(dialog);

    UdpLink* udp = fixture.panelA.udpPort();
    QVERIFY(udp->isOpen());
    QVERIFY(ui.radWinSock->isChecked());
    QCOMPARE(fixture.panelA.ActivePort(), udp);
    const QString bound = QStringLiteral("127.0.0.1:%1").arg(udp->boundPort());
    QCOMPARE(ui.labSockMessage->text(), QStringLiteral("%1\n→ %2").arg(bound, peerAddress));
    QCOMPARE(ui.labSockMessage->toolTip(),
             QStringLiteral("UDP %1에서 받음, %2에게 보냄").arg(bound, peerAddress));
    QCOMPARE(fixture.ini().readString("comport0", "UDP remote"), peerAddress.toLatin1());
    QCOMPARE(fixture.ini().readString("comport0", "UDP port"), QByteArray("0"));

    peer.writeDatagram(QByteArray("\x00\xff", 2), QHostAddress::LocalHost, udp->boundPort());
    QVERIFY(loopUntil([&] { return receivedCells(ui, 2) == QStringList({"(00)", "(ff)"}); }));

    ui.memModify->setPlainText(QStringLiteral("to peer"));
    QVERIFY(loopUntil([&] { return ui.actSendData->isEnabled(); }));
    ui.actSendData->trigger();
    QVERIFY(peer.waitForReadyRead(ioTimeout));
    QCOMPARE(peer.receiveDatagram().data(), QByteArray("to peer"));
    QVERIFY(fixture.errors.messages().isEmpty());

    // Too large for one datagram: refused as it is sent, not cut into two.
    ui.memModify->setPlainText(QString(UdpLink::maxDatagramSize + 1, QLatin1Char('x')));
    QVERIFY(loopUntil([&] { return ui.actSendData->isEnabled(); }));
    ui.actSendData->trigger();
    QCOMPARE(fixture.errors.messages().size(), 1);
    QVERIFY2(fixture.errors.messages().constFirst().contains(QStringLiteral("65507")),
             qPrintable(fixture.errors.messages().constFirst()));
    QVERIFY(!peer.waitForReadyRead(200));
}

void tst_monitorUdp::answersTheLastSenderAndLeaves() {
    MonitorFixture fixture;
    fixture.writeIni("[comport0]\r\nUDP address=127.0.0.1\r\nUDP remote=\r\n");
    fixture.init();
    PanelWindow window(fixture);
    Ui::TfrmMonitor& ui = fixture.a();
    QDialog* dialog = openUdpDialog(fixture.panelA, ui.radWinSock);
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("edtUdpLocal"))->text(),
             QStringLiteral("127.0.0.1"));
    clickOk(dialog);
    UdpLink* udp = fixture.panelA.udpPort();
    QVERIFY(udp->isOpen());
    QVERIFY(ui.labSockMessage->text().endsWith(QStringLiteral("→ 마지막 송신자")));

    QUdpSocket sender;
    QVERIFY(sender.bind(QHostAddress::LocalHost, 0));
    sender.writeDatagram("hello", QHostAddress::LocalHost, udp->boundPort());
    QVERIFY(loopUntil([&] { return udp->lastSender().has_value(); }));
    ui.memModify->setPlainText(QStringLiteral("back"));
    QVERIFY(loopUntil([&] { return ui.actSendData->isEnabled(); }));
    ui.actSendData->trigger();
    QVERIFY(sender.waitForReadyRead(ioTimeout));
    QCOMPARE(sender.receiveDatagram().data(), QByteArray("back"));

    QMenu* menu = openContextMenu(ui.radWinSock);
    QVERIFY(menu);
    QAction* leave = menuEntry(menu, QStringLiteral("mnUdpLeave"));
    QVERIFY(leave && leave->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(leave).center());
    QVERIFY(loopUntil([&] { return !udp->isOpen(); }));
    QCOMPARE(fixture.panelA.ActivePort(), fixture.panelA.socketPort());
    QCOMPARE(ui.labSockMessage->text(), QStringLiteral("Client mode"));
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorUdp::badAddressIsToldAndChangesNothing() {
    MonitorFixture fixture;
    fixture.init();
    PanelWindow window(fixture);
    Ui::TfrmMonitor& ui = fixture.a();
    QDialog* dialog = openUdpDialog(fixture.panelA, ui.radWinSock);
    QVERIFY(dialog);
    typeInto(dialog->findChild<QLineEdit*>(QStringLiteral("edtUdpMulticast")),
             QStringLiteral("group-of-labs"));
    clickOk(dialog);
    QVERIFY(loopUntil([&] { return !fixture.errors.messages().isEmpty(); }));
    QVERIFY2(fixture.errors.messages().constFirst().contains(QStringLiteral("group-of-labs")),
             qPrintable(fixture.errors.messages().constFirst()));
    QVERIFY(!fixture.panelA.udpPort()->isOpen());
    QVERIFY(ui.radComPort->isChecked());
    QCOMPARE(fixture.ini().readString("comport0", "UDP multicast"), QByteArray());
}

void tst_monitorUdp::startDevice_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("toPeer"); // sends to the peer named, or answers the last sender
    QTest::newRow("answering") << QStringLiteral("udp://0") << false;
    QTest::newRow("to a remote") << QStringLiteral("UDP://0/127.0.0.1:%1") << true;
}

void tst_monitorUdp::startDevice() {
    QFETCH(QString, device);
    QFETCH(bool, toPeer);
    QUdpSocket peer;
    QVERIFY(peer.bind(QHostAddress::LocalHost, 0));
    if (toPeer)
        device = device.arg(peer.localPort());
    MonitorFixture fixture;
    fixture.writeIni("[comport0]\r\nUDP address=127.0.0.1\r\n");
    fixture.init();
    fixture.panelA.OpenAtStart(device);
    UdpLink* udp = fixture.panelA.udpPort();
    QVERIFY(udp->isOpen());
    QCOMPARE(fixture.panelA.ActivePort(), udp);
    QCOMPARE(udp->canWrite(), toPeer);
    QCOMPARE(udp->answersLastSender(), !toPeer);
    if (toPeer) {
        udp->write("hi");
        QVERIFY(peer.waitForReadyRead(ioTimeout));
        QCOMPARE(peer.receiveDatagram().data(), QByteArray("hi"));
    }
    for (const QString bad : {"udp://", "udp://port", "udp://70000", "udp://0/"})
        QVERIFY_THROWS_EXCEPTION(PlatformError, fixture.panelA.OpenAtStart(bad));
    QVERIFY(udp->isOpen()); // a refused device changes nothing
}

QTEST_MAIN(tst_monitorUdp)
#include "tst_monitorUdp.moc"
