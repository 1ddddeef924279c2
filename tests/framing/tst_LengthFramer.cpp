#include "FramerFeed.h"
#include "framing/LengthFramer.h"

#include <QTest>

Q_DECLARE_METATYPE(LengthField)

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

QByteArray withFlag(const char* hexText, const char* flag) {
    return hex(hexText) + flag;
}

} // namespace

class tst_LengthFramer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frames_data();
    void frames();
    void fieldOutsideItsSizes_data();
    void fieldOutsideItsSizes();
};

void tst_LengthFramer::frames_data() {
    using Counts = LengthField::Counts;
    QTest::addColumn<LengthField>("field");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QByteArrayList>("frames");
    QTest::newRow("one byte, payload") << LengthField{0, 1, true, Counts::Payload, 0} << hex("02aabb01cc")
                                       << QByteArrayList{hex("02aabb"), hex("01cc")};
    QTest::newRow("empty payload") << LengthField{0, 1, true, Counts::Payload, 0} << hex("000001ff")
                                   << QByteArrayList{hex("00"), hex("00"), hex("01ff")};
    QTest::newRow("after a header, with a check after the payload")
        << LengthField{1, 1, true, Counts::Payload, 2} << hex("7e03616263c1c27e00d1d2")
        << QByteArrayList{hex("7e03616263c1c2"), hex("7e00d1d2")};
    QTest::newRow("two bytes big-endian, whole frame")
        << LengthField{0, 2, true, Counts::WholeFrame, 0} << hex("0005aabbcc0002")
        << QByteArrayList{hex("0005aabbcc"), hex("0002")};
    QTest::newRow("two bytes little-endian") << LengthField{0, 2, false, Counts::Payload, 0}
                                             << hex("0300616263") << QByteArrayList{hex("0300616263")};
    QTest::newRow("four bytes little-endian")
        << LengthField{2, 4, false, Counts::Payload, 0} << hex("abcd01000000ee")
        << QByteArrayList{hex("abcd01000000ee")};
    QTest::newRow("count less what it leaves out")
        << LengthField{0, 1, true, Counts::WholeFrame, -1} << hex("04aabbcc")
        << QByteArrayList{hex("04aabb"), withFlag("cc", " [unfinished]")};
    QTest::newRow("a length shorter than the field itself lies")
        << LengthField{1, 1, true, Counts::WholeFrame, 0} << hex("aa01bb03cc")
        << QByteArrayList{withFlag("aa01", " [bad length]"), hex("bb03cc")};
    QTest::newRow("a length past the bound is cut there")
        << LengthField{0, 1, true, Counts::Payload, 0} << hex("ff0102030405060708") + hex("02aabb")
        << QByteArrayList{withFlag("ff01020304050607", " [cut]"), withFlag("0802aabb", " [unfinished]")};
    QTest::newRow("a frame that never completes")
        << LengthField{0, 2, true, Counts::Payload, 0} << hex("0004aa")
        << QByteArrayList{withFlag("0004aa", " [unfinished]")};
    QTest::newRow("four bytes of the largest count")
        << LengthField{0, 4, true, Counts::Payload, 4} << hex("ffffffff00")
        << QByteArrayList{withFlag("ffffffff00", " [unfinished]")};
}

void tst_LengthFramer::frames() {
    QFETCH(LengthField, field);
    QFETCH(QByteArray, stream);
    QFETCH(QByteArrayList, frames);
    const FramerFactory make = [&] { return std::make_unique<LengthFramer>(field); };
    COMPARE_IN_EVERY_CUT(make, stream, frames, 8);
}

void tst_LengthFramer::fieldOutsideItsSizes_data() {
    QTest::addColumn<LengthField>("field");
    QTest::newRow("three bytes") << LengthField{0, 3, true, LengthField::Counts::Payload, 0};
    QTest::newRow("no bytes") << LengthField{0, 0, true, LengthField::Counts::Payload, 0};
    QTest::newRow("before the frame") << LengthField{-1, 1, true, LengthField::Counts::Payload, 0};
}

void tst_LengthFramer::fieldOutsideItsSizes() {
    QFETCH(LengthField, field);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, LengthFramer{field});
}

QTEST_GUILESS_MAIN(tst_LengthFramer)
#include "tst_LengthFramer.moc"
