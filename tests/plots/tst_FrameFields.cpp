#include "ValuesText.h"
#include "plots/FrameFields.h"

#include <QTest>

namespace {

// A frame with a byte before the field, so every read is at an offset.
const QByteArray frame = QByteArray::fromHex("aa"
                                             "fe"
                                             "ff"
                                             "ff"
                                             "ff"
                                             "00"
                                             "00"
                                             "00"
                                             "00");

FrameField field(QByteArray fieldText) {
    const std::optional<QList<FrameField>> fields = parseFrameFields(fieldText);
    if (!fields || fields->size() != 1)
        qFatal("not one field: %s", fieldText.constData());
    return fields->front();
}

} // namespace

class tst_FrameFields : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reads_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("fieldText");
        QTest::addColumn<bool>("present");
        QTest::addColumn<double>("value");
        // 0x81 is 129 unsigned and -127 signed; each wider type in both byte orders.
        const QByteArray ints = QByteArray::fromHex("00"
                                                    "81"
                                                    "02"
                                                    "03"
                                                    "04");
        QTest::newRow("u8") << ints << QByteArray("@1:u8") << true << 129.0;
        QTest::newRow("i8") << ints << QByteArray("@1:i8") << true << -127.0;
        QTest::newRow("u16 le") << ints << QByteArray("@1:u16le") << true << double(0x0281);
        QTest::newRow("u16 be") << ints << QByteArray("@1:u16be") << true << double(0x8102);
        QTest::newRow("i16 le") << QByteArray::fromHex("00fe ff") << QByteArray("@1:i16le") << true << -2.0;
        QTest::newRow("i16 be") << QByteArray::fromHex("00ff fe") << QByteArray("@1:i16be") << true << -2.0;
        QTest::newRow("u32 le") << ints << QByteArray("@1:u32le") << true << double(0x04030281u);
        QTest::newRow("u32 be") << ints << QByteArray("@1:u32be") << true << double(0x81020304u);
        QTest::newRow("i32 le") << QByteArray::fromHex("00 feffffff") << QByteArray("@1:i32le") << true
                                << -2.0;
        QTest::newRow("i32 be") << QByteArray::fromHex("00 80000000") << QByteArray("@1:i32be") << true
                                << -2147483648.0;
        // 1.5f is 3fc00000, 1.5 is 3ff8000000000000.
        QTest::newRow("f32 le") << QByteArray::fromHex("00 0000c03f") << QByteArray("@1:f32le") << true
                                << 1.5;
        QTest::newRow("f32 be") << QByteArray::fromHex("00 3fc00000") << QByteArray("@1:f32be") << true
                                << 1.5;
        QTest::newRow("f64 le") << QByteArray::fromHex("00 000000000000f83f") << QByteArray("@1:f64le")
                                << true << 1.5;
        QTest::newRow("f64 be") << QByteArray::fromHex("00 3ff8000000000000") << QByteArray("@1:f64be")
                                << true << 1.5;
        QTest::newRow("little unless told") << ints << QByteArray("@1:u16") << true << double(0x0281);
        QTest::newRow("scale and offset")
            << QByteArray::fromHex("00 0190") << QByteArray("@1:i16be*0.1+-40") << true << 0.1 * 400 - 40;
        QTest::newRow("scale with exponent") << ints << QByteArray("@1:u8*1e+2+1") << true << 12901.0;
        QTest::newRow("field at the very end") << ints << QByteArray("@4:u8") << true << 4.0;
        QTest::newRow("frame too short") << ints << QByteArray("@2:u32") << false << 0.0;
        QTest::newRow("float not finite")
            << QByteArray::fromHex("0000807f") << QByteArray("@0:f32le") << false << 0.0;
    }
    void reads() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, fieldText);
        QFETCH(bool, present);
        QFETCH(double, value);
        const std::optional<double> read = field(fieldText).read(bytes);
        QCOMPARE(read.has_value(), present);
        if (present)
            QCOMPARE(*read, value);
    }

    void refusesWrongSpecs_data() {
        QTest::addColumn<QByteArray>("fieldText");
        QTest::newRow("no offset") << QByteArray("a:u8");
        QTest::newRow("negative offset") << QByteArray("a@-1:u8");
        QTest::newRow("unknown type") << QByteArray("a@0:u24");
        QTest::newRow("scale not a number") << QByteArray("a@0:u8*x");
        QTest::newRow("junk after type") << QByteArray("a@0:u8 x");
        QTest::newRow("second field wrong") << QByteArray("a@0:u8;b@1");
    }
    void refusesWrongSpecs() {
        QFETCH(QByteArray, fieldText);
        QVERIFY(!parseFrameFields(fieldText));
    }

    void specTextReadsBack() {
        const QByteArray fieldText = "temp@2:i16be*0.1+-40;@0:u8;count@4:u32le;v@8:f64be*2.5e-07";
        const std::optional<QList<FrameField>> fields = parseFrameFields(fieldText);
        QVERIFY(fields);
        QCOMPARE(frameFieldsText(*fields), fieldText);
        QCOMPARE(parseFrameFields(frameFieldsText(*fields)), fields);
    }

    // Fields the frame holds become values, named or numbered; a frame too short for all is
    // no sample.
    void readerTakesTheFieldsTheFrameHolds() {
        FrameFieldReader reader(*parseFrameFields("lo@0:u8;@1:u16be;far@8:u8"));
        PlotValues values;
        QVERIFY(reader.read(frame, values));
        QCOMPARE(valuesText(values), QByteArray("lo=170|2=65279|far=0"));
        values.clear();
        QVERIFY(reader.read(frame.first(3), values));
        QCOMPARE(valuesText(values), QByteArray("lo=170|2=65279"));
        values.clear();
        QVERIFY(!reader.read({}, values));
    }
};

QTEST_APPLESS_MAIN(tst_FrameFields)
#include "tst_FrameFields.moc"
