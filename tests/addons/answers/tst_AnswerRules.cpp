#include "addons/answers/AnswerRules.h"

#include <QTest>

namespace {

QList<AnswerRule> rulesFor(const QStringList& patterns) {
    QList<AnswerRule> rules;
    for (const QString& pattern : patterns) {
        // A leading '-' marks a rule switched off.
        const bool off = pattern.startsWith(u'-');
        rules.append({!off, off ? pattern.mid(1) : pattern, 0, QStringLiteral("reply")});
    }
    return rules;
}

} // namespace

class tst_AnswerRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matches_data();
    void matches();
    void setRulesForgetsUnfinishedMatches();
    void resetForgetsUnfinishedMatches();
    void patternsPastTheBoundAreNotWatched();
    void oversizedPatternIsFoundAsExpanded_data();
    void oversizedPatternIsFoundAsExpanded();
    void replySlot_data();
    void replySlot();
};

void tst_AnswerRules::matches_data() {
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<QList<QByteArray>>("blocks");
    QTest::addColumn<QList<int>>("fired");
    QTest::newRow("whole in one block")
        << QStringList{"PING^M"} << QList<QByteArray>{"xxPING\rxx"} << QList<int>{0};
    QTest::newRow("split over two blocks")
        << QStringList{"PING^M"} << QList<QByteArray>{"xxPI", "NG\r"} << QList<int>{0};
    QTest::newRow("split over many blocks")
        << QStringList{"PING^M"} << QList<QByteArray>{"P", "I", "N", "G", "\r"} << QList<int>{0};
    QTest::newRow("twice in one block")
        << QStringList{"AB"} << QList<QByteArray>{"ABxAB"} << QList<int>{0, 0};
    QTest::newRow("matches do not overlap") << QStringList{"AA"} << QList<QByteArray>{"AAA"} << QList<int>{0};
    QTest::newRow("no overlap across blocks")
        << QStringList{"AA"} << QList<QByteArray>{"AAA", "A"} << QList<int>{0, 0};
    QTest::newRow("a matched block does not match again")
        << QStringList{"ABC"} << QList<QByteArray>{"ABC", "", "C"} << QList<int>{0};
    QTest::newRow("no match") << QStringList{"PONG"} << QList<QByteArray>{"PON", "X", "G"} << QList<int>{};
    QTest::newRow("hex escapes") << QStringList{"{02}~41{03}"}
                                 << QList<QByteArray>{QByteArray("\x02", 1), "A\x03"} << QList<int>{0};
    QTest::newRow("zero byte in pattern")
        << QStringList{"{00 01}"} << QList<QByteArray>{QByteArray("x\0", 2), QByteArray("\x01", 1)}
        << QList<int>{0};
    QTest::newRow("in the order the matches end")
        << QStringList{"LONGER", "ON"} << QList<QByteArray>{"LONGER"} << QList<int>{1, 0};
    QTest::newRow("same end in rule order")
        << QStringList{"ab", "b"} << QList<QByteArray>{"ab"} << QList<int>{0, 1};
    QTest::newRow("switched off") << QStringList{"-AB", "CD"} << QList<QByteArray>{"ABCD"} << QList<int>{1};
    QTest::newRow("a false start gives way to the match")
        << QStringList{"aab"} << QList<QByteArray>{"aaab"} << QList<int>{0};
    QTest::newRow("false start over blocks")
        << QStringList{"abcabd"} << QList<QByteArray>{"abcab", "cabd"} << QList<int>{0};
    QTest::newRow("repeating pattern does not overlap")
        << QStringList{"abab"} << QList<QByteArray>{"ababab", "ab"} << QList<int>{0, 0};
    QTest::newRow("long pattern over three blocks, then whole")
        << QStringList{"0123456789abcdef"}
        << QList<QByteArray>{"xx012345", "6789ab", "cdef0123456789abcdefy0123456789abcdef"}
        << QList<int>{0, 0, 0};
    QTest::newRow("long pattern falls away at a block's end")
        << QStringList{"0123456789"} << QList<QByteArray>{"0123456", "X0123456789"} << QList<int>{0};
    QTest::newRow("empty pattern never matches")
        << QStringList{"", ":x"} << QList<QByteArray>{"anything"} << QList<int>{};
}

void tst_AnswerRules::matches() {
    QFETCH(QStringList, patterns);
    QFETCH(QList<QByteArray>, blocks);
    QFETCH(QList<int>, fired);
    AnswerMatcher matcher;
    matcher.setRules(rulesFor(patterns));
    QList<int> got;
    for (const QByteArray& block : blocks)
        got += matcher.feed(block);
    QCOMPARE(got, fired);
}

void tst_AnswerRules::setRulesForgetsUnfinishedMatches() {
    AnswerMatcher matcher;
    matcher.setRules(rulesFor({"PING"}));
    QVERIFY(matcher.feed("PI").isEmpty());
    matcher.setRules(rulesFor({"PING"}));
    QVERIFY(matcher.feed("NG").isEmpty());
}

void tst_AnswerRules::resetForgetsUnfinishedMatches() {
    AnswerMatcher matcher;
    matcher.setRules(rulesFor({"PING"}));
    QVERIFY(matcher.feed("PIN").isEmpty());
    matcher.reset();
    QVERIFY(matcher.feed("G").isEmpty());
    QCOMPARE(matcher.feed("PING"), QList<int>{0});
}

void tst_AnswerRules::patternsPastTheBoundAreNotWatched() {
    const QString atBound(maxAnswerPatternSize, u'a');
    const QString pastBound(maxAnswerPatternSize + 1, u'b');
    AnswerMatcher matcher;
    matcher.setRules(rulesFor({pastBound, atBound}));
    const QList<int> fired = matcher.feed(pastBound.toLatin1() + atBound.toLatin1());
    QCOMPARE(fired, QList<int>{1});
}

void tst_AnswerRules::oversizedPatternIsFoundAsExpanded_data() {
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<qsizetype>("index"); // -1: none
    QTest::addColumn<qsizetype>("size");
    const QString full(maxAnswerPatternSize, u'x');
    QTest::newRow("at the bound") << QStringList{full} << qsizetype(-1) << qsizetype(0);
    QTest::newRow("one byte more") << QStringList{"A", full + "y"} << qsizetype(1)
                                   << maxAnswerPatternSize + 1;
    QTest::newRow("escapes count as their bytes")
        << QStringList{QStringLiteral("~41").repeated(maxAnswerPatternSize)} << qsizetype(-1) << qsizetype(0);
    QTest::newRow("switched off is not watched")
        << QStringList{"-" + full + "y"} << qsizetype(-1) << qsizetype(0);
}

void tst_AnswerRules::oversizedPatternIsFoundAsExpanded() {
    QFETCH(QStringList, patterns);
    QFETCH(qsizetype, index);
    QFETCH(qsizetype, size);
    const std::optional<OversizedPattern> found = firstOversizedPattern(rulesFor(patterns));
    QCOMPARE(found.has_value(), index >= 0);
    if (found) {
        QCOMPARE(found->index, index);
        QCOMPARE(found->size, size);
    }
}

void tst_AnswerRules::replySlot_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("slot");
    QTest::newRow("text") << "PONG^M" << 0;
    QTest::newRow("slot 3") << "@3" << 3;
    QTest::newRow("slot 9") << "@9" << 9;
    QTest::newRow("no slot 0") << "@0" << 0;
    QTest::newRow("more after the digit") << "@12" << 0;
    QTest::newRow("blank before") << " @1" << 0;
}

void tst_AnswerRules::replySlot() {
    QFETCH(QString, reply);
    QFETCH(int, slot);
    QCOMPARE((AnswerRule{true, QStringLiteral("x"), 0, reply}.replySlot()), slot);
}

QTEST_GUILESS_MAIN(tst_AnswerRules)
#include "tst_AnswerRules.moc"
