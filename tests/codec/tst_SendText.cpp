/*
 * Checks the expansion of typed text into the bytes to send. The text is read from left to right,
 * and colon, caret, tilde and open brace start escapes for time and counters, control characters,
 * one hex byte and a list of hex bytes. The clock is passed in as a function, so the results do
 * not depend on the real time. Counters belong to the caller and are advanced in place, which lets
 * one expansion continue from the previous one. The built-in test strings are run through the same
 * expansion.
 */
#include "codec/SendText.h"

#include <QTest>
#include <climits>

namespace {

// 2024-03-07 09:05:02.987, local time.
QDateTime fixedMoment() {
    // Month, day, hour, minute and second are all below ten, so a missing leading zero would show.
    // 987 ms tells truncation to 98 from rounding to 99.
    return QDateTime(QDate(2024, 3, 7), QTime(9, 5, 2, 987));
}

// Starts with fresh counters on each call, so it suits only tests that do not look at counter
// state afterwards.
QByteArray expand(QByteArrayView text) {
    SendCounters counters;
    return ExpandSendText(text, counters, fixedMoment);
}

} // namespace

class tst_SendText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void escapes_data();
    void escapes();
    void timeSlices_data();
    void timeSlices();
    void everyTimeEscapeReadsTheClock();
    void counters_data();
    void counters();
    void countersAdvanceAcrossExpansions();
    void testStrings_data();
    void testStrings();
    void allByteValuesListExpandsToEveryByte();
};

void tst_SendText::escapes_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("plain") << QByteArray("Hello, world") << QByteArray("Hello, world");
    // The explicit length keeps the bytes after the NUL; without it the literal would end at "a".
    QTest::newRow("nul and high bytes pass")
        << QByteArray("a\0b\xC7\xD1", 5) << QByteArray("a\0b\xC7\xD1", 5);
    QTest::newRow("closing brace outside a list") << QByteArray("a}b") << QByteArray("a}b");

    QTest::newRow("unknown colon code vanishes") << QByteArray("A:xB") << QByteArray("AB");
    QTest::newRow("colon colon") << QByteArray("::") << QByteArray();
    QTest::newRow("lower-case codes are unknown") << QByteArray(":m:d:h:n:s:z") << QByteArray();
    // The colon consumes exactly one byte, here 0xC7, and leaves 0xD1 behind. "B" is joined
    // separately because it is a hex digit and would extend the \xD1 escape.
    QTest::newRow("colon eats a lead byte") << QByteArray("A:\xC7\xD1") + "B" << QByteArray("A\xD1") + "B";

    QTest::newRow("caret upper") << QByteArray("^M^J") << QByteArray("\r\n");
    // Letter case does not matter: both M (0x4D) and m give 0x0D, that is, the upper-case code
    // minus 0x40.
    QTest::newRow("caret lower") << QByteArray("^m^j") << QByteArray("\r\n");
    QTest::newRow("caret at") << QByteArray("^@") << QByteArray(1, '\0');
    QTest::newRow("caret escape") << QByteArray("^[") << QByteArray("\x1B");
    QTest::newRow("caret caret") << QByteArray("^^") << QByteArray("\x1E");
    // Braces are exceptions to the subtraction and stand for themselves, which is how a literal
    // open brace can be sent.
    QTest::newRow("caret open brace") << QByteArray("^{") << QByteArray("{");
    QTest::newRow("caret close brace") << QByteArray("^}") << QByteArray("}");
    // 0x31 - 0x40 is negative and wraps within a byte to 0xF1.
    QTest::newRow("caret digit wraps") << QByteArray("^1") << QByteArray("\xF1");

    QTest::newRow("tilde pairs") << QByteArray("~41~4a") << QByteArray("AJ");
    // Digits are converted without a validity check. G continues the letters as 16, so ~4G is 4 *
    // 16 + 16 = 0x50.
    QTest::newRow("tilde G is sixteen") << QByteArray("~4G") << QByteArray("\x50");
    // After a tilde a blank is taken as the first digit: 0x20 - 0x30 = -16, times 16 is -256,
    // which leaves 0 in the low byte, and the 1 is added to that. Inside braces a blank separates
    // groups instead.
    QTest::newRow("tilde blank is not skipped") << QByteArray("~ 1") << QByteArray("\x01");
    QTest::newRow("tilde colon is ten") << QByteArray("~:0") << QByteArray("\xA0");
    // The byte counts as unsigned with the letter offset 0x37: 0xB0 - 0x37 = 0x79, and 0x79 * 16 =
    // 0x790 keeps 0x90.
    QTest::newRow("tilde high byte") << QByteArray("~\xB0") + "0" << QByteArray("\x90");

    QTest::newRow("braces with blanks") << QByteArray("{ 41 42 }") << QByteArray("AB");
    QTest::newRow("braces packed") << QByteArray("{4142}") << QByteArray("AB");
    QTest::newRow("braces single digits") << QByteArray("{1 2}") << QByteArray("\x01\x02");
    // A closing brace completes a group of one digit, so 123 gives 0x12 and then 0x03.
    QTest::newRow("braces odd digits") << QByteArray("{123}") << QByteArray("\x12\x03");
    QTest::newRow("braces empty") << QByteArray("{}") << QByteArray();
    QTest::newRow("braces blank") << QByteArray("{ }") << QByteArray();
    QTest::newRow("braces then text") << QByteArray("{41}X") << QByteArray("AX");
    // Inside a list these characters lose their escape meaning. Colon is 10, giving 0xA0; caret is
    // 0x5E - 0x37 = 0x27 and tilde is 0x7E - 0x37 = 0x47, and both leave 0x70 after the shift.
    QTest::newRow("escapes are digits inside braces") << QByteArray("{:0^0~0}") << QByteArray("\xA0\x70\x70");
    // 0x7B - 0x37 = 0x44, shifted to 0x440, keeps 0x40, which is "@".
    QTest::newRow("second open brace is a digit") << QByteArray("{{0}") << QByteArray("@");

    // Unfinished escapes at the end of the text contribute nothing.
    QTest::newRow("ends with colon") << QByteArray("A:") << QByteArray("A");
    QTest::newRow("ends with caret") << QByteArray("A^") << QByteArray("A");
    QTest::newRow("ends with tilde") << QByteArray("A~") << QByteArray("A");
    QTest::newRow("ends with open brace") << QByteArray("A{") << QByteArray("A");
    QTest::newRow("unclosed list keeps its whole groups") << QByteArray("{41 42") << QByteArray("AB");
    // Our choice for a group cut off by the end: its lone first digit yields nothing.
    QTest::newRow("tilde with one digit") << QByteArray("A~4") << QByteArray("A");
    // Unlike {123}, where the brace closes the group, the end of the text drops the lone 4.
    QTest::newRow("brace digit without partner") << QByteArray("{41 4") << QByteArray("A");
}

void tst_SendText::escapes() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(expand(text), expected);
}

void tst_SendText::timeSlices_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QByteArray>("expected");

    const QDateTime moment = fixedMoment();
    QTest::newRow("year") << QByteArray(":Y") << moment << QByteArray("2024");
    QTest::newRow("short year") << QByteArray(":y") << moment << QByteArray("24");
    QTest::newRow("month") << QByteArray(":M") << moment << QByteArray("03");
    QTest::newRow("day") << QByteArray(":D") << moment << QByteArray("07");
    QTest::newRow("hour") << QByteArray(":H") << moment << QByteArray("09");
    QTest::newRow("minute") << QByteArray(":N") << moment << QByteArray("05");
    QTest::newRow("second") << QByteArray(":S") << moment << QByteArray("02");
    QTest::newRow("hundredths truncated") << QByteArray(":Z") << moment << QByteArray("98");
    // 9 ms is less than one hundredth, so the result is 00, still two digits wide.
    QTest::newRow("hundredths of few ms")
        << QByteArray(":Z") << QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0, 9)) << QByteArray("00");
    QTest::newRow("afternoon in 24 hours")
        << QByteArray(":H:N") << QDateTime(QDate(1999, 12, 31), QTime(23, 59)) << QByteArray("2359");
    QTest::newRow("all eight") << QByteArray(":Y:y:M:D:H:N:S:Z") << moment
                               << QByteArray("202424030709050298");
}

void tst_SendText::timeSlices() {
    QFETCH(QByteArray, text);
    QFETCH(QDateTime, moment);
    QFETCH(QByteArray, expected);
    SendCounters counters;
    QCOMPARE(ExpandSendText(text, counters, [&] { return moment; }), expected);
}

void tst_SendText::everyTimeEscapeReadsTheClock() {
    QDateTime moment = fixedMoment();
    SendCounters counters;
    // The clock moves on one second before it answers, so the three escapes read 03, 04 and 05. A
    // time cached for the whole expansion would repeat 03.
    const QByteArray expanded = ExpandSendText(":S-:S-:S", counters, [&] {
        moment = moment.addSecs(1);
        return moment;
    });
    QCOMPARE(expanded, QByteArray("03-04-05"));
}

void tst_SendText::counters_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("shortBefore");
    QTest::addColumn<int>("longBefore");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("shortAfter");
    QTest::addColumn<int>("longAfter");

    QTest::newRow("minimum widths") << QByteArray(":c:C") << 0 << 0 << QByteArray("000000") << 1 << 1;
    // The value is written before it is advanced: 8 gives 08 then 09 and leaves 10, while 98 gives
    // 0098 then 0099 and leaves 100.
    QTest::newRow("each use advances")
        << QByteArray(":c:c:C:C") << 8 << 98 << QByteArray("080900980099") << 10 << 100;
    QTest::newRow("short grows past two digits")
        << QByteArray(":c") << 100 << 0 << QByteArray("100") << 101 << 0;
    QTest::newRow("long grows past four digits")
        << QByteArray(":C") << 0 << 10000 << QByteArray("10000") << 0 << 10001;
    // Past the type's range a counter starts again at 0 instead of overflowing.
    QTest::newRow("short at its limit")
        << QByteArray(":c") << INT_MAX << 0 << QByteArray("2147483647") << 0 << 0;
    QTest::newRow("long at its limit")
        << QByteArray(":C") << 0 << INT_MAX << QByteArray("2147483647") << 0 << 0;
    // The minus sign does not count towards the two digits, and advancing goes towards zero, from
    // -5 to -4.
    QTest::newRow("negative keeps the width after the sign")
        << QByteArray(":c") << -5 << 0 << QByteArray("-05") << -4 << 0;
    QTest::newRow("lowest value") << QByteArray(":C") << 0 << INT_MIN << QByteArray("-2147483648") << 0
                                  << INT_MIN + 1;
    // The letters count only after a colon; ^c is the control byte 0x03 and leaves both counters
    // alone.
    QTest::newRow("untouched without escapes")
        << QByteArray("c C ^c") << 3 << 4 << QByteArray("c C \x03") << 3 << 4;
}

void tst_SendText::counters() {
    QFETCH(QByteArray, text);
    QFETCH(int, shortBefore);
    QFETCH(int, longBefore);
    QFETCH(QByteArray, expected);
    QFETCH(int, shortAfter);
    QFETCH(int, longAfter);
    SendCounters counters{shortBefore, longBefore};
    QCOMPARE(ExpandSendText(text, counters, fixedMoment), expected);
    QCOMPARE(counters.ShortCount, shortAfter);
    QCOMPARE(counters.LongCount, longAfter);
}

// The same counters object serves both calls, so the second one starts from 1 and 1.
void tst_SendText::countersAdvanceAcrossExpansions() {
    SendCounters counters;
    QCOMPARE(ExpandSendText(":c:C", counters, fixedMoment), QByteArray("000000"));
    QCOMPARE(ExpandSendText(":c:C", counters, fixedMoment), QByteArray("010001"));
}

void tst_SendText::testStrings_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("digits") << 0 << QByteArray("0123456789");
    QTest::newRow("capitals") << 1 << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QTest::newRow("small letters") << 2 << QByteArray("abcdefghijklmnopqrstuvwxyz");
}

void tst_SendText::testStrings() {
    QFETCH(int, tag);
    QFETCH(QByteArray, text);
    QCOMPARE(SendTextTestString(tag), text);
    // These strings contain no escape characters, so expansion must return them unchanged.
    QCOMPARE(expand(text), text);
}

void tst_SendText::allByteValuesListExpandsToEveryByte() {
    const QByteArray list = SendTextTestString(3);
    // 256 groups of two digits and a blank make 768 characters, and the two braces bring it to
    // 770.
    QCOMPARE(list.size(), 770);
    QVERIFY(list.startsWith("{00 01 02 "));
    QVERIFY(list.endsWith("FE FF }"));
    // A tag without a string of its own, here -1, yields the full byte list.
    QCOMPARE(SendTextTestString(-1), list);

    QByteArray everyByte(256, '\0');
    for (int value = 0; value < 256; ++value)
        everyByte[value] = static_cast<char>(value);
    QCOMPARE(expand(list), everyByte);
}

QTEST_GUILESS_MAIN(tst_SendText)
#include "tst_SendText.moc"
