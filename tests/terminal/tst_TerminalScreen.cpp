/*
 * Feeds byte sequences to a TerminalScreen and checks the text, cursor position, cell colours and
 * bell count that result. Each table row starts from a fresh screen, which the expected values
 * take to be 27 columns by 20 rows. interpretsBytes runs every row twice, in one piece and byte by
 * byte, so parser state must survive between feeds. Expected positions count from 0, while the
 * positions inside escape sequences count from 1.
 */
#include "terminal/TerminalScreen.h"

#include <QTest>

namespace {

// The screen as text: trailing blanks and empty rows at the bottom dropped, rows joined by "\n".
QString screenText(const TerminalScreen& screen) {
    QStringList rows;
    for (int row = 0; row < TerminalScreen::Rows; ++row) {
        QString text = screen.rowText(row);
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        rows << text;
    }
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows.join(QLatin1Char('\n'));
}

QString describe(const TerminalScreen::Attributes& attributes) {
    // Indexed by the numeric value of the colour, so the order has to follow the enum, with the
    // default colour last.
    static const char* const names[] = {"black",   "red",  "green", "yellow", "blue",
                                        "magenta", "cyan", "white", "default"};
    QString text = QStringLiteral("%1 on %2")
                       .arg(QLatin1String(names[static_cast<int>(attributes.foreground)]),
                            QLatin1String(names[static_cast<int>(attributes.background)]));
    if (attributes.bold)
        text += QStringLiteral(" bold");
    if (attributes.inverse)
        text += QStringLiteral(" inverse");
    return text;
}

// Puts no line break after the last number, so the cursor stays on that line.
QByteArray numberedLines(int count) {
    QByteArrayList lines;
    for (int i = 0; i < count; ++i)
        lines << QByteArray::number(i);
    return lines.join("\r\n");
}

} // namespace

class tst_TerminalScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void interpretsBytes_data();
    void interpretsBytes();
    void colours_data();
    void colours();
    void countsBells();
    void eraseAllResetsEverything();
};

void tst_TerminalScreen::interpretsBytes_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    const QString fullRow(TerminalScreen::Columns, QLatin1Char('a'));
    const QByteArray fullRowBytes(TerminalScreen::Columns, 'a');

    QTest::newRow("plain text") << QByteArray("abc") << "abc" << 0 << 3;
    QTest::newRow("cr lf") << QByteArray("ab\r\ncd") << "ab\ncd" << 1 << 2;
    // A line feed alone moves down only: cd starts in column 2 and leaves the cursor in 4.
    QTest::newRow("lf keeps the column") << QByteArray("ab\ncd") << "ab\n  cd" << 1 << 4;
    QTest::newRow("backspace then overwrite") << QByteArray("abc\bX") << "abX" << 0 << 3;
    QTest::newRow("backspace stops at the left") << QByteArray("\b\ba") << "a" << 0 << 1;
    QTest::newRow("tab") << QByteArray("a\tb") << "a       b" << 0 << 9;
    // Tab stops lie at 8, 16 and 24; the fourth tab is held at 26, the last column, where x is
    // then written.
    QTest::newRow("tab stops at the last column")
        << QByteArray("\t\t\t\tx") << QString(26, QLatin1Char(' ')) + "x" << 0 << 26;
    QTest::newRow("bell is not shown") << QByteArray("a\ab") << "ab" << 0 << 2;
    // Wrapping is put off: the cursor waits in column 26 until another character needs the next
    // row.
    QTest::newRow("full row parks in the last column") << fullRowBytes << fullRow << 0 << 26;
    QTest::newRow("full row then cr lf adds no blank row")
        << fullRowBytes + "\r\nb" << fullRow + "\nb" << 1 << 1;
    QTest::newRow("next character wraps") << fullRowBytes + "b" << fullRow + "\nb" << 1 << 1;
    // 21 lines on 20 rows push out the first one; mid(3) cuts its three bytes, 0, CR and LF, from
    // the expected text.
    QTest::newRow("scrolls at the bottom")
        << numberedLines(21) << QString::fromLatin1(numberedLines(21).mid(3)).remove(QLatin1Char('\r')) << 19
        << 2;
    QTest::newRow("cup") << QByteArray("\x1b[5;10H") << "" << 4 << 9;
    QTest::newRow("cup defaults to home") << QByteArray("abc\x1b[H") << "abc" << 0 << 0;
    QTest::newRow("cup clamps") << QByteArray("\x1b[99;99H") << "" << 19 << 26;
    QTest::newRow("hvp") << QByteArray("\x1b[3;4f") << "" << 2 << 3;
    // Counted from 0, the cursor goes from row 8 to 6 to 11, and from column 8 to 11 to 7.
    QTest::newRow("cuu cud cuf cub") << QByteArray("\x1b[9;9H\x1b[2A\x1b[5B\x1b[3C\x1b[4D") << "" << 11 << 7;
    QTest::newRow("cuu clamps at the top") << QByteArray("\x1b[5A") << "" << 0 << 0;
    QTest::newRow("zero counts as one") << QByteArray("abc\x1b[0D") << "abc" << 0 << 2;
    // The number is too big for a 64-bit integer; it must still end in the bottom row and not
    // overflow into some other move.
    QTest::newRow("huge parameter") << QByteArray("\x1b[99999999999999999999B") << "" << 19 << 0;
    QTest::newRow("save and restore, csi") << QByteArray("\x1b[3;3H\x1b[s\x1b[H\x1b[u") << "" << 2 << 2;
    // The literal is split because a hex escape takes in all hex digits after it: \x1b7 would be
    // read as one number.
    QTest::newRow("save and restore, esc") << QByteArray("\x1b[3;3H\x1b"
                                                         "7\x1b[H\x1b"
                                                         "8")
                                           << "" << 2 << 2;
    QTest::newRow("el to the end") << QByteArray("abcdef\x1b[3D\x1b[K") << "abc" << 0 << 3;
    // The cell under the cursor, column 3, is erased too, so four blanks stand before ef.
    QTest::newRow("el to the start") << QByteArray("abcdef\x1b[3D\x1b[1K") << "    ef" << 0 << 3;
    QTest::newRow("el whole line") << QByteArray("abc\x1b[2K") << "" << 0 << 3;
    QTest::newRow("ed below") << QByteArray("ab\r\ncd\r\nef\x1b[2;2H\x1b[J") << "ab\nc" << 1 << 1;
    // Erasing upwards takes the cursor's cell with it, which here clears the d as well.
    QTest::newRow("ed above") << QByteArray("ab\r\ncd\r\nef\x1b[2;2H\x1b[1J") << "\n\nef" << 1 << 1;
    QTest::newRow("ed all keeps the cursor") << QByteArray("ab\r\ncd\x1b[2J") << "" << 1 << 2;
    // The cursor is in the top row, so the contents move down a row instead; its column stays 1,
    // where b lands.
    QTest::newRow("reverse index scrolls down at the top") << QByteArray("a\x1bMb") << " b\na" << 0 << 2;
    QTest::newRow("next line") << QByteArray("ab\x1b"
                                             "Ec")
                               << "ab\nc" << 1 << 1;
    QTest::newRow("full reset") << QByteArray("ab\x1b"
                                              "c")
                                << "" << 0 << 0;
    QTest::newRow("hangul takes two columns") << QByteArray("\xC7\xD1\xB1\xDB!") << "한글!" << 0 << 5;
    // 0x41 is the letter A on its own, but after a lead byte it is the second half of a character.
    QTest::newRow("letter as trail byte") << QByteArray("\x81\x41") << "갂" << 0 << 2;
    // One free column is too narrow for a double-width character, so it moves to the next row
    // whole and column 26 stays blank.
    QTest::newRow("hangul wraps whole from the last column")
        << QByteArray(26, 'a') + "\xC7\xD1" << QString(26, QLatin1Char('a')) + "\n한" << 1 << 2;
    QTest::newRow("hangul ends in the last column")
        << QByteArray(25, 'a') + "\xC7\xD1" << QString(25, QLatin1Char('a')) + "한" << 0 << 26;
    QTest::newRow("writing on a right half blanks the left")
        << QByteArray("\xC7\xD1\x1b[Dx") << " x" << 0 << 2;
    QTest::newRow("writing on a left half blanks the right") << QByteArray("\xC7\xD1\rx") << "x" << 0 << 1;
    // The cursor stands on column 2, the right half of the character in columns 1 and 2; half a
    // character must not stay behind in column 1.
    QTest::newRow("erasing a right half blanks the left") << QByteArray("a\xC7\xD1"
                                                                        "b\x1b[2D\x1b[K")
                                                          << "a" << 0 << 2;
    QTest::newRow("text over a wide character's middle blanks the far half")
        << QByteArray("\xC7\xD1\xB1\xDB\x1b[2Gxy") << " xy" << 0 << 3;
    QTest::newRow("text over whole wide characters")
        << QByteArray("\xC7\xD1\xB1\xDB\rab") << "ab글" << 0 << 2;
    QTest::newRow("long text wraps over rows")
        << QByteArray(60, 'a') << fullRow + "\n" + fullRow + "\naaaaaa" << 2 << 6;
    // Text is taken eight bytes at a time: a byte that ends it stops it wherever it falls.
    const QByteArray text("abcdefghijklmnopqrstu");
    for (const char stop : {'\x1F', '\x7F', '\x80', '\xFF'}) {
        // The two control bytes leave nothing on screen, while 0x80 and 0xFF each show as one
        // question mark.
        const QString shown = stop == '\x80' || stop == '\xFF' ? QStringLiteral("?") : QString();
        // Offsets 0 to 17 put the stopping byte at each place in two blocks of eight and at the
        // start of a third.
        for (int at = 0; at <= 17; ++at) {
            QTest::addRow("text stopped by %02x after %d", static_cast<unsigned char>(stop), at)
                << text.left(at) + stop + text.mid(at)
                << QString::fromLatin1(text.left(at)) + shown + QString::fromLatin1(text.mid(at)) << 0
                << static_cast<int>(text.size() + shown.size());
        }
    }
    QTest::newRow("lead byte without a trail") << QByteArray("\xC7 x") << "? x" << 0 << 3;
    // The question mark fills column 0, the sequence moves the cursor from 1 to 2, and x lands
    // there.
    QTest::newRow("lead byte before a sequence") << QByteArray("\xC7\x1b[Cx") << "? x" << 0 << 3;
    QTest::newRow("bytes outside the code page") << QByteArray("\x80\xFF") << "??" << 0 << 2;
    QTest::newRow("unknown sequences consumed")
        << QByteArray("a\x1b[?25lb\x1b]0;title\ac\x1b(Bd\x1bP1$r\x1b\\e\x1b[5n\x1b[2 qf") << "abcdef" << 0
        << 6;
    QTest::newRow("cancel ends a sequence") << QByteArray("\x1b[31\x18x") << "x" << 0 << 1;
    // The carriage return acts at once and sets column 0, then the sequence goes on and moves two
    // columns right.
    QTest::newRow("controls act inside a sequence") << QByteArray("abc\x1b[2\rC") << "abc" << 0 << 2;
    QTest::newRow("text inside a string is skipped") << QByteArray("\x1b]\xC7\xD1\x1b[H\a!") << "!" << 0 << 1;
}

void tst_TerminalScreen::interpretsBytes() {
    QFETCH(QByteArray, input);
    QFETCH(QString, screen);
    QFETCH(int, row);
    QFETCH(int, column);

    // Chunks may split anything, so a byte at a time must end the same.
    TerminalScreen whole;
    TerminalScreen piecewise;
    whole.feed(input);
    for (const char byte : input)
        piecewise.feed(QByteArrayView(&byte, 1));

    for (const TerminalScreen* result : {&whole, &piecewise}) {
        QCOMPARE(screenText(*result), screen);
        QCOMPARE(result->cursorRow(), row);
        QCOMPARE(result->cursorColumn(), column);
    }
}

void tst_TerminalScreen::colours_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("attributes");

    QTest::newRow("plain") << QByteArray("a") << 0 << 0 << "default on default";
    QTest::newRow("foreground") << QByteArray("\x1b[31ma") << 0 << 0 << "red on default";
    QTest::newRow("several at once") << QByteArray("\x1b[37;44;1ma") << 0 << 0 << "white on blue bold";
    QTest::newRow("inverse") << QByteArray("\x1b[7ma") << 0 << 0 << "default on default inverse";
    QTest::newRow("reset") << QByteArray("\x1b[32;41;1;7m\x1b[0ma") << 0 << 0 << "default on default";
    QTest::newRow("empty reset") << QByteArray("\x1b[32m\x1b[ma") << 0 << 0 << "default on default";
    QTest::newRow("defaults") << QByteArray("\x1b[32;41m\x1b[39;49ma") << 0 << 0 << "default on default";
    QTest::newRow("bold and inverse off")
        << QByteArray("\x1b[1;7m\x1b[22;27ma") << 0 << 0 << "default on default";
    // If only the 38 were skipped, the 5 and 1 would be taken for attributes of their own and the
    // 1 would turn on bold.
    QTest::newRow("palette colour skipped whole")
        << QByteArray("\x1b[38;5;1ma") << 0 << 0 << "default on default";
    // The 1, 7 and 3 are colour components, not bold and inverse; the 33 after them is applied
    // again as a normal colour.
    QTest::newRow("true colour skipped whole")
        << QByteArray("\x1b[48;2;1;7;3;33ma") << 0 << 0 << "yellow on default";
    QTest::newRow("earlier cells keep theirs")
        << QByteArray("\x1b[35ma\x1b[36mb") << 0 << 0 << "magenta on default";
    // Erased cells take the current background but not the current foreground.
    QTest::newRow("erase paints the background")
        << QByteArray("\x1b[31;42m\x1b[2J") << 5 << 5 << "default on green";
    QTest::newRow("scrolled in row takes the background")
        << QByteArray("\x1b[20H\x1b[44m\n") << 19 << 0 << "default on blue";
    QTest::newRow("restore brings the colours back") << QByteArray("\x1b[31m\x1b"
                                                                   "7\x1b[0m\x1b"
                                                                   "8a")
                                                     << 0 << 0 << "red on default";
    QTest::newRow("private sequence has no effect")
        << QByteArray("\x1b[?31ma") << 0 << 0 << "default on default";
}

void tst_TerminalScreen::colours() {
    QFETCH(QByteArray, input);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, attributes);

    TerminalScreen screen;
    screen.feed(input);
    QCOMPARE(describe(screen.cell(row, column).attributes), attributes);
}

void tst_TerminalScreen::countsBells() {
    TerminalScreen screen;
    // The second bell comes inside an unfinished sequence and still counts.
    screen.feed("\aa\x1b[\a");
    QCOMPARE(screen.bellCount(), quint64(2));
    // BEL ending an operating system command is a terminator, not a bell.
    screen.feed("\x1b]0;title\a");
    QCOMPARE(screen.bellCount(), quint64(2));
}

void tst_TerminalScreen::eraseAllResetsEverything() {
    TerminalScreen screen;
    // Leaves something behind for each kind of state: red text, a saved cursor at row 4, column 4,
    // and half a character.
    screen.feed("\x1b[31mab\r\ncd\x1b[5;5H\x1b[s\xC7");
    screen.eraseAll();
    QCOMPARE(screenText(screen), QString());
    QCOMPARE(screen.cursorRow(), 0);
    QCOMPARE(screen.cursorColumn(), 0);
    QCOMPARE(describe(screen.attributes()), QStringLiteral("default on default"));

    // The pending lead byte is gone (no "?") and the saved cursor is home again.
    screen.feed("x\x1b[u");
    QCOMPARE(screenText(screen), QStringLiteral("x"));
    QCOMPARE(describe(screen.cell(0, 0).attributes), QStringLiteral("default on default"));
    // x moves the cursor to column 1 and the restore brings it home; a save that outlived eraseAll
    // would give column 4.
    QCOMPARE(screen.cursorColumn(), 0);
}

QTEST_GUILESS_MAIN(tst_TerminalScreen)
#include "tst_TerminalScreen.moc"
