#include "FramerFeed.h"
#include "framing/DelimiterFramer.h"

#include <QTest>

class tst_DelimiterFramer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frames_data();
    void frames();
    void endlessLineIsCut();
    void noEndIsRefused();
};

void tst_DelimiterFramer::frames_data() {
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("end");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QByteArrayList>("frames");
    QTest::newRow("lines") << QByteArray() << QByteArray("\r\n") << QByteArray("ab\r\ncd\r\n")
                           << QByteArrayList{"ab\r\n", "cd\r\n"};
    QTest::newRow("a lone CR is data")
        << QByteArray() << QByteArray("\r\n") << QByteArray("a\rb\r\n") << QByteArrayList{"a\rb\r\n"};
    QTest::newRow("empty lines") << QByteArray() << QByteArray("\r\n") << QByteArray("\r\n\r\n")
                                 << QByteArrayList{"\r\n", "\r\n"};
    QTest::newRow("unfinished tail") << QByteArray() << QByteArray("\x03")
                                     << QByteArray("\x02"
                                                   "A\x03\x02"
                                                   "B")
                                     << QByteArrayList{"\x02"
                                                       "A\x03",
                                                       "\x02"
                                                       "B [unfinished]"};
    QTest::newRow("overlapping end") << QByteArray() << QByteArray("aab") << QByteArray("xaaab-aab")
                                     << QByteArrayList{"xaaab", "-aab"};
    QTest::newRow("Modbus ASCII") << QByteArray(":") << QByteArray("\r\n")
                                  << QByteArray(":1103006B00037E\r\n:110306022B0000006455\r\n")
                                  << QByteArrayList{":1103006B00037E\r\n", ":110306022B0000006455\r\n"};
    QTest::newRow("noise before a start")
        << QByteArray(":") << QByteArray("\r\n") << QByteArray("\x00\xff:01\r\nzz:02\r\n", 14)
        << QByteArrayList{QByteArray("\x00\xff [unframed]", 13), ":01\r\n", "zz [unframed]", ":02\r\n"};
    QTest::newRow("end right after start is looked for after it")
        << QByteArray("<<") << QByteArray("<") << QByteArray("<<a<") << QByteArrayList{"<<a<"};
    QTest::newRow("start and end alike")
        << QByteArray("~") << QByteArray("~") << QByteArray("~ab~~cd~") << QByteArrayList{"~ab~", "~cd~"};
    QTest::newRow("noise with no start yet")
        << QByteArray("{") << QByteArray("}") << QByteArray("abc") << QByteArrayList{"abc [unfinished]"};
}

void tst_DelimiterFramer::frames() {
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, end);
    QFETCH(QByteArray, stream);
    QFETCH(QByteArrayList, frames);
    const FramerFactory make = [&] { return std::make_unique<DelimiterFramer>(start, end); };
    COMPARE_IN_EVERY_CUT(make, stream, frames, 4096);
}

// A device that never sends its line end: the frame stops at the bound, marked, and the rest goes on.
void tst_DelimiterFramer::endlessLineIsCut() {
    const FramerFactory make = [] { return std::make_unique<DelimiterFramer>(QByteArray(), "\n"); };
    const QByteArrayList frames{"abcd [cut]", "efgh [cut]", "ij\n", "k [unfinished]"};
    COMPARE_IN_EVERY_CUT(make, QByteArray("abcdefghij\nk"), frames, 4);
}

void tst_DelimiterFramer::noEndIsRefused() {
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DelimiterFramer(":", {}));
}

QTEST_GUILESS_MAIN(tst_DelimiterFramer)
#include "tst_DelimiterFramer.moc"
