/*
 * Compares decodePair() with the platform's conversion for 128 lead bytes times 256 trail bytes,
 * 32768 pairs, and then checks a few pairs against fixed values. A pair that is not one character
 * must decode to 0.
 */
#include "platform/CodePage949.h"
#include "platform/CodePage949Pairs.h"

#include <QSet>
#include <QTest>

class tst_CodePage949Pairs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void agreesWithPlatformConversion();
    void knownPairs();
};

// The table must show every pair exactly as the platform's conversion reads it.
void tst_CodePage949Pairs::agreesWithPlatformConversion() {
    QSet<char16_t> syllables;
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int trail = 0; trail <= 0xFF; ++trail) {
            const char pair[] = {char(lead), char(trail)};
            const QString text = CodePage949::toUnicode(QByteArray(pair, 2));
            // Text of two characters means the bytes were read separately, and a question mark
            // means they have no character; both count as 0.
            const char16_t expected =
                text.size() == 1 && text != QLatin1String("?") ? text.at(0).unicode() : 0;
            const char16_t actual = CodePage949::decodePair(uchar(lead), uchar(trail));
            if (actual != expected)
                QFAIL(qPrintable(QStringLiteral("%1 %2: %3 instead of %4")
                                     .arg(lead, 2, 16)
                                     .arg(trail, 2, 16)
                                     .arg(int(actual), 4, 16)
                                     .arg(int(expected), 4, 16)));
            if (actual >= u'가' && actual <= u'힣')
                syllables.insert(actual);
        }
    }
    // Code page 949 holds every modern Hangul syllable: KS X 1001's and the extension's.
    QCOMPARE(syllables.size(), 11172);
}

void tst_CodePage949Pairs::knownPairs() {
    QCOMPARE(CodePage949::decodePair(0xB0, 0xA1), u'가');
    QCOMPARE(CodePage949::decodePair(0x8C, 0x63), u'똠');
    // 0x0D cannot be a trail byte, and 0x41 is plain ASCII, not a lead byte.
    QCOMPARE(CodePage949::decodePair(0xB0, 0x0D), u'\0');
    QCOMPARE(CodePage949::decodePair(0x41, 0x42), u'\0');
}

QTEST_GUILESS_MAIN(tst_CodePage949Pairs)
#include "tst_CodePage949Pairs.moc"
