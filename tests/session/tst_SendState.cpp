#include "IoTimeout.h"
#include "SessionOnPty.h"
#include "session/SendState.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>

class tst_SendState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theTextExpandsIntoThePayload_data();
    void theTextExpandsIntoThePayload();
    void aReplacedTextExpandsOnceWhetherAnEditorTakesItOrNot_data();
    void aReplacedTextExpandsOnceWhetherAnEditorTakesItOrNot();
    void eachSendComposesAsThePanelDoes_data();
    void eachSendComposesAsThePanelDoes();
    void aFrameIsShownOnceItIsOut();
    void sendingNeedsATextAndAnOpenLink();
    void autoSendTicksSendWhileSendingIsEnabled();
    void aWaitingFrameHoldsTheTicksBack();
};

using Send = std::function<void(SendState&)>;
Q_DECLARE_METATYPE(Send)

void tst_SendState::theTextExpandsIntoThePayload_data() {
    QTest::addColumn<QStringList>("texts"); // given one after the other
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("empty");
    QTest::newRow("escapes") << QStringList{QStringLiteral("^B~41^C")}
                             << QByteArray("\x02"
                                           "A\x03")
                             << false;
    QTest::newRow("a counter per refresh")
        << QStringList{QStringLiteral(":c"), QStringLiteral(":c")} << QByteArray("01") << false;
    // The grid shows nothing, yet the payload stays what it was.
    QTest::newRow("emptied") << QStringList{QStringLiteral("AB"), QString()} << QByteArray("AB") << true;
    QTest::newRow("line breaks only")
        << QStringList{QStringLiteral("AB"), QStringLiteral("\n\n")} << QByteArray("AB") << true;
}

void tst_SendState::theTextExpandsIntoThePayload() {
    QFETCH(QStringList, texts);
    QFETCH(QByteArray, payload);
    QFETCH(bool, empty);
    const SessionOnPty pty;
    SendState& send = pty.session->sendState();
    QSignalSpy refreshed(&send, &SendState::payloadRefreshed);
    for (const QString& text : texts)
        send.setPayloadText(text);
    QCOMPARE(send.sendData(), payload);
    QCOMPARE(send.payloadEmpty(), empty);
    QCOMPARE(refreshed.count(), texts.size());
}

void tst_SendState::aReplacedTextExpandsOnceWhetherAnEditorTakesItOrNot_data() {
    QTest::addColumn<bool>("editor");
    QTest::newRow("headless") << false;
    QTest::newRow("an editor bound") << true;
}

void tst_SendState::aReplacedTextExpandsOnceWhetherAnEditorTakesItOrNot() {
    QFETCH(bool, editor);
    const SessionOnPty pty;
    SendState& send = pty.session->sendState();
    if (editor) // as the panel's editor: it takes the text and hands back its own form
        connect(&send, &SendState::payloadTextReplaced, &send,
                [&send](const QString& text) { send.setPayloadText(text); });
    send.setPayloadText(QStringLiteral(":c"));
    QSignalSpy replaced(&send, &SendState::payloadTextReplaced);
    send.replacePayloadText(QStringLiteral(":c"));
    QCOMPARE(replaced.count(), 0);
    QCOMPARE(send.sendData(), QByteArray("00")); // the same text again: the counter stays

    send.replacePayloadText(QStringLiteral("x:c"));
    QCOMPARE(replaced.count(), 1);
    QCOMPARE(send.payloadText(), QStringLiteral("x:c"));
    QCOMPARE(send.sendData(), QByteArray("x01"));
}

void tst_SendState::eachSendComposesAsThePanelDoes_data() {
    QTest::addColumn<Send>("sending");
    QTest::addColumn<QByteArray>("line");
    // The slots: stx, data, etx; the send text ":c".
    QTest::newRow("the payload, framed (F5)") << Send([](SendState& send) { send.sendFrame(); })
                                              << QByteArray("\x02"
                                                            "00\x03");
    QTest::newRow("a text, framed") << Send([](SendState& send) {
        send.sendFramedText(QStringLiteral("~41:c"));
    })
                                    << QByteArray("\x02"
                                                  "A01\x03");
    QTest::newRow("a text in the escape language")
        << Send([](SendState& send) { send.sendText(QStringLiteral("AT^M")); }) << QByteArray("AT\r");
    QTest::newRow("bytes as they are")
        << Send([](SendState& send) { send.sendBytes(QByteArray("~41^M\x00", 6)); })
        << QByteArray("~41^M\x00", 6);
}

void tst_SendState::eachSendComposesAsThePanelDoes() {
    QFETCH(Send, sending);
    QFETCH(QByteArray, line);
    const SessionOnPty pty;
    pty.open();
    SendState& send = pty.session->sendState();
    FrameComposer& composer = send.composer();
    composer.setSlotIndex(0, static_cast<int>(SlotCode::Stx));
    composer.setSlotIndex(1, static_cast<int>(SlotCode::Data));
    composer.setSlotIndex(2, static_cast<int>(SlotCode::Etx));
    send.setPayloadText(QStringLiteral(":c"));
    sending(send);
    QCOMPARE(pty.farEnd(line.size()), line);
}

void tst_SendState::aFrameIsShownOnceItIsOut() {
    const SessionOnPty pty;
    pty.open();
    SendState& send = pty.session->sendState();
    QList<QByteArray> order;
    connect(&send, &SendState::frameStarts, this, [&] { order << "starts"; });
    connect(&send, &SendState::frameSent, this, [&](const ComposedFrame& frame) {
        order << frame.bytes;
        QCOMPARE(frame.cells, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    });
    send.setPayloadText(QStringLiteral("AB"));
    send.sendFrame();
    QTRY_COMPARE_WITH_TIMEOUT(order, (QList<QByteArray>{"starts", "AB"}), ioTimeout);
    QVERIFY(!send.frameWaiting());
}

void tst_SendState::sendingNeedsATextAndAnOpenLink() {
    const SessionOnPty pty;
    SendState& send = pty.session->sendState();
    send.setPayloadText(QStringLiteral("AB"));
    QVERIFY(!send.sendEnabled());
    send.sendFrame(); // a closed link sends nothing, and says nothing
    pty.open();
    QVERIFY(send.sendEnabled());
    send.setPayloadText(QString());
    QVERIFY(!send.sendEnabled());
}

void tst_SendState::autoSendTicksSendWhileSendingIsEnabled() {
    const SessionOnPty pty;
    pty.open();
    SendState& send = pty.session->sendState();
    send.setPayloadText(QStringLiteral(":c,"));
    send.startAutoSend(20);
    QVERIFY(send.autoSendOn());
    QCOMPARE(pty.farEnd(9), QByteArray("01,02,03,"));

    // Closed, the ticks send nothing and auto-send stays on; open again, they send by themselves.
    pty.serial().setOpen(false);
    QSignalSpy ticks(send.autoSendTimer(), &QTimer::timeout);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 2, ioTimeout);
    QVERIFY(send.autoSendOn());
    (void)pty.farEnd(100, 100);
    pty.serial().setOpen(true);
    QVERIFY(pty.farEnd(3).endsWith(','));
    send.setAutoSendOn(false);
    QVERIFY(!send.autoSendOn());
}

// A pseudo-terminal never raises DSR: with DSR flow the first frame fills the line's buffer, the
// second waits for room, and the ticks add none behind it.
void tst_SendState::aWaitingFrameHoldsTheTicksBack() {
    const SessionOnPty pty;
    pty.open(SerialLink::hwfRequireDSR);
    SendState& send = pty.session->sendState();
    send.setPayloadText(QString(5000, u'z'));
    send.sendFrame();
    send.sendFrame();
    QVERIFY(send.frameWaiting());
    QVERIFY(!send.sendEnabled());
    QSignalSpy refreshed(&send, &SendState::payloadRefreshed);
    send.startAutoSend(10);
    QSignalSpy ticks(send.autoSendTimer(), &QTimer::timeout);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 3, ioTimeout);
    QCOMPARE(refreshed.count(), 0);
    QVERIFY(send.frameWaiting());
    pty.serial().setOpen(false); // the closed link drops it
    QVERIFY(!send.frameWaiting());
}

QTEST_GUILESS_MAIN(tst_SendState)
#include "tst_SendState.moc"
