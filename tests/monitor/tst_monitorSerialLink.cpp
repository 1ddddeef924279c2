#include "../links/ScriptedLineControl.h"
#include "FarEnd.h"
#include "IdleTurn.h"
#include "IoTimeout.h"
#include "MonitorFixture.h"
#include "controls/StatusLight.h"
#include "links/SerialLink.h"
#include "links/TcpLink.h"

#include <QEventLoop>
#include <QMenu>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

namespace {

QList<StatusLight*> lights(const Ui::TfrmMonitor& ui) {
    return {ui.litCTS, ui.litDSR, ui.litDCD, ui.litRing, ui.litTxD, ui.litRxD, ui.litError, ui.litBreak};
}

// Monitor A opened at start on COM3, a pseudo-terminal.
struct OpenPanel {
    PtyPair line;
    MonitorFixture fixture;
    std::shared_ptr<ScriptedLineControl::State> wires = std::make_shared<ScriptedLineControl::State>();

    OpenPanel() {
        fixture.writeIni("[comport0]\r\nPort num=3\r\n");
        fixture.mapPort(3, line);
        fixture.init();
        com()->setLineControl(std::make_unique<ScriptedLineControl>(wires));
    }
    [[nodiscard]] SerialLink* com() const { return fixture.panelA.serialPort(); }
    [[nodiscard]] Ui::TfrmMonitor& ui() { return fixture.a(); }
};

} // namespace

class tst_monitorSerialLink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openButtonClosesAndReopensWithCountersReset();
    void farEndClosingClosesThePortOnce();
    void breakThenTrimmedText_data();
    void breakThenTrimmedText();
    void enterInBreakEditorFollowsTheSendRule();
    void breakNeedsTheSerialPort();
};

void tst_monitorSerialLink::openButtonClosesAndReopensWithCountersReset() {
    OpenPanel panel;
    QVERIFY(panel.line.isValid());
    Ui::TfrmMonitor& ui = panel.ui();
    QVERIFY(panel.com()->isOpen());
    QVERIFY(ui.btnOpen->isEnabled() && ui.btnOpen->isChecked());
    QVERIFY(ui.btnModemCmd->isEnabled());
    ui.memModify->setPlainText(QStringLiteral(":c"));
    QCOMPARE(panel.fixture.panelA.sendData(), QByteArray("00"));
    ui.memModify->setPlainText(QStringLiteral(":c"));
    QVERIFY(panel.fixture.panelA.sendData() != "00");

    ui.btnOpen->click();
    QVERIFY(!panel.com()->isOpen());
    QCOMPARE(panel.com()->ComNumber(), 3);
    QCOMPARE(ui.labPortNumber->text(), QStringLiteral("3"));
    QVERIFY(ui.btnOpen->isEnabled() && !ui.btnOpen->isChecked());
    QVERIFY(!ui.btnModemCmd->isEnabled());
    QCOMPARE(panel.fixture.ini().readString("comport0", "Port num"), QByteArray("3"));
    // A close leaves the counters where they were.
    ui.memModify->setPlainText(QStringLiteral(":c"));
    QVERIFY(panel.fixture.panelA.sendData() != "00");
    // The closed port still belongs to the panel: neither menu offers it.
    Q_EMIT panel.fixture.panelB.components().popComNumber->aboutToShow();
    QVERIFY(!panel.fixture.panelB.components().popComNumber->actions().at(2)->isEnabled());

    ui.btnOpen->click();
    QVERIFY(panel.com()->isOpen());
    QVERIFY(ui.btnOpen->isChecked());
    QVERIFY(ui.btnModemCmd->isEnabled());
    ui.memModify->setPlainText(QStringLiteral(":c"));
    QCOMPARE(panel.fixture.panelA.sendData(), QByteArray("00"));
    panel.com()->write("again");
    QCOMPARE(receiveAtFarEnd(panel.line, 5), QByteArray("again"));
    QVERIFY(panel.fixture.errors.messages().isEmpty());
}

void tst_monitorSerialLink::farEndClosingClosesThePortOnce() {
    OpenPanel panel;
    QVERIFY(panel.line.isValid());
    Ui::TfrmMonitor& ui = panel.ui();
    panel.wires->lines = Link::ModemLines{true, true, false, true};
    QTRY_VERIFY_WITH_TIMEOUT(ui.litCTS->isLit() && ui.litDSR->isLit() && ui.litDCD->isLit(), ioTimeout);
    QSignalSpy openChanges(panel.com(), &Link::openChanged);

    panel.line.closeMaster();
    QTRY_VERIFY_WITH_TIMEOUT(!panel.com()->isOpen(), ioTimeout);
    QTest::qWait(200);
    QCOMPARE(openChanges.size(), 1);
    QCOMPARE(openChanges.constFirst().constFirst().toBool(), false);
    QCOMPARE(ui.labPortNumber->text(), QStringLiteral("3"));
    QVERIFY(ui.btnOpen->isEnabled() && !ui.btnOpen->isChecked());
    QVERIFY(!ui.btnModemCmd->isEnabled());
    for (const StatusLight* light : lights(ui))
        QVERIFY2(!light->isLit(), qPrintable(light->objectName()));
    QVERIFY(panel.fixture.errors.messages().isEmpty());

    // The line is gone for good: pressing Open forgets the port quietly.
    ui.btnOpen->click();
    QVERIFY(!panel.com()->isOpen());
    QCOMPARE(ui.labPortNumber->text(), QStringLiteral("X"));
    QCOMPARE(panel.fixture.ini().readString("comport0", "Port num"), QByteArray("0"));
    QVERIFY(!ui.btnOpen->isEnabled());
    QVERIFY(panel.fixture.errors.messages().isEmpty());
}

void tst_monitorSerialLink::breakThenTrimmedText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("blanks only") << QStringLiteral("   ") << QByteArray();
    QTest::newRow("U between blanks") << QStringLiteral(" U ") << QByteArray("U");
    QTest::newRow("controls trimmed, inner kept") << QStringLiteral("\tA :c\x01") << QByteArray("A :c");
    QTest::newRow("Hangul") << QStringLiteral("가") << QByteArray("\xB0\xA1");
}

void tst_monitorSerialLink::breakThenTrimmedText() {
    QFETCH(QString, text);
    QFETCH(QByteArray, wire);
    OpenPanel panel;
    QVERIFY(panel.line.isValid());
    Ui::TfrmMonitor& ui = panel.ui();
    ui.edtBreak->setText(text);
    ui.memModify->setPlainText(QStringLiteral("x"));
    runIdle();
    QVERIFY(ui.actBreak->isEnabled());

    ui.actBreak->trigger();
    QCOMPARE(panel.wires->breakRequests, QList<bool>({true}));
    QVERIFY(receiveAtFarEnd(panel.line, 1, 20).isEmpty()); // the text waits for the break's end
    QTRY_COMPARE_WITH_TIMEOUT(panel.wires->breakRequests, QList<bool>({true, false}), ioTimeout);
    if (wire.isEmpty())
        QVERIFY(receiveAtFarEnd(panel.line, 1, 300).isEmpty());
    else
        QCOMPARE(receiveAtFarEnd(panel.line, wire.size()), wire);
    QVERIFY(panel.fixture.errors.messages().isEmpty());
}

void tst_monitorSerialLink::enterInBreakEditorFollowsTheSendRule() {
    OpenPanel panel;
    QVERIFY(panel.line.isValid());
    Ui::TfrmMonitor& ui = panel.ui();
    ui.edtBreak->setText(QStringLiteral(" U "));
    runIdle();

    QTest::keyClick(ui.edtBreak, Qt::Key_Return);
    QVERIFY(panel.wires->breakRequests.isEmpty());
    QVERIFY(receiveAtFarEnd(panel.line, 1, 300).isEmpty());

    ui.memModify->setPlainText(QStringLiteral("x"));
    runIdle();
    QTest::keyClick(ui.edtBreak, Qt::Key_Return);
    // A second Enter while the line is held is not taken.
    runIdle();
    QVERIFY(!ui.actBreak->isEnabled());
    QTest::keyClick(ui.edtBreak, Qt::Key_Return);
    QCOMPARE(receiveAtFarEnd(panel.line, 1), QByteArray("U"));
    QCOMPARE(panel.wires->breakRequests, QList<bool>({true, false}));
    QVERIFY(panel.fixture.errors.messages().isEmpty());
    QCOMPARE(ui.edtBreak->text(), QStringLiteral(" U "));
}

void tst_monitorSerialLink::breakNeedsTheSerialPort() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    MonitorFixture fixture;
    fixture.init();
    Ui::TfrmMonitor& ui = fixture.a();
    ui.radWinSock->setChecked(true);
    fixture.panelA.setAddressPrompt([&server](QWidget*, const QString&, bool) {
        return std::optional(
            TfrmMonitor::AddressAnswer{QStringLiteral("127.0.0.1:%1").arg(server.serverPort())});
    });
    ui.btnConnectToServer->click();
    ui.edtBreak->setText(QStringLiteral("U"));
    ui.memModify->setPlainText(QStringLiteral("x"));
    QTRY_VERIFY_WITH_TIMEOUT((runIdle(), ui.actBreak->isEnabled()), ioTimeout);

    // The break goes to the serial port whichever link is chosen; a closed one refuses it.
    ui.actBreak->trigger();
    QCOMPARE(fixture.errors.messages().size(), 1);
    QVERIFY(fixture.panelA.socketPort()->isOpen());
}

QTEST_MAIN(tst_monitorSerialLink)
#include "tst_monitorSerialLink.moc"
