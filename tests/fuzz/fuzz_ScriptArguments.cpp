#include "scripting/ExpectPattern.h"
#include "scripting/ScriptArguments.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

// What hex"…" reads, written out as pairs again, reads the same.
void hexBytes(QByteArrayView text) {
    QByteArray bytes;
    try {
        bytes = parseHexBytes(text);
    } catch (const ArgumentError&) {
        return;
    }
    require(bytes.size() <= text.size() / 2);
    require(parseHexBytes(bytes.toHex(' ')) == bytes);
}

// Lines of key=value. A table that reads sets only the fields it names, each within its range.
void lineSettings(QByteArrayView text) {
    LineFields fields;
    for (const QByteArrayView line : text.toByteArray().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        fields.append(
            equals < 0 ? std::pair{line.toByteArray(), QByteArray()}
                       : std::pair{line.first(equals).toByteArray(), line.sliced(equals + 1).toByteArray()});
    }
    LineSettings settings;
    try {
        settings = parseLineSettings(fields);
    } catch (const ArgumentError&) {
        return;
    }
    const auto named = [&fields](const char* key) {
        return std::any_of(fields.begin(), fields.end(),
                           [key](const auto& field) { return field.first == key; });
    };
    require(settings.baud.has_value() == named("baud") && settings.baud.value_or(1) >= 1);
    require(settings.dataBits.has_value() == named("data"));
    require(settings.dataBits.value_or(5) >= 5 && settings.dataBits.value_or(5) <= 8);
    require(settings.parity.has_value() == named("parity"));
    require(settings.stopBits.has_value() == named("stop"));
    require(settings.flow.has_value() == named("flow"));
}

void lineLevel(QByteArrayView text) {
    try {
        const LineLevel level = parseLineLevel(text);
        require(level.kind == LineLevel::Kind::Pulse ? level.pulseMs >= 1 : level.pulseMs == 0);
    } catch (const ArgumentError&) {
    }
}

// The pattern up to the first zero byte, then where new bytes begin, then the buffer. A match lies
// within the buffer and ends at or after where new bytes begin (a regular expression: anywhere);
// a byte pattern matches exactly its bytes, at the first place past what was searched.
void pattern(QByteArrayView text, bool regex) {
    const qsizetype zero = text.indexOf('\0');
    if (zero < 0 || zero + 1 >= text.size())
        return;
    const QByteArrayView source = text.first(zero);
    const qsizetype searchFrom = static_cast<unsigned char>(text[zero + 1]);
    const QByteArrayView buffer = text.sliced(zero + 2);
    std::optional<ExpectPattern> compiled;
    try {
        compiled = regex ? ExpectPattern::regex(source) : ExpectPattern::bytes(source.toByteArray());
    } catch (const ArgumentError&) {
        require(regex || source.isEmpty());
        return;
    }
    const std::optional<ExpectPattern::Match> match = compiled->find(buffer, searchFrom);
    if (regex) {
        if (match)
            require(match->start >= 0 && match->length >= 0 && match->start + match->length <= buffer.size());
        return;
    }
    const qsizetype from = std::max<qsizetype>(0, searchFrom - source.size() + 1);
    const qsizetype expected = buffer.indexOf(source, from);
    require(match.has_value() == (expected >= 0));
    if (match)
        require(match->start == expected && match->length == source.size());
}

} // namespace

// The first byte chooses the argument: hex text, a line table, a control line level, a byte
// pattern or a regular expression; the rest is its text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 4096)
        return 0;
    const QByteArrayView text(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    switch (data[0] % 5) {
    case 0:
        hexBytes(text);
        break;
    case 1:
        lineSettings(text);
        break;
    case 2:
        lineLevel(text);
        break;
    default:
        pattern(text, data[0] % 5 == 4);
        break;
    }
    return 0;
}
