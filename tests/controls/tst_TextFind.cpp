#include "ModelRowsFixture.h"
#include "controls/TextFind.h"

#include <QTest>

Q_DECLARE_METATYPE(FindQuery::Kind)

class tst_TextFind : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void find_data();
    void find();
};

void tst_TextFind::parse_data() {
    QTest::addColumn<FindQuery::Kind>("kind");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("text") << FindQuery::Kind::Text << QStringLiteral("OK") << true << QByteArray("OK");
    QTest::newRow("text in code page 949")
        << FindQuery::Kind::Text << QStringLiteral("가") << true << QByteArray("\xB0\xA1");
    QTest::newRow("hex with blanks") << FindQuery::Kind::Bytes << QStringLiteral("01 03 00 6B") << true
                                     << QByteArray("\x01\x03\x00\x6B", 4);
    QTest::newRow("hex without") << FindQuery::Kind::Bytes << QStringLiteral("0d0A") << true
                                 << QByteArray("\r\n");
    QTest::newRow("odd digits") << FindQuery::Kind::Bytes << QStringLiteral("01 0") << false << QByteArray();
    QTest::newRow("not hex") << FindQuery::Kind::Bytes << QStringLiteral("0g") << false << QByteArray();
    QTest::newRow("bad expression") << FindQuery::Kind::Expression << QStringLiteral("a(") << false
                                    << QByteArray();
    QTest::newRow("expression") << FindQuery::Kind::Expression << QStringLiteral("a+b") << true
                                << QByteArray();
}

void tst_TextFind::parse() {
    QFETCH(FindQuery::Kind, kind);
    QFETCH(QString, pattern);
    QFETCH(bool, valid);
    QFETCH(QByteArray, bytes);
    const FindQuery::Parsed parsed = FindQuery::parse(kind, pattern);
    QCOMPARE(parsed.query.has_value(), valid);
    QCOMPARE(parsed.error.isEmpty(), valid);
    if (valid && kind != FindQuery::Kind::Expression)
        QCOMPARE(parsed.query->bytes, bytes);
}

// Rows of 8: "xOK" + 0d 0a as digits + "O" wraps into "K" + "가" + "z", then a line end and "OK".
void tst_TextFind::find_data() {
    QTest::addColumn<FindQuery::Kind>("kind");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("spans"); // row:column-row:column, end not included
    QTest::newRow("text, thrice") << FindQuery::Kind::Text << QStringLiteral("OK")
                                  << QStringLiteral("0:1-0:3 0:7-1:1 2:0-2:2");
    QTest::newRow("text across a wrap")
        << FindQuery::Kind::Text << QStringLiteral("OK가") << QStringLiteral("0:7-1:3");
    QTest::newRow("not across a line end") << FindQuery::Kind::Text << QStringLiteral("zO") << QString();
    QTest::newRow("hex: a marked byte")
        << FindQuery::Kind::Bytes << QStringLiteral("0d 0a 4f") << QStringLiteral("0:3-0:8");
    QTest::newRow("hex: a double-byte character")
        << FindQuery::Kind::Bytes << QStringLiteral("4b b0 a1") << QStringLiteral("1:0-1:3");
    QTest::newRow("hex: across rows and reads")
        << FindQuery::Kind::Bytes << QStringLiteral("7a 4f 4b") << QStringLiteral("1:3-2:2");
    QTest::newRow("expression") << FindQuery::Kind::Expression << QStringLiteral("O.")
                                << QStringLiteral("0:1-0:3 0:7-1:1 2:0-2:2");
}

void tst_TextFind::find() {
    QFETCH(FindQuery::Kind, kind);
    QFETCH(QString, pattern);
    QFETCH(QString, spans);
    ModelRowsFixture fixture;
    fixture.text("xOK").digits("0d0a").text("OK\xB0\xA1z").line().text("OK");
    QStringList found;
    for (const CellSpan& span : findInRows(fixture.rows, *FindQuery::parse(kind, pattern).query))
        found += QStringLiteral("%1:%2-%3:%4")
                     .arg(span.from.row)
                     .arg(span.from.column)
                     .arg(span.to.row)
                     .arg(span.to.column);
    QCOMPARE(found.join(QLatin1Char(' ')), spans);
}

QTEST_GUILESS_MAIN(tst_TextFind)
#include "tst_TextFind.moc"
