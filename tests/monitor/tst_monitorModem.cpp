#include "FarEnd.h"
#include "IoTimeout.h"
#include "MarkedTranslation.h"
#include "MonitorFixture.h"
#include "codec/SnapCell.h"
#include "links/SerialLink.h"
#include "monitor/MenuTable.h"
#include "monitor/ModemCommandMenu.h"

#include <QMenu>
#include <QTest>
#include <optional>

namespace {

// Searches depth first and returns the first match, or null. The caption must match exactly,
// including the mnemonic ampersand, and a submenu's own title is compared before its entries.
QAction* entryCaptioned(const QMenu* menu, const QString& caption) {
    for (QAction* action : menu->actions()) {
        if (action->text() == caption)
            return action;
        if (action->menu()) {
            if (QAction* inner = entryCaptioned(action->menu(), caption))
                return inner;
        }
    }
    return nullptr;
}

// Panel A with its serial link open on the line, as port 2.
void initOnLine(MonitorFixture& fixture, const PtyPair& line) {
    // Both the saved number and the mapping are needed before init(), which opens the port.
    fixture.writeIni("[comport0]\r\nPort num=2\r\n");
    fixture.mapPort(2, line);
    fixture.init();
}

// Every command entry of the board and its submenus, in display order.
QList<MenuEntry*> commandEntries(const QMenu* menu) {
    // Separators and plain actions fail the cast to MenuEntry and are left out. The order is that
    // of the menu, so two lists built from equal menus can be compared by index.
    QList<MenuEntry*> entries;
    for (QAction* action : menu->actions()) {
        if (action->menu())
            entries += commandEntries(action->menu());
        else if (auto* entry = qobject_cast<MenuEntry*>(action))
            entries.append(entry);
    }
    return entries;
}

} // namespace

class tst_monitorModem : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entryPutsItsCommandOnTheWire_data();
    void entryPutsItsCommandOnTheWire();
    void everyEntryPutsExactlyItsBytesOnTheWire_data();
    void everyEntryPutsExactlyItsBytesOnTheWire();
    void buttonOpensTheBoardOnlyWhileSerialIsOpen();
};

void tst_monitorModem::entryPutsItsCommandOnTheWire_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QByteArray>("wire");
    QTest::newRow("ring once") << QStringLiteral("&1) ATS0=1 - 링 한번") << QByteArray("ATS0=1\r\n");
    QTest::newRow("dollar") << QStringLiteral("&3) AT$LDR=1 - PCS 모뎀 초기화") << QByteArray("AT$LDR=1\r\n");
    // The caption shows a full-width ampersand, while the wire must carry the plain ASCII one.
    QTest::newRow("ampersand, tag 3")
        << QStringLiteral("&0) AT＆L0 - 일반 전화망") << QByteArray("AT&L0\r\n");
    QTest::newRow("fixed, tag 0") << QStringLiteral("&1) AT＆C1X3") << QByteArray("AT&C1X3\r\n");
    QTest::newRow("short caption") << QStringLiteral("&0) ATZ") << QByteArray("ATZ\r\n");
    // This one goes out without CR LF, and the remark after it in the caption is not sent either.
    QTest::newRow("escape alone") << QStringLiteral("&0) +++   명령모드로 전환") << QByteArray("+++");
}

void tst_monitorModem::entryPutsItsCommandOnTheWire() {
    QFETCH(QString, caption);
    QFETCH(QByteArray, wire);
    PtyPair line;
    QVERIFY(line.isValid());
    MonitorFixture fixture;
    initOnLine(fixture, line);
    Ui::TfrmMonitor& ui = fixture.a();
    ui.chkGridMonitor->setChecked(true);
    QVERIFY(ui.btnModemCmd->isEnabled());
    line.write("abc");
    // Cells take the column first and then the row. Received bytes fill row 2 from column 1, so
    // the third byte, c, stands in column 3.
    QTRY_COMPARE_WITH_TIMEOUT(ui.grdSnap->Cells(3, 2), QStringLiteral("c"), ioTimeout);

    QAction* entry = entryCaptioned(fixture.panelA.components().popModemCmd, caption);
    QVERIFY(entry);
    entry->trigger();
    QCOMPARE(receiveAtFarEnd(line, wire.size()), wire);
    // The read above stops at the expected length, so extra bytes, such as a CR LF after +++,
    // would only show up here.
    QVERIFY(receiveAtFarEnd(line, 1, 200).isEmpty());
    // The command is not shown; the answer fills the receive row from its first column again.
    QCOMPARE(ui.grdSnap->Cells(1, 1), QString());
    line.write("O\r");
    QTRY_COMPARE_WITH_TIMEOUT(ui.grdSnap->Cells(2, 2), SnapCellText('\r'), ioTimeout);
    QCOMPARE(ui.grdSnap->Cells(1, 2), QStringLiteral("O"));
    // The answer is two bytes long and overwrites columns 1 and 2; the c from before the command
    // is still in column 3.
    QCOMPARE(ui.grdSnap->Cells(3, 2), QStringLiteral("c"));
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorModem::everyEntryPutsExactlyItsBytesOnTheWire_data() {
    QTest::addColumn<bool>("translated");
    QTest::newRow("as shipped") << false;
    QTest::newRow("captions translated") << true;
}

// The bytes each entry carries are checked against the wire of earlier builds in
// tst_ModemCommandMenu; here they go out as they are, whatever language the captions are in.
void tst_monitorModem::everyEntryPutsExactlyItsBytesOnTheWire() {
    QFETCH(bool, translated);
    QMenu shipped;
    // Built before the translation is installed, so these captions and bytes are the untranslated
    // reference.
    buildModemCommandMenu(&shipped);
    const QList<MenuEntry*> expected = commandEntries(&shipped);
    // Pins the number of commands. Without it, two empty lists would match and the loop would
    // check nothing.
    QCOMPARE(expected.size(), 39);

    // Lives until the end of the test and is filled before the fixture exists, because the panel's
    // menu must be built under the translation.
    std::optional<MarkedTranslation> translation;
    if (translated)
        translation.emplace();
    PtyPair line;
    QVERIFY(line.isValid());
    MonitorFixture fixture;
    initOnLine(fixture, line);
    const QList<MenuEntry*> entries = commandEntries(fixture.panelA.components().popModemCmd);
    QCOMPARE(entries.size(), expected.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString caption = expected[i]->text();
        QCOMPARE(entries[i]->text(), translated ? MarkedTranslation::marked(caption) : caption);
        entries[i]->trigger();
        // Reads after each trigger, so the bytes of one entry cannot be taken for those of the
        // next.
        QCOMPARE(receiveAtFarEnd(line, expected[i]->bytes().size()), expected[i]->bytes());
    }
    QVERIFY(receiveAtFarEnd(line, 1, 200).isEmpty());
    QVERIFY(fixture.errors.messages().isEmpty());
}

void tst_monitorModem::buttonOpensTheBoardOnlyWhileSerialIsOpen() {
    PtyPair line;
    QVERIFY(line.isValid());
    MonitorFixture fixture;
    // The port is mapped but not saved as the panel's choice, so the panel starts with its link
    // closed.
    fixture.mapPort(2, line);
    fixture.init();
    fixture.panelA.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.panelA));
    Ui::TfrmMonitor& ui = fixture.a();
    QMenu* board = fixture.panelA.components().popModemCmd;

    // Press and release are sent apart, because the menu is tied to the press. The button is
    // disabled here and the press must do nothing.
    QTest::mousePress(ui.btnModemCmd, Qt::LeftButton);
    QVERIFY(!board->isVisible());
    QTest::mouseRelease(ui.btnModemCmd, Qt::LeftButton);

    // Opens the mapped port, which enables the button.
    fixture.panelA.SetPortNumber(2);
    QVERIFY(ui.btnModemCmd->isEnabled());
    // The right button has to open the menu as well. Waiting for visibility lets events run
    // meanwhile.
    QTest::mousePress(ui.btnModemCmd, Qt::RightButton);
    QTRY_VERIFY(board->isVisible());
    board->hide();
}

QTEST_MAIN(tst_monitorModem)
#include "tst_monitorModem.moc"
