#include "ServedSession.h"
#include "addons/answers/AnswerRuleStore.h"
#include "addons/answers/AnswerTool.h"
#include "links/TcpLink.h"
#include "platform/IniFile.h"
#include "platform/PlatformError.h"
#include "session/SendItems.h"
#include "session/SendState.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>

class tst_AnswerTool : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aMatchIsAnsweredAsTheRuleSays_data();
    void aMatchIsAnsweredAsTheRuleSays();
    void itsEntriesEditAndSwitchTheStoredRules();
    void switchedOffItDropsTheAnswersDue();
    void aFloodOfMatchesIsLoggedOnceWithItsCount();
    void aPatternTooLongToWatchIsNamedAtLoad();
};

namespace {

constexpr int slotIndex(SlotCode code) {
    return static_cast<int>(code);
}

// The served session with the send items in its folder, and what its client reads.
struct AnswerSession : ServedSession {
    AnswerSession() { session.sendItems().setPlace(ProgramFolder(folder.path()), 0); }
    // What the peer has read once count bytes are there, or when waitMs ran out.
    [[nodiscard]] QByteArray answers(qsizetype count, int waitMs = ioTimeout) {
        QByteArray got;
        const QDeadlineTimer deadline(waitMs);
        while (got.size() < count && !deadline.hasExpired()) {
            QTest::qWait(5);
            got += peer.readAll();
        }
        return got;
    }
};

} // namespace

Q_DECLARE_METATYPE(AnswerRule)

namespace {

const AnswerTool::RulesPrompt noPrompt = [](const QList<AnswerRule>&, bool) {};

} // namespace

void tst_AnswerTool::aMatchIsAnsweredAsTheRuleSays_data() {
    QTest::addColumn<AnswerRule>("rule");
    QTest::addColumn<QByteArrayList>("peerWrites");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("its own text, unframed")
        << AnswerRule{true, "PING^M", 0, "PONG^M"} << QByteArrayList{"xPING\r"} << QByteArray("PONG\r");
    QTest::newRow("a pattern over two reads")
        << AnswerRule{true, "{01 03}", 0, "ok"} << QByteArrayList{"\x01", "\x03"} << QByteArray("ok");
    // Item 2's file, framed by the slots (stx, data, etx); item 1 is the send text itself.
    QTest::newRow("a send item, framed") << AnswerRule{true, "ENQ", 0, "@2"} << QByteArrayList{"ENQ"}
                                         << QByteArray("\x02"
                                                       "item 2\x03");
    // Expanded again for the answer: its counter goes on from the payload's.
    QTest::newRow("the send text, framed") << AnswerRule{true, "ENQ", 0, "@1"} << QByteArrayList{"ENQ"}
                                           << QByteArray("\x02"
                                                         "text 01\x03");
    QTest::newRow("after its delay") << AnswerRule{true, "?", 150, "!"} << QByteArrayList{"?"}
                                     << QByteArray("!");
}

void tst_AnswerTool::aMatchIsAnsweredAsTheRuleSays() {
    QFETCH(AnswerRule, rule);
    QFETCH(QByteArrayList, peerWrites);
    QFETCH(QByteArray, answer);
    AnswerSession served;
    QVERIFY(served.attached());
    served.folder.write(QStringLiteral("SendItem02.txt"), "item 2");
    FrameComposer& composer = served.session.sendState().composer();
    composer.setSlotIndex(0, slotIndex(SlotCode::Stx));
    composer.setSlotIndex(1, slotIndex(SlotCode::Data));
    composer.setSlotIndex(2, slotIndex(SlotCode::Etx));
    served.session.sendState().setPayloadText(QStringLiteral("text :c"));
    AnswerTool tool(served.context, noPrompt);
    tool.setRules({rule}, true);
    QList<ComposedFrame> shown;
    connect(&served.session.sendState(), &SendState::frameSent, this,
            [&shown](const ComposedFrame& frame) { shown << frame; });

    QElapsedTimer clock;
    for (const QByteArray& write : peerWrites) {
        served.peer.write(write);
        QVERIFY(served.peer.waitForBytesWritten(ioTimeout));
        clock.start();
        QTest::qWait(20);
    }
    QCOMPARE(served.answers(answer.size()), answer);
    QVERIFY(clock.elapsed() >= rule.delayMs);
    QCOMPARE(served.answers(1, 50), QByteArray()); // once per match
    QCOMPARE(shown.size(), 1);                     // for the grid's transmit row and the echo
    QCOMPARE(shown.constFirst().bytes, answer);
}

void tst_AnswerTool::itsEntriesEditAndSwitchTheStoredRules() {
    AnswerSession served;
    QList<AnswerRule> offered;
    AnswerTool tool(served.context, [&offered](const QList<AnswerRule>& rules, bool) { offered = rules; });
    QAction* edit = served.context.entry(QStringLiteral("actAnswerRules"));
    QAction* onOff = served.context.entry(QStringLiteral("actAnswersOn"));
    QVERIFY(edit && onOff);
    for (const auto& [menu, entry] : served.context.entries)
        QCOMPARE(menu, ToolMenu::Caption);
    const QList<AnswerRule> rules{{true, "A", 5, "B"}};
    tool.setRules(rules, false);
    edit->trigger();
    QCOMPARE(offered, rules);

    onOff->trigger();
    QVERIFY(tool.answersOn());
    const AnswerRuleStore::Stored stored =
        AnswerRuleStore::load(IniFile(served.folder.iniPath()), "comport0");
    QVERIFY(stored.answersOn);
    QCOMPARE(stored.rules, rules);

    // A second panel's tool reads them back, its switch showing them on.
    FakeToolContext other(served.session, served.folder.iniPath());
    AnswerTool loaded(other, noPrompt);
    loaded.load();
    QCOMPARE(loaded.rules(), rules);
    QVERIFY(other.entry(QStringLiteral("actAnswersOn"))->isChecked());
}

void tst_AnswerTool::switchedOffItDropsTheAnswersDue() {
    AnswerSession served;
    QVERIFY(served.attached());
    AnswerTool tool(served.context, noPrompt);
    tool.setRules({{true, "?", 300, "late"}}, true);
    served.peer.write("?");
    QTRY_COMPARE_WITH_TIMEOUT(tool.answersWaiting(), 1, ioTimeout);
    served.context.entry(QStringLiteral("actAnswersOn"))->trigger();
    QCOMPARE(tool.answersWaiting(), 0);
    QCOMPARE(served.answers(1, 500), QByteArray());
}

void tst_AnswerTool::aFloodOfMatchesIsLoggedOnceWithItsCount() {
    AnswerSession served;
    QVERIFY(served.attached());
    AnswerTool tool(served.context, noPrompt);
    tool.setRules({{true, "A", 200, "a"}}, true);
    const qsizetype extra = 10;
    served.peer.write(QByteArray(AnswerTool::maxPendingAnswers + extra, 'A'));
    QCOMPARE(served.answers(AnswerTool::maxPendingAnswers), QByteArray(AnswerTool::maxPendingAnswers, 'a'));
    QTRY_COMPARE_WITH_TIMEOUT(served.context.logged.size(), 2, ioTimeout);
    QVERIFY(served.context.logged.at(0).contains(QStringLiteral("dropped")));
    QVERIFY2(served.context.logged.at(1).contains(QStringLiteral("%1 were dropped").arg(extra)),
             qPrintable(served.context.logged.at(1)));
    QCOMPARE(served.answers(1, 300), QByteArray());
}

void tst_AnswerTool::aPatternTooLongToWatchIsNamedAtLoad() {
    AnswerSession served;
    IniFile ini(served.folder.iniPath());
    const AnswerRule tooLong{true, QString(maxAnswerPatternSize + 1, u'x'), 0, "y"};
    AnswerRuleStore::save(ini, "comport0", {true, {{true, "ok", 0, "fine"}, tooLong}});
    AnswerTool tool(served.context, noPrompt);
    try {
        tool.load();
        QFAIL("the long pattern was not named");
    } catch (const PlatformError& error) {
        QVERIFY2(error.text().contains(QStringLiteral("rule 2")), qPrintable(error.text()));
    }
    QCOMPARE(tool.rules().size(), 2); // kept, for the dialog to shorten
}

QTEST_MAIN(tst_AnswerTool)
#include "tst_AnswerTool.moc"
