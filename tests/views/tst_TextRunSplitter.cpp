#include "views/TextRunSplitter.h"

#include <QTest>

namespace {

// The runs as text: printable runs as they are, marked runs in brackets.
QByteArrayList runsOf(const QByteArray& bytes, bool secondDigitFirst) {
    QByteArrayList runs;
    TextRunSplitter splitter(bytes, secondDigitFirst);
    while (const std::optional<TextRunSplitter::Run> run = splitter.next()) {
        const QByteArray text = run->text.toByteArray();
        runs.append(run->marked ? '[' + text + ']' : text);
    }
    return runs;
}

QByteArray repeated(QByteArrayView piece, int times) {
    QByteArray text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

class tst_TextRunSplitter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splitsIntoRuns_data();
    void splitsIntoRuns();
    void showsEveryByteOnceInOrder();
};

void tst_TextRunSplitter::splitsIntoRuns_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("secondDigitFirst");
    QTest::addColumn<QByteArrayList>("runs");
    QTest::newRow("empty") << QByteArray() << false << QByteArrayList{};
    QTest::newRow("text") << QByteArray("Hello") << false << QByteArrayList{"Hello"};
    QTest::newRow("CR LF after text") << QByteArray("OK\r\n") << false << QByteArrayList{"OK", "[0d0a]"};
    QTest::newRow("edges of the printable range")
        << QByteArray("\x1f\x20\x7e\x7f") << false << QByteArrayList{"[1f]", " ~", "[7f]"};
    QTest::newRow("high bytes") << QByteArray("\x80\xff") << false << QByteArrayList{"[80ff]"};
    QTest::newRow("nul between letters")
        << QByteArray("a\0b", 3) << false << QByteArrayList{"a", "[00]", "b"};
    QTest::newRow("marked bytes first") << QByteArray("\x01x") << false << QByteArrayList{"[01]", "x"};
    QTest::newRow("64 marked bytes in one run")
        << QByteArray(64, '\x01') << false << QByteArrayList{'[' + repeated("01", 64) + ']'};
    QTest::newRow("65 marked bytes in two runs")
        << QByteArray(65, '\x01') << false << QByteArrayList{'[' + repeated("01", 64) + ']', "[01]"};
    QTest::newRow("second digit, then text") << QByteArray("\x1b"
                                                           "A")
                                             << true << QByteArrayList{"[b]", "A"};
    QTest::newRow("second digit joins the marked run")
        << QByteArray("\xab\xcd") << true << QByteArrayList{"[bcd]"};
    QTest::newRow("second digit of a long marked run")
        << QByteArray(65, '\xab') << true << QByteArrayList{"[b" + repeated("ab", 63) + ']', "[ab]"};
    QTest::newRow("second digit alone") << QByteArray("\x0f") << true << QByteArrayList{"[f]"};
}

void tst_TextRunSplitter::splitsIntoRuns() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, secondDigitFirst);
    QFETCH(QByteArrayList, runs);
    QCOMPARE(runsOf(bytes, secondDigitFirst), runs);
}

void tst_TextRunSplitter::showsEveryByteOnceInOrder() {
    QByteArray bytes;
    QByteArray shown;
    quint32 state = 2024;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1103515245U + 12345U;
        // Mostly text, with runs of marked bytes of every length.
        const auto byte =
            static_cast<unsigned char>(state >> 24 & 3 ? 0x20 + (state >> 16) % 95 : state >> 16);
        bytes.append(static_cast<char>(byte));
        shown += byte >= 0x20 && byte <= 0x7E ? QByteArray(1, static_cast<char>(byte))
                                              : QByteArray(1, static_cast<char>(byte)).toHex();
    }
    QByteArray joined;
    bool lastMarked = true;
    TextRunSplitter splitter(bytes);
    while (const std::optional<TextRunSplitter::Run> run = splitter.next()) {
        QVERIFY(!run->text.isEmpty());
        // Printable runs are as long as they can be: two never follow each other.
        QVERIFY(run->marked || lastMarked);
        lastMarked = run->marked;
        joined += run->text;
    }
    QCOMPARE(joined, shown);
}

QTEST_MAIN(tst_TextRunSplitter)
#include "tst_TextRunSplitter.moc"
