#include "FarEnd.h"
#include "IoTimeout.h"
#include "LinkedPanels.h"
#include "PoppedMenu.h"
#include "monitor/AnswerRulesDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

const AnswerRule pingPong{true, "PING^M", 0, "PONG^M"};

// Monitor A open on COM3, a pseudo-terminal whose far end the test plays.
struct PanelOnLine {
    PtyPair line;
    MonitorFixture fixture;

    explicit PanelOnLine(const QByteArray& answerKeys = {}) {
        fixture.writeIni("[comport0]\r\nPort num=3\r\n" + answerKeys);
        fixture.mapPort(3, line);
        fixture.init();
    }
    [[nodiscard]] bool isValid() const { return line.isValid() && fixture.panelA.ActivePortReady(); }
    // The open button clicked twice, as a user ends one connection and starts the next.
    [[nodiscard]] bool closeAndOpenAgain() {
        QTest::mouseClick(fixture.a().btnOpen, Qt::LeftButton);
        if (fixture.panelA.ActivePortReady())
            return false;
        QTest::mouseClick(fixture.a().btnOpen, Qt::LeftButton);
        return fixture.panelA.ActivePortReady();
    }
    // Everything the panel sends from now until it has been quiet for a while.
    [[nodiscard]] QByteArray answersUntilQuiet(qsizetype atLeast) const {
        QByteArray got = receiveAtFarEnd(line, atLeast);
        for (QByteArray more = receiveAtFarEnd(line, 1, 300); !more.isEmpty();
             more = receiveAtFarEnd(line, 1, 300))
            got += more;
        return got;
    }
};

QStringList sentCells(const Ui::TfrmMonitor& ui, int count) {
    QStringList cells;
    for (int column = 1; column <= count; ++column)
        cells << ui.grdSnap->Cells(column, 1);
    return cells;
}

} // namespace

class tst_monitorAnswers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void panelBAnswersPanelA();
    void patternSplitOverTwoWrites();
    void answerWaitsForItsDelay();
    void ruleThatWouldLoopKeepsToItsDelayAndStopsWithTheSwitch();
    void answerCanBeAFramedSendItem();
    void rulesSwitchedOffDoNotAnswer();
    void floodOfMatchesKeepsAFewHundredAnswersWaiting();
    void sustainedFloodIsLoggedAtItsStartAndItsEnd();
    void patternDoesNotJoinAcrossAReopen();
    void answerDueWhenTheLinkClosesIsDropped();
    void oneMenuHoldsTheSessionToolsAndTheAnswers_data();
    void oneMenuHoldsTheSessionToolsAndTheAnswers();
    void dialogEditsAndStoresTheRules();
    void rulesAreLoadedAtStart();
    void dialogRefusesAPatternTooLongToWatch();
    void patternTooLongInTheFileIsReportedOnce();
};

void tst_monitorAnswers::panelBAnswersPanelA() {
    LinkedPanels link;
    QVERIFY(link.isValid());
    link.fixture.panelB.SetAnswerRules({pingPong}, true);
    QTest::mouseClick(link.fixture.b().chkGridMonitor, Qt::LeftButton);
    QVERIFY(link.fixture.b().chkGridMonitor->isChecked());

    link.sendFromA(QStringLiteral("PING^M"));
    QTRY_COMPARE_WITH_TIMEOUT(link.cable->rightToLeft(), QByteArray("PONG\r"), ioTimeout);
    QCOMPARE(link.cable->leftToRight(), QByteArray("PING\r"));
    // The answer shows in panel B's grid as a sent frame does.
    QCOMPARE(sentCells(link.fixture.b(), 5), (QStringList{"P", "O", "N", "G", "(0d)"}));
    QVERIFY(link.fixture.errors.messages().isEmpty());
}

void tst_monitorAnswers::patternSplitOverTwoWrites() {
    LinkedPanels link;
    QVERIFY(link.isValid());
    link.fixture.panelB.SetAnswerRules({pingPong}, true);

    link.sendFromA(QStringLiteral("xxPI"));
    QTRY_COMPARE_WITH_TIMEOUT(link.cable->leftToRight(), QByteArray("xxPI"), ioTimeout);
    LinkedPanels::wait(100);
    QVERIFY(link.cable->rightToLeft().isEmpty());
    link.sendFromA(QStringLiteral("NG^MPING^MPIN"));
    QTRY_COMPARE_WITH_TIMEOUT(link.cable->rightToLeft(), QByteArray("PONG\rPONG\r"), ioTimeout);
    LinkedPanels::wait(200);
    QCOMPARE(link.cable->rightToLeft(), QByteArray("PONG\rPONG\r"));
}

void tst_monitorAnswers::answerWaitsForItsDelay() {
    LinkedPanels link;
    QVERIFY(link.isValid());
    AnswerRule slow = pingPong;
    slow.delayMs = 400;
    link.fixture.panelB.SetAnswerRules({slow}, true);

    // Panel B gets the request after it was sent, so no answer may come within 400 ms of the send.
    QElapsedTimer sinceSend;
    sinceSend.start();
    link.sendFromA(QStringLiteral("PING^M"));
    QTRY_COMPARE_WITH_TIMEOUT(link.cable->leftToRight(), QByteArray("PING\r"), ioTimeout);
    QVERIFY(link.cable->rightToLeft().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(link.cable->rightToLeft(), QByteArray("PONG\r"), ioTimeout);
    QVERIFY2(sinceSend.elapsed() >= 400, qPrintable(QString::number(sinceSend.elapsed())));
}

void tst_monitorAnswers::ruleThatWouldLoopKeepsToItsDelayAndStopsWithTheSwitch() {
    LinkedPanels link;
    QVERIFY(link.isValid());
    // Each panel answers "X" with "X": left alone, the two go on for ever.
    const AnswerRule echo{true, "X", 50, "X"};
    link.fixture.panelA.SetAnswerRules({echo}, true);
    link.fixture.panelB.SetAnswerRules({echo}, true);

    QElapsedTimer running;
    running.start();
    link.sendFromA(QStringLiteral("X"));
    QTRY_VERIFY_WITH_TIMEOUT(link.cable->rightToLeft().size() >= 3, ioTimeout);
    // A round trip holds two delays, so the exchange is no faster than they allow, and the
    // window went on handling events all the while (this wait is made of them).
    const qint64 elapsed = running.elapsed();
    QVERIFY2(
        link.cable->rightToLeft().size() <= elapsed / 100 + 1,
        qPrintable(QStringLiteral("%1 answers in %2 ms").arg(link.cable->rightToLeft().size()).arg(elapsed)));

    // The switch on panel B's caption menu ends it.
    QAction* answersOn = link.fixture.panelB.findChild<QAction*>(QStringLiteral("actAnswersOn"));
    QVERIFY(answersOn && answersOn->isChecked());
    answersOn->trigger();
    QVERIFY(!link.fixture.panelB.answersOn());
    QCOMPARE(link.fixture.ini().readString("comport1", "Answers"), QByteArray("0"));
    LinkedPanels::wait(200);
    const QByteArray settled = link.cable->rightToLeft();
    LinkedPanels::wait(300);
    QCOMPARE(link.cable->rightToLeft(), settled);
    QVERIFY(link.fixture.errors.messages().isEmpty());
}

void tst_monitorAnswers::answerCanBeAFramedSendItem() {
    // Panel B frames its payloads with stx and etx.
    LinkedPanels link("1=1\r\n2=3\r\n3=2\r\n");
    QVERIFY(link.isValid());
    link.fixture.folder.write(QStringLiteral("SendItem12.txt"), "OK:c");
    link.fixture.panelB.SetAnswerRules({{true, "ENQ", 0, "@2"}}, true);
    QTest::mouseClick(link.fixture.b().chkGridMonitor, Qt::LeftButton);

    link.sendFromA(QStringLiteral("ENQ"));
    QTRY_COMPARE_WITH_TIMEOUT(link.cable->rightToLeft(), QByteArray("\x02OK00\x03"), ioTimeout);
    link.sendFromA(QStringLiteral("ENQ"));
    QTRY_COMPARE_WITH_TIMEOUT(link.cable->rightToLeft(), QByteArray("\x02OK00\x03\x02OK01\x03"), ioTimeout);
    QCOMPARE(sentCells(link.fixture.b(), 6), (QStringList{"02", "O", "K", "0", "1", "03"}));
}

void tst_monitorAnswers::rulesSwitchedOffDoNotAnswer() {
    LinkedPanels link;
    QVERIFY(link.isValid());
    AnswerRule off = pingPong;
    off.enabled = false;
    link.fixture.panelB.SetAnswerRules({off, {true, "PING", 0, "SEEN"}}, true);
    link.sendFromA(QStringLiteral("PING^M"));
    QTRY_COMPARE_WITH_TIMEOUT(link.cable->rightToLeft(), QByteArray("SEEN"), ioTimeout);
    link.fixture.panelB.SetAnswerRules({pingPong}, false);
    link.sendFromA(QStringLiteral("PING^M"));
    QTRY_COMPARE_WITH_TIMEOUT(link.cable->leftToRight(), QByteArray("PING\rPING\r"), ioTimeout);
    LinkedPanels::wait(200);
    QCOMPARE(link.cable->rightToLeft(), QByteArray("SEEN"));
}

void tst_monitorAnswers::floodOfMatchesKeepsAFewHundredAnswersWaiting() {
    PanelOnLine panel;
    QVERIFY(panel.isValid());
    panel.fixture.panelA.SetAnswerRules({{true, "^M", 500, "A"}}, true);

    // Far more matches than may wait arrive well within the delay.
    const qsizetype flood = 8 * TfrmMonitor::maxPendingAnswers;
    panel.line.write(QByteArray(flood, '\r'));
    const QByteArray answers = panel.answersUntilQuiet(TfrmMonitor::maxPendingAnswers);
    QCOMPARE(answers.size(), qsizetype(TfrmMonitor::maxPendingAnswers));
    QCOMPARE(answers.count('A'), answers.size());
    const QByteArray log = panel.fixture.folder.read(QStringLiteral("Left.Log"));
    QVERIFY2(log.count("answers are waiting") == 1, log.constData());

    // Once they have gone out, a match is answered again.
    panel.line.write("\r");
    QCOMPARE(panel.answersUntilQuiet(1), QByteArray("A"));
    QVERIFY(panel.fixture.errors.messages().isEmpty());
}

void tst_monitorAnswers::sustainedFloodIsLoggedAtItsStartAndItsEnd() {
    PanelOnLine panel;
    QVERIFY(panel.isValid());
    panel.fixture.panelA.SetAnswerRules({{true, "^M", 20, "A"}}, true);

    // Wave after wave: between them every answer waiting goes out, and the flood goes on.
    constexpr int waves = 3;
    constexpr qsizetype wave = 4 * TfrmMonitor::maxPendingAnswers;
    qsizetype answered = 0;
    for (int i = 0; i < waves; ++i) {
        panel.line.write(QByteArray(wave, '\r'));
        answered += panel.answersUntilQuiet(TfrmMonitor::maxPendingAnswers).size();
    }
    const QByteArray ended =
        "Matches are answered again: " + QByteArray::number(waves * wave - answered) + " were dropped";
    QTRY_VERIFY_WITH_TIMEOUT(panel.fixture.folder.read(QStringLiteral("Left.Log")).contains(ended),
                             ioTimeout);
    const QByteArray log = panel.fixture.folder.read(QStringLiteral("Left.Log"));
    QVERIFY2(log.count("answers are waiting") == 1, log.constData());
    QVERIFY2(log.count("Matches are answered again") == 1, log.constData());
    QVERIFY(log.indexOf("answers are waiting") < log.indexOf(ended));
}

void tst_monitorAnswers::patternDoesNotJoinAcrossAReopen() {
    PanelOnLine panel;
    QVERIFY(panel.isValid());
    panel.fixture.panelA.SetAnswerRules({pingPong}, true);
    Ui::TfrmMonitor& ui = panel.fixture.a();

    panel.line.write("PI");
    QTRY_COMPARE_WITH_TIMEOUT(ui.crtTR->CursorX(), 2, ioTimeout);
    QVERIFY(panel.closeAndOpenAgain());

    // The first bytes of the new connection finish the old pattern: only the whole one answers.
    panel.line.write("NG\rPING\r");
    QCOMPARE(panel.answersUntilQuiet(5), QByteArray("PONG\r"));
}

// An answer to what the last connection asked must not reach whoever is on the line next.
void tst_monitorAnswers::answerDueWhenTheLinkClosesIsDropped() {
    PanelOnLine panel;
    QVERIFY(panel.isValid());
    const AnswerRule slow{true, "PING", 400, "PONG^M"};
    panel.fixture.panelA.SetAnswerRules({slow}, true);
    Ui::TfrmMonitor& ui = panel.fixture.a();

    panel.line.write("PING");
    QTRY_COMPARE_WITH_TIMEOUT(ui.crtTR->CursorX(), 4, ioTimeout);
    QVERIFY(panel.closeAndOpenAgain());

    QVERIFY(receiveAtFarEnd(panel.line, 1, slow.delayMs + 400).isEmpty());
    panel.line.write("PING");
    QCOMPARE(panel.answersUntilQuiet(5), QByteArray("PONG\r"));
}

void tst_monitorAnswers::oneMenuHoldsTheSessionToolsAndTheAnswers_data() {
    QTest::addColumn<QString>("place");
    QTest::newRow("caption") << QStringLiteral("labCaption");
    QTest::newRow("view A") << QStringLiteral("crtTR");
}

void tst_monitorAnswers::oneMenuHoldsTheSessionToolsAndTheAnswers() {
    QFETCH(QString, place);
    MonitorFixture fixture;
    fixture.init();
    auto* widget = fixture.panelA.findChild<QWidget*>(place);
    QVERIFY(widget);
    const PoppedMenu menu = rightClickMenu(widget);
    QVERIFY(menu.menu);
    const QStringList captions = menu.captions();
    for (const QString& caption :
         {QStringLiteral("파일로 기록(&C)..."), QStringLiteral("응답 규칙..."), QStringLiteral("자동 응답")})
        QVERIFY2(captions.contains(caption), qPrintable(captions.join(QLatin1Char('|'))));

    // The switch in the menu is the panel's.
    QAction* answersOn = menu.entry(QStringLiteral("자동 응답"));
    QVERIFY(answersOn->isCheckable() && !answersOn->isChecked());
    answersOn->trigger();
    QVERIFY(fixture.panelA.answersOn());
    QCOMPARE(fixture.ini().readString("comport0", "Answers"), QByteArray("1"));
}

void tst_monitorAnswers::dialogEditsAndStoresTheRules() {
    MonitorFixture fixture;
    fixture.init();
    const PoppedMenu menu = rightClickMenu(fixture.b().labCaption);
    QAction* edit = menu.entry(QStringLiteral("응답 규칙..."));
    QVERIFY2(edit, qPrintable(menu.captions().join(QLatin1Char('|'))));
    edit->trigger();
    auto* dialog = fixture.panelB.findChild<AnswerRulesDialog*>(QStringLiteral("dlgAnswerRules"));
    QVERIFY(dialog);
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    QCOMPARE(dialog->table()->rowCount(), 2);
    QTableWidget* table = dialog->table();
    table->item(0, 1)->setText(QStringLiteral("PING^M"));
    table->item(0, 2)->setText(QStringLiteral("20"));
    table->item(0, 3)->setText(QStringLiteral("PONG^M"));
    table->item(1, 0)->setCheckState(Qt::Unchecked);
    table->item(1, 1)->setText(QStringLiteral("{02}"));
    table->item(1, 3)->setText(QStringLiteral("@1"));
    dialog->findChild<QCheckBox*>()->setChecked(true);
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);

    const QList<AnswerRule> expected{{true, "PING^M", 20, "PONG^M"}, {false, "{02}", 0, "@1"}};
    QCOMPARE(fixture.panelB.answerRules(), expected);
    QVERIFY(fixture.panelB.answersOn());
    QCOMPARE(fixture.ini().readString("comport1", "Answer1"), QByteArray(R"(1,20,"PING^M","PONG^M")"));
    QCOMPARE(fixture.ini().readString("comport1", "Answers"), QByteArray("1"));
    QVERIFY(fixture.ini().readString("comport0", "Answer1").isEmpty());
}

void tst_monitorAnswers::rulesAreLoadedAtStart() {
    MonitorFixture fixture;
    fixture.writeIni("[comport0]\r\nAnswers=1\r\nAnswer count=1\r\nAnswer1=1,5,\"A\",\"B\"\r\n");
    fixture.init();
    QCOMPARE(fixture.panelA.answerRules(), (QList<AnswerRule>{{true, "A", 5, "B"}}));
    QVERIFY(fixture.panelA.answersOn());
    QVERIFY(fixture.panelA.findChild<QAction*>(QStringLiteral("actAnswersOn"))->isChecked());
    QVERIFY(!fixture.panelB.answersOn());
}

void tst_monitorAnswers::dialogRefusesAPatternTooLongToWatch() {
    MonitorFixture fixture;
    fixture.init();
    fixture.panelA.findChild<QAction*>(QStringLiteral("actAnswerRules"))->trigger();
    auto* dialog = fixture.panelA.findChild<AnswerRulesDialog*>(QStringLiteral("dlgAnswerRules"));
    QVERIFY(dialog);
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    QTableWidget* table = dialog->table();
    table->item(0, 1)->setText(QStringLiteral("OK"));
    table->item(1, 1)->setText(QString(maxAnswerPatternSize + 1, u'x'));
    QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);

    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(fixture.errors.messages(),
             QStringList{QStringLiteral(
                 "The pattern of rule 2 is 1025 bytes long; a pattern may have at most 1024 bytes.")});
    QVERIFY(dialog->isVisible());
    QCOMPARE(table->currentRow(), 1);
    QVERIFY(fixture.panelA.answerRules().isEmpty());

    table->item(1, 1)->setText(QString(maxAnswerPatternSize, u'x'));
    QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(fixture.panelA.answerRules().size(), 2);
    QCOMPARE(fixture.errors.messages().size(), 1);
}

// A rule written into the file by hand with a pattern past the bound: said once at start, kept as
// written for the dialog, and not watched; the other rules are.
void tst_monitorAnswers::patternTooLongInTheFileIsReportedOnce() {
    PanelOnLine panel("Answers=1\r\nAnswer count=2\r\nAnswer1=1,0,\"" + QByteArray(2000, 'x') +
                      "\",\"LONG\"\r\nAnswer2=1,0,\"PING\",\"PONG\"\r\n");
    QVERIFY(panel.isValid());
    QCOMPARE(panel.fixture.errors.messages().size(), 1);
    QVERIFY2(panel.fixture.errors.messages().constFirst().startsWith(
                 QStringLiteral("The pattern of answer rule 1 is 2000 bytes long")),
             qPrintable(panel.fixture.errors.messages().constFirst()));
    QCOMPARE(panel.fixture.panelA.answerRules().size(), 2);

    panel.line.write(QByteArray(2000, 'x') + "PING");
    QCOMPARE(panel.answersUntilQuiet(4), QByteArray("PONG"));
}

QTEST_MAIN(tst_monitorAnswers)
#include "tst_monitorAnswers.moc"
