#include "TempProgramFolder.h"
#include "monitor/HighlightRuleStore.h"
#include "platform/IniFile.h"

#include <QTest>

class tst_HighlightRuleStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decode_data();
    void decode();
    void savedRulesLoadAgain();
};

void tst_HighlightRuleStore::decode_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("colour");
    QTest::newRow("text") << QByteArray("0,\"ERROR\",\"#ff0000\"") << true << 0 << "ERROR"
                          << "#ff0000";
    QTest::newRow("quotes and commas")
        << QByteArray("2,\"a \"\"b\"\", c\",\"#00ff00\"") << true << 2 << "a \"b\", c"
        << "#00ff00";
    QTest::newRow("a colour name") << QByteArray("1,\"0d 0a\",\"yellow\"") << true << 1 << "0d 0a"
                                   << "#ffff00";
    QTest::newRow("code page 949") << QByteArray("0,\"\xB0\xA1\",\"#123456\"") << true << 0 << "가"
                                   << "#123456";
    QTest::newRow("unknown kind") << QByteArray("3,\"x\",\"#ff0000\"") << false << 0 << ""
                                  << "";
    QTest::newRow("bad colour") << QByteArray("0,\"x\",\"nocolour\"") << false << 0 << ""
                                << "";
    QTest::newRow("open quote") << QByteArray("0,\"x,\"#ff0000\"") << false << 0 << ""
                                << "";
    QTest::newRow("two fields") << QByteArray("0,\"x\"") << false << 0 << ""
                                << "";
}

void tst_HighlightRuleStore::decode() {
    QFETCH(QByteArray, value);
    QFETCH(bool, valid);
    QFETCH(int, kind);
    QFETCH(QString, pattern);
    QFETCH(QString, colour);
    const std::optional<HighlightRule> rule = HighlightRuleStore::decode(value);
    QCOMPARE(rule.has_value(), valid);
    if (!valid)
        return;
    QCOMPARE(int(rule->kind), kind);
    QCOMPARE(rule->pattern, pattern);
    QCOMPARE(rule->colour.name(), colour);
    QCOMPARE(HighlightRuleStore::decode(HighlightRuleStore::encode(*rule)), rule);
}

void tst_HighlightRuleStore::savedRulesLoadAgain() {
    TempProgramFolder folder;
    IniFile ini(folder.iniPath());
    const QList<HighlightRule> rules{{FindQuery::Kind::Text, QStringLiteral("OK"), QColor(Qt::green)},
                                     {FindQuery::Kind::Bytes, QStringLiteral("15"), QColor(Qt::red)}};
    HighlightRuleStore::save(ini, "comport1", rules);
    QCOMPARE(ini.readInteger("comport1", "Highlight count", 0), 2);
    QCOMPARE(ini.readString("comport1", "Highlight2"), QByteArray("1,\"15\",\"#ff0000\""));
    QCOMPARE(HighlightRuleStore::load(ini, "comport1"), rules);
    HighlightRuleStore::save(ini, "comport1", {});
    QVERIFY(HighlightRuleStore::load(ini, "comport1").isEmpty());
}

QTEST_GUILESS_MAIN(tst_HighlightRuleStore)
#include "tst_HighlightRuleStore.moc"
