/*
 * Checks the code page 949 conversion in both directions. Each data row is converted from text to
 * bytes and back, and what has no counterpart on the other side must become a question mark.
 */
#include "platform/CodePage949.h"

#include <QTest>

class tst_CodePage949 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void convertsBothWays_data();
    void convertsBothWays();
    void unrepresentableBecomesQuestionMark();
};

void tst_CodePage949::convertsBothWays_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QStringLiteral("AT&L0\r\n") << QByteArray("AT&L0\r\n");
    QTest::newRow("hangul") << QStringLiteral("한글") << QByteArray("\xC7\xD1\xB1\xDB");
    // Outside KS X 1001: only Microsoft's extension holds these (ICU's "CP949" garbles them).
    QTest::newRow("extension") << QStringLiteral("똠햏") << QByteArray("\x8C\x63\xC1\x64");
    QTest::newRow("nul kept") << QString::fromUtf8("a\0b", 3) << QByteArray("a\0b", 3);
}

void tst_CodePage949::convertsBothWays() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(CodePage949::fromUnicode(text), bytes);
    QCOMPARE(CodePage949::toUnicode(bytes), text);
}

void tst_CodePage949::unrepresentableBecomesQuestionMark() {
    // The emoji takes two UTF-16 units but is one character, so it gives one question mark, not
    // two.
    QCOMPARE(CodePage949::fromUnicode(QStringLiteral("aกb😀c")), QByteArray("a?b?c"));
    // The literal is split because a hex escape takes in all hex digits that follow, and "b" is
    // one.
    QCOMPARE(CodePage949::toUnicode(QByteArray("a\xFF"
                                               "b")),
             QStringLiteral("a?b"));
}

QTEST_GUILESS_MAIN(tst_CodePage949)
#include "tst_CodePage949.moc"
