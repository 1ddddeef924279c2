#include "framing/DecoderRegistry.h"

#include <QTest>

class tst_NmeaDecoder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sentences_data();
    void sentences();
};

void tst_NmeaDecoder::sentences_data() {
    QTest::addColumn<QByteArray>("sentence");
    QTest::addColumn<QString>("line");
    QTest::addColumn<FrameCheck>("check");
    using Verdict = FrameCheck::Verdict;
    QTest::newRow("fix data")
        << QByteArray("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n")
        << "GP GGA (fix data): 123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,, · checksum ✓"
        << FrameCheck{Verdict::Good, {}};
    QTest::newRow("lower-case checksum")
        << QByteArray("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6a\r\n")
        << "GP RMC (recommended minimum): 123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W · "
           "checksum ✓"
        << FrameCheck{Verdict::Good, {}};
    QTest::newRow("wrong checksum")
        << QByteArray("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,E*6A\r\n")
        << "GP RMC (recommended minimum): 123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,E · "
           "checksum ✗ expected 78"
        << FrameCheck{Verdict::Bad, "78"};
    QTest::newRow("encapsulated")
        << QByteArray("!AIVDM,1,1,,B,177KQJ5000G?tO`K>RA1wUbN0TKH,0*5C\r\n")
        << "AI VDM (AIS message): 1,1,,B,177KQJ5000G?tO`K>RA1wUbN0TKH,0 · checksum ✓"
        << FrameCheck{Verdict::Good, {}};
    QTest::newRow("no checksum") << QByteArray("$GPGLL,4916.45,N,12311.12,W,225444,A\r\n")
                                 << "GP GLL (position): 4916.45,N,12311.12,W,225444,A · no checksum"
                                 << FrameCheck{};
    QTest::newRow("proprietary") << QByteArray("$PGRME,15.0,M,45.0,M,25.0,M*1C\r\n")
                                 << "PGRME: 15.0,M,45.0,M,25.0,M · checksum ✓"
                                 << FrameCheck{Verdict::Good, {}};
    QTest::newRow("a type the table does not name")
        << QByteArray("$GNXYZ,1*4F") << "GN XYZ: 1 · checksum ✓" << FrameCheck{Verdict::Good, {}};
    QTest::newRow("checksum cut short")
        << QByteArray("$GPXYZ,1*4\r\n") << "GP XYZ: 1 · checksum ✗ expected 51"
        << FrameCheck{Verdict::Bad, "51"};
    QTest::newRow("comma only after the star")
        << QByteArray("$GPGGA*56,") << "GP GGA (fix data) · checksum ✗ expected 56"
        << FrameCheck{Verdict::Bad, "56"};
    QTest::newRow("not a sentence") << QByteArray("GPGGA,1\r\n") << "not an NMEA sentence (9 bytes)"
                                    << FrameCheck{};
}

void tst_NmeaDecoder::sentences() {
    QFETCH(QByteArray, sentence);
    QFETCH(QString, line);
    QFETCH(FrameCheck, check);
    const std::unique_ptr<FrameDecoder> decoder = makeFrameDecoder("nmea");
    QVERIFY(decoder);
    Frame frame;
    frame.bytes = sentence;
    const DecodedFrame decoded = decoder->decode(frame);
    QCOMPARE(decoded.line, line);
    QCOMPARE(decoded.check, check);
    QCOMPARE(decoded.answers, std::nullopt);
}

QTEST_GUILESS_MAIN(tst_NmeaDecoder)
#include "tst_NmeaDecoder.moc"
