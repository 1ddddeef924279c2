#include "framing/NmeaDecoder.h"

#include "codec/Funcs.h"
#include "codec/HexDigit.h"
#include "framing/LineText.h"

#include <QLatin1StringView>
#include <optional>

namespace {

using namespace Qt::StringLiterals;

QLatin1StringView sentenceName(QByteArrayView type) {
    struct Name {
        const char* type;
        QLatin1StringView name;
    };
    static constexpr Name names[] = {
        {"GGA", "fix data"_L1},           {"RMC", "recommended minimum"_L1},
        {"GLL", "position"_L1},           {"GSA", "satellites used"_L1},
        {"GSV", "satellites in view"_L1}, {"VTG", "track and speed"_L1},
        {"ZDA", "time and date"_L1},      {"HDT", "true heading"_L1},
        {"GST", "position error"_L1},     {"TXT", "text"_L1},
        {"VDM", "AIS message"_L1},        {"VDO", "own AIS message"_L1},
    };
    for (const Name& entry : names) {
        if (type == entry.type)
            return entry.name;
    }
    return {};
}

// A sentence's parts: between '$' or '!' and '*' the address (talker and type) and the fields.
struct Sentence {
    QByteArrayView body;
    QByteArrayView address;
    qsizetype fieldsAt = -1; // the comma after the address
    FrameCheck check;
};

std::optional<Sentence> parse(QByteArrayView sentence) {
    while (sentence.endsWith('\r') || sentence.endsWith('\n'))
        sentence.chop(1);
    if (sentence.size() < 2 || (sentence[0] != '$' && sentence[0] != '!') || !sentence.contains(','))
        return std::nullopt;
    Sentence parts;
    const qsizetype star = sentence.lastIndexOf('*');
    parts.body = sentence.sliced(1, (star > 0 ? star : sentence.size()) - 1);
    parts.fieldsAt = parts.body.indexOf(',');
    parts.address = parts.fieldsAt < 0 ? parts.body : parts.body.first(parts.fieldsAt);
    if (star > 0) {
        const QByteArrayView given = sentence.sliced(star + 1);
        const std::uint8_t expected = CalcXor(parts.body);
        const bool good = given.size() == 2 && hexDigitValue(given[0]) >= 0 && hexDigitValue(given[1]) >= 0 &&
                          hexDigitValue(given[0]) * 16 + hexDigitValue(given[1]) == expected;
        if (good)
            parts.check.verdict = FrameCheck::Verdict::Good;
        else
            parts.check = {FrameCheck::Verdict::Bad, TwoCharHex(expected)};
    }
    return parts;
}

} // namespace

FrameReading NmeaDecoder::readInOrder(const Frame& frame, quint64) {
    FrameReading reading;
    if (const std::optional<Sentence> sentence = parse(frame.bytes))
        reading.check = sentence->check;
    return reading;
}

QString NmeaDecoder::line(const Frame& frame, const FrameReading& reading) const {
    LineText line;
    const std::optional<Sentence> sentence = parse(frame.bytes);
    if (!sentence) {
        line.text("not an NMEA sentence ("_L1).decimal(frame.bytes.size()).text(" bytes)"_L1);
        return line.take();
    }
    const QByteArrayView address = sentence->address;
    // A proprietary sentence (P, then the maker) has no talker and type of the standard's.
    if (!address.startsWith('P') && address.size() == 5) {
        const QByteArrayView type = address.sliced(2);
        line.text(QLatin1StringView(address.first(2))).text(" "_L1).text(QLatin1StringView(type));
        if (const QLatin1StringView name = sentenceName(type); !name.isEmpty())
            line.text(" ("_L1).text(name).text(")"_L1);
    } else {
        line.text(QLatin1StringView(address));
    }
    if (sentence->fieldsAt >= 0)
        line.text(": "_L1).text(QLatin1StringView(sentence->body.sliced(sentence->fieldsAt + 1)));
    switch (reading.check.verdict) {
    case FrameCheck::Verdict::None:
        line.text(u" · no checksum");
        break;
    case FrameCheck::Verdict::Good:
        line.text(u" · checksum ✓");
        break;
    case FrameCheck::Verdict::Bad:
        line.text(u" · checksum ✗ expected ").text(QLatin1StringView(reading.check.expected));
        break;
    }
    return line.take();
}
