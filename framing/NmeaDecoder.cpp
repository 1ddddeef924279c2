#include "framing/NmeaDecoder.h"

#include "codec/Funcs.h"
#include "framing/LineText.h"

#include <QLatin1StringView>

namespace {

using namespace Qt::StringLiterals;

QLatin1StringView sentenceName(QByteArrayView type) {
    struct Name {
        const char* type;
        QLatin1StringView name;
    };
    static constexpr Name names[] = {
        {"GGA", "fix data"_L1},       {"RMC", "recommended minimum"_L1}, {"GLL", "position"_L1},
        {"GSA", "satellites used"_L1}, {"GSV", "satellites in view"_L1},  {"VTG", "track and speed"_L1},
        {"ZDA", "time and date"_L1},  {"HDT", "true heading"_L1},         {"GST", "position error"_L1},
        {"TXT", "text"_L1},           {"VDM", "AIS message"_L1},          {"VDO", "own AIS message"_L1},
    };
    for (const Name& entry : names) {
        if (type == entry.type)
            return entry.name;
    }
    return {};
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

DecodedFrame NmeaDecoder::describe(const Frame& frame, quint64) {
    QByteArrayView sentence = frame.bytes;
    while (sentence.endsWith('\r') || sentence.endsWith('\n'))
        sentence.chop(1);
    DecodedFrame decoded;
    LineText line;
    const qsizetype comma = sentence.indexOf(',');
    if (sentence.size() < 2 || (sentence[0] != '$' && sentence[0] != '!') || comma < 0) {
        line.text("not an NMEA sentence ("_L1).decimal(frame.bytes.size()).text(" bytes)"_L1);
        decoded.line = line.take();
        return decoded;
    }
    const qsizetype star = sentence.lastIndexOf('*');
    const QByteArrayView body = sentence.sliced(1, (star > 0 ? star : sentence.size()) - 1);
    const qsizetype fieldsAt = body.indexOf(',');
    const QByteArrayView address = fieldsAt < 0 ? body : body.first(fieldsAt);
    // A proprietary sentence (P, then the maker) has no talker and type of the standard's.
    const bool proprietary = address.startsWith('P');
    if (!proprietary && address.size() == 5) {
        const QByteArrayView type = address.sliced(2);
        line.text(QLatin1StringView(address.first(2))).text(" "_L1).text(QLatin1StringView(type));
        if (const QLatin1StringView name = sentenceName(type); !name.isEmpty())
            line.text(" ("_L1).text(name).text(")"_L1);
    } else {
        line.text(QLatin1StringView(address));
    }
    if (fieldsAt >= 0)
        line.text(": "_L1).text(QLatin1StringView(body.sliced(fieldsAt + 1)));

    if (star < 0) {
        line.text(u" · no checksum");
    } else {
        const QByteArrayView given = sentence.sliced(star + 1);
        const std::uint8_t expected = CalcXor(body);
        const bool good = given.size() == 2 && hexValue(given[0]) >= 0 && hexValue(given[1]) >= 0 &&
                          hexValue(given[0]) * 16 + hexValue(given[1]) == expected;
        decoded.check.verdict = good ? FrameCheck::Verdict::Good : FrameCheck::Verdict::Bad;
        line.text(u" · checksum ");
        if (good) {
            line.text(u"✓");
        } else {
            decoded.check.expected = TwoCharHex(expected);
            line.text(u"✗ expected ").text(QLatin1StringView(decoded.check.expected));
        }
    }
    decoded.line = line.take();
    return decoded;
}
