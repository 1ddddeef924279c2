#pragma once

#include "framing/LengthFramer.h"

#include <QByteArray>
#include <QList>
#include <functional>
#include <optional>
#include <utility>

enum class FramingMode : quint8 { Off, Gap, EndDelimiter, StartEndDelimiters, LengthField, ProtocolSlots };

// How a panel splits what it receives (and sends) into frames, and which decoder reads them.
struct FramingSettings {
    FramingMode mode = FramingMode::Off;
    // The silence that ends a frame in the gap framing (and the slots' when they have no end
    // mark); none: from the line, as Modbus RTU sets it (modbusSilenceUs).
    std::optional<qint64> gapUs;
    // Delimiters in the send editor's escape language (`^M^J`, `{03}`, `{3A}` for ':').
    QByteArray startText;
    QByteArray endText = "^M^J";
    LengthField length;
    // The silence that closes an unfinished frame in the other framings; 0: none does.
    qint64 timeoutUs = 0;
    qsizetype limit = 4096;
    // The decoder's name (frameDecoderNames), empty for none.
    QByteArray decoder;

    friend bool operator==(const FramingSettings&, const FramingSettings&) = default;
};

inline constexpr qsizetype maxFrameLimit = 1 << 20;

// Reads the settings from INI keys of the panel's section; `value` gives a key's value, empty when
// the key is missing. A missing or unreadable value keeps its default.
[[nodiscard]] FramingSettings
readFramingSettings(const std::function<QByteArray(const QByteArray& key)>& value);

// The keys and values that readFramingSettings reads back as the same settings.
[[nodiscard]] QList<std::pair<QByteArray, QByteArray>> framingIniEntries(const FramingSettings& settings);
