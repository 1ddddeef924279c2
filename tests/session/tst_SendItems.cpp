#include "IoTimeout.h"
#include "SessionOnPty.h"
#include "platform/PlatformError.h"
#include "session/SendItems.h"
#include "session/SendState.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

class tst_SendItems : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aSwitchSavesTheItemLeftAndLoadsTheNext_data();
    void aSwitchSavesTheItemLeftAndLoadsTheNext();
    void aTextLeftAsItWasIsNotWritten();
    void anUnreadableItemKeepsTheTextOnItsOwnItem();
    void anItemIsSentFramedFromItsFileOrTheSendText();
    void thereAreNineItems_data();
    void thereAreNineItems();
};

namespace {

struct Items {
    SessionOnPty pty;
    SendItems& items = pty.session->sendItems();
    SendState& send = pty.session->sendState();

    explicit Items(int identity = 0) {
        items.setPlace(ProgramFolder(pty.folder.path()), identity);
        items.loadFirst();
    }
};

} // namespace

void tst_SendItems::aSwitchSavesTheItemLeftAndLoadsTheNext_data() {
    QTest::addColumn<int>("identity");
    QTest::addColumn<QString>("leftFile");
    QTest::addColumn<QString>("nextFile");
    QTest::newRow("Monitor A") << 0 << QStringLiteral("SendItem01.txt") << QStringLiteral("SendItem05.txt");
    QTest::newRow("Monitor B") << 1 << QStringLiteral("SendItem11.txt") << QStringLiteral("SendItem15.txt");
}

void tst_SendItems::aSwitchSavesTheItemLeftAndLoadsTheNext() {
    QFETCH(int, identity);
    QFETCH(QString, leftFile);
    QFETCH(QString, nextFile);
    Items fixture(identity);
    fixture.pty.folder.write(nextFile, "AT\r\n&F");
    QCOMPARE(fixture.items.SendItemNo(), 1u);
    QSignalSpy current(&fixture.items, &SendItems::current);
    fixture.send.setPayloadText(QStringLiteral("첫째\nline"));
    fixture.items.select(5);
    QCOMPARE(fixture.pty.folder.read(leftFile), QByteArray("\xC3\xB9\xC2\xB0\r\nline"));
    QCOMPARE(fixture.items.SendItemNo(), 5u);
    QCOMPARE(fixture.send.payloadText(), QStringLiteral("AT\n&F"));
    QCOMPARE(fixture.send.sendData(), QByteArray("AT&F"));
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.at(0).at(0).toUInt(), 5u);

    fixture.items.select(5); // the item already there: nothing saved or loaded
    QCOMPARE(current.count(), 1);
}

void tst_SendItems::aTextLeftAsItWasIsNotWritten() {
    Items fixture;
    // Bytes code page 949 has no character for, and a bare CR, stay in the file as they are.
    const QByteArray stored("\xFF\xFE\rAT");
    fixture.pty.folder.write(QStringLiteral("SendItem02.txt"), stored);
    fixture.items.select(2);
    fixture.items.select(1);
    QCOMPARE(fixture.pty.folder.read(QStringLiteral("SendItem02.txt")), stored);
    QVERIFY(!QFileInfo::exists(fixture.pty.folder.filePath(QStringLiteral("SendItem01.txt"))));
}

void tst_SendItems::anUnreadableItemKeepsTheTextOnItsOwnItem() {
    Items fixture;
    QVERIFY(QDir(fixture.pty.folder.path()).mkdir(QStringLiteral("SendItem03.txt")));
    fixture.send.setPayloadText(QStringLiteral("mine"));
    QSignalSpy current(&fixture.items, &SendItems::current);
    QVERIFY_THROWS_EXCEPTION(PlatformError, fixture.items.select(3));
    QCOMPARE(fixture.items.SendItemNo(), 1u);
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.at(0).at(0).toUInt(), 1u);
    QCOMPARE(fixture.send.payloadText(), QStringLiteral("mine"));
    fixture.items.select(4);
    QCOMPARE(fixture.pty.folder.read(QStringLiteral("SendItem01.txt")), QByteArray("mine"));
}

void tst_SendItems::anItemIsSentFramedFromItsFileOrTheSendText() {
    Items fixture;
    fixture.pty.open();
    FrameComposer& composer = fixture.send.composer();
    composer.setSlotIndex(1, static_cast<int>(SlotCode::Enter));
    fixture.pty.folder.write(QStringLiteral("SendItem07.txt"), "AT\r\nZ:c");
    fixture.send.setPayloadText(QStringLiteral("edited"));
    fixture.items.send(7);
    QCOMPARE(fixture.pty.farEnd(7), QByteArray("ATZ00\r\n"));
    fixture.items.send(1);
    QCOMPARE(fixture.pty.farEnd(8), QByteArray("edited\r\n"));
}

void tst_SendItems::thereAreNineItems_data() {
    QTest::addColumn<quint32>("number");
    QTest::newRow("none") << 0u;
    QTest::newRow("past the ninth") << 10u;
}

void tst_SendItems::thereAreNineItems() {
    QFETCH(quint32, number);
    Items fixture;
    fixture.pty.open();
    QVERIFY_THROWS_EXCEPTION(PlatformError, fixture.items.send(number));
}

QTEST_GUILESS_MAIN(tst_SendItems)
#include "tst_SendItems.moc"
