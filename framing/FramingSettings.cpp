#include "framing/FramingSettings.h"

#include "framing/DecoderRegistry.h"

#include <array>
#include <cmath>

namespace {

struct ModeName {
    FramingMode mode;
    const char* name;
};

constexpr std::array<ModeName, 6> modeNames = {{
    {FramingMode::Off, "off"},
    {FramingMode::Gap, "gap"},
    {FramingMode::EndDelimiter, "end"},
    {FramingMode::StartEndDelimiters, "start-end"},
    {FramingMode::LengthField, "length"},
    {FramingMode::ProtocolSlots, "slots"},
}};

constexpr qint64 maxSilenceUs = 60'000'000;
constexpr qsizetype maxLengthOffset = 1 << 16;

QByteArray modeName(FramingMode mode) {
    for (const ModeName& entry : modeNames) {
        if (entry.mode == mode)
            return entry.name;
    }
    return "off";
}

std::optional<qint64> wholeNumber(const QByteArray& text, qint64 lowest, qint64 highest) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// Milliseconds with up to three decimals, as µs.
std::optional<qint64> milliseconds(const QByteArray& text, qint64 lowestUs) {
    bool ok = false;
    const double ms = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(ms))
        return std::nullopt;
    const qint64 us = std::llround(ms * 1000);
    if (us < lowestUs || us > maxSilenceUs)
        return std::nullopt;
    return us;
}

QByteArray millisecondsText(qint64 us) {
    return QByteArray::number(double(us) / 1000, 'g', 12);
}

} // namespace

FramingSettings readFramingSettings(const std::function<QByteArray(const QByteArray& key)>& value) {
    FramingSettings settings;
    const QByteArray mode = value("Rx framing").trimmed().toLower();
    for (const ModeName& entry : modeNames) {
        if (mode == entry.name)
            settings.mode = entry.mode;
    }
    const QByteArray gap = value("Rx frame gap").trimmed().toLower();
    if (gap != "auto")
        settings.gapUs = milliseconds(gap, 1);
    settings.startText = value("Rx frame start");
    if (const QByteArray end = value("Rx frame end"); !end.isEmpty())
        settings.endText = end;

    LengthField& length = settings.length;
    length.offset = wholeNumber(value("Rx length offset"), 0, maxLengthOffset).value_or(length.offset);
    if (const auto size = wholeNumber(value("Rx length size"), 1, 4); size && *size != 3)
        length.size = int(*size);
    const QByteArray order = value("Rx length order").trimmed().toLower();
    if (order == "big" || order == "little")
        length.bigEndian = order == "big";
    const QByteArray counts = value("Rx length counts").trimmed().toLower();
    if (counts == "payload" || counts == "frame")
        length.counts = counts == "payload" ? LengthField::Counts::Payload : LengthField::Counts::WholeFrame;
    length.extra =
        wholeNumber(value("Rx length extra"), -maxLengthOffset, maxLengthOffset).value_or(length.extra);

    settings.timeoutUs = milliseconds(value("Rx frame timeout"), 0).value_or(settings.timeoutUs);
    settings.limit = wholeNumber(value("Rx frame limit"), 1, maxFrameLimit).value_or(settings.limit);
    const QByteArray decoder = value("Rx decoder").trimmed().toLower();
    if (isFrameDecoderName(decoder))
        settings.decoder = decoder;
    return settings;
}

QList<std::pair<QByteArray, QByteArray>> framingIniEntries(const FramingSettings& settings) {
    const LengthField& length = settings.length;
    return {
        {"Rx framing", modeName(settings.mode)},
        {"Rx frame gap", settings.gapUs ? millisecondsText(*settings.gapUs) : QByteArray("auto")},
        {"Rx frame start", settings.startText},
        {"Rx frame end", settings.endText},
        {"Rx length offset", QByteArray::number(length.offset)},
        {"Rx length size", QByteArray::number(length.size)},
        {"Rx length order", length.bigEndian ? "big" : "little"},
        {"Rx length counts", length.counts == LengthField::Counts::Payload ? "payload" : "frame"},
        {"Rx length extra", QByteArray::number(length.extra)},
        {"Rx frame timeout", millisecondsText(settings.timeoutUs)},
        {"Rx frame limit", QByteArray::number(settings.limit)},
        {"Rx decoder", settings.decoder},
    };
}
