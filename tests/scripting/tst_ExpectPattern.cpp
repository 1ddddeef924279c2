#include "scripting/ExpectPattern.h"
#include "scripting/ScriptArguments.h"

#include <QTest>

class tst_ExpectPattern : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void find_data();
    void find();
    void refused_data();
    void refused();
    void describe();
};

void tst_ExpectPattern::find_data() {
    QTest::addColumn<bool>("regex");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<qsizetype>("searchFrom");
    QTest::addColumn<qsizetype>("start"); // -1: no match
    QTest::addColumn<qsizetype>("length");
    QTest::newRow("plain") << false << QByteArray("OK") << QByteArray("AT\r\nOK\r\n") << qsizetype(0)
                           << qsizetype(4) << qsizetype(2);
    QTest::newRow("plain, first of two")
        << false << QByteArray("OK") << QByteArray("OKOK") << qsizetype(0) << qsizetype(0) << qsizetype(2);
    QTest::newRow("plain, none") << false << QByteArray("OK") << QByteArray("O") << qsizetype(0)
                                 << qsizetype(-1) << qsizetype(0);
    // A match that straddles where the new bytes begin is found; one wholly before it was searched.
    QTest::newRow("straddles the new bytes")
        << false << QByteArray("OK") << QByteArray("xxOK") << qsizetype(3) << qsizetype(2) << qsizetype(2);
    QTest::newRow("bytes with zero and high values")
        << false << QByteArray::fromHex("0003ff") << QByteArray::fromHex("01000003ff") << qsizetype(0)
        << qsizetype(2) << qsizetype(3);
    QTest::newRow("regex") << true << QByteArray("OK\\r\\n") << QByteArray("AT\r\nOK\r\n") << qsizetype(0)
                           << qsizetype(4) << qsizetype(4);
    QTest::newRow("regex, over any byte")
        << true << QByteArray("\\x01\\x03[\\x00-\\xff]{2}") << QByteArray::fromHex("ff0103ff80")
        << qsizetype(0) << qsizetype(1) << qsizetype(4);
    QTest::newRow("regex, high bytes are Latin-1")
        << true << QByteArray("\\xe9+") << QByteArray("caf\xe9\xe9") << qsizetype(0) << qsizetype(3)
        << qsizetype(2);
    QTest::newRow("regex, searched whole")
        << true << QByteArray("A.C") << QByteArray("ABC") << qsizetype(3) << qsizetype(0) << qsizetype(3);
    QTest::newRow("regex, none") << true << QByteArray("^OK$") << QByteArray("NOK") << qsizetype(0)
                                 << qsizetype(-1) << qsizetype(0);
}

void tst_ExpectPattern::find() {
    QFETCH(bool, regex);
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, buffer);
    QFETCH(qsizetype, searchFrom);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);
    const ExpectPattern compiled = regex ? ExpectPattern::regex(pattern) : ExpectPattern::bytes(pattern);
    const std::optional<ExpectPattern::Match> match = compiled.find(buffer, searchFrom);
    QCOMPARE(match.has_value(), start >= 0);
    if (match) {
        QCOMPARE(match->start, start);
        QCOMPARE(match->length, length);
    }
}

void tst_ExpectPattern::refused_data() {
    QTest::addColumn<bool>("regex");
    QTest::addColumn<QByteArray>("pattern");
    QTest::newRow("no bytes") << false << QByteArray();
    QTest::newRow("unbalanced") << true << QByteArray("((");
    QTest::newRow("bad class") << true << QByteArray("[z-a]");
}

void tst_ExpectPattern::refused() {
    QFETCH(bool, regex);
    QFETCH(QByteArray, pattern);
    QVERIFY_THROWS_EXCEPTION(ArgumentError, regex ? static_cast<void>(ExpectPattern::regex(pattern))
                                                  : static_cast<void>(ExpectPattern::bytes(pattern)));
}

void tst_ExpectPattern::describe() {
    QCOMPARE(ExpectPattern::bytes("OK\r\n").describe(), QStringLiteral(R"("OK\r\n")"));
    QCOMPARE(ExpectPattern::regex("O.\\r").describe(), QStringLiteral(R"(re"O.\\r")"));
}

QTEST_APPLESS_MAIN(tst_ExpectPattern)
#include "tst_ExpectPattern.moc"
