#include "TempProgramFolder.h"
#include "addons/answers/AnswerRuleStore.h"
#include "platform/IniFile.h"

#include <QTest>

Q_DECLARE_METATYPE(AnswerRule)

class tst_AnswerRuleStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void encoding_data();
    void encoding();
    void malformedValuesDoNotDecode_data();
    void malformedValuesDoNotDecode();
    void savedRulesLoadAgain();
    void missingKeysLoadNoRules();
    void brokenRuleIsLeftOut();
};

void tst_AnswerRuleStore::encoding_data() {
    QTest::addColumn<AnswerRule>("rule");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("plain") << AnswerRule{true, "PING^M", 0, "PONG^M"}
                           << QByteArray(R"(1,0,"PING^M","PONG^M")");
    QTest::newRow("off with delay") << AnswerRule{false, "{02}", 250, "@3"}
                                    << QByteArray(R"(0,250,"{02}","@3")");
    QTest::newRow("blanks, commas and quotes")
        << AnswerRule{true, " a,b ", 5, "say \"hi\" "} << QByteArray(R"(1,5," a,b ","say ""hi"" ")");
    QTest::newRow("korean") << AnswerRule{true, QStringLiteral("요청"), 1, QStringLiteral("응답")}
                            << QByteArray("1,1,\"\xBF\xE4\xC3\xBB\",\"\xC0\xC0\xB4\xE4\"");
}

void tst_AnswerRuleStore::encoding() {
    QFETCH(AnswerRule, rule);
    QFETCH(QByteArray, value);
    QCOMPARE(AnswerRuleStore::encode(rule), value);
    QCOMPARE(AnswerRuleStore::decode(value), std::optional<AnswerRule>(rule));
}

void tst_AnswerRuleStore::malformedValuesDoNotDecode_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("three fields") << QByteArray(R"(1,0,"x")");
    QTest::newRow("open quote") << QByteArray(R"(1,0,"x,"y)");
    QTest::newRow("delay not a number") << QByteArray(R"(1,soon,"x","y")");
    QTest::newRow("negative delay") << QByteArray(R"(1,-5,"x","y")");
}

void tst_AnswerRuleStore::malformedValuesDoNotDecode() {
    QFETCH(QByteArray, value);
    QVERIFY(!AnswerRuleStore::decode(value));
}

void tst_AnswerRuleStore::savedRulesLoadAgain() {
    TempProgramFolder folder;
    IniFile ini(folder.iniPath());
    const AnswerRuleStore::Stored stored{true, {{true, "PING^M", 0, "PONG^M"}, {false, " x ", 20, "@2"}}};
    AnswerRuleStore::save(ini, "comport1", stored);
    QCOMPARE(ini.readString("comport1", "Answers"), QByteArray("1"));
    QCOMPARE(ini.readString("comport1", "Answer count"), QByteArray("2"));

    const AnswerRuleStore::Stored loaded = AnswerRuleStore::load(ini, "comport1");
    QVERIFY(loaded.answersOn);
    QCOMPARE(loaded.rules, stored.rules);
    // The other panel's section holds none of them.
    QVERIFY(AnswerRuleStore::load(ini, "comport0").rules.isEmpty());
}

void tst_AnswerRuleStore::missingKeysLoadNoRules() {
    TempProgramFolder folder;
    const AnswerRuleStore::Stored loaded = AnswerRuleStore::load(IniFile(folder.iniPath()), "comport0");
    QVERIFY(!loaded.answersOn);
    QVERIFY(loaded.rules.isEmpty());
}

void tst_AnswerRuleStore::brokenRuleIsLeftOut() {
    TempProgramFolder folder;
    folder.write(QStringLiteral("Kestrum.ini"), "[comport0]\r\nAnswers=1\r\nAnswer count=3\r\n"
                                                "Answer1=1,0,\"A\",\"B\"\r\nAnswer2=garbage\r\n"
                                                "Answer3=1,7,\"C\",\"D\"\r\n");
    const AnswerRuleStore::Stored loaded = AnswerRuleStore::load(IniFile(folder.iniPath()), "comport0");
    const QList<AnswerRule> expected{{true, "A", 0, "B"}, {true, "C", 7, "D"}};
    QCOMPARE(loaded.rules, expected);
}

QTEST_GUILESS_MAIN(tst_AnswerRuleStore)
#include "tst_AnswerRuleStore.moc"
