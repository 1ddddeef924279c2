#pragma once

#include "timeline/TimelineEntry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <optional>

// Which entries the timeline shows: by panel and direction, and those holding a run of bytes,
// typed as text (found in the bytes or in the decoder's line) or as hex (found in the bytes).
struct TimelineFilter {
    enum class Match : quint8 { Text, Hex };

    bool panelA = true;
    bool panelB = true;
    bool rx = true;
    bool tx = true;
    Match match = Match::Text;
    // Looked for in the bytes: as they are on the line (typed text in its code page) or hex.
    QByteArray needle;
    // Looked for in the decoder's line (UTF-8) with Match::Text; when empty, the needle is.
    QByteArray lineNeedle;

    [[nodiscard]] bool showsEverything() const { return panelA && panelB && rx && tx && needle.isEmpty(); }
    [[nodiscard]] bool admits(Timeline::Panel panel, Timeline::Direction direction) const;
    [[nodiscard]] bool admits(Timeline::Panel panel, Timeline::Direction direction, QByteArrayView bytes,
                              QByteArrayView decodeUtf8) const;

    // "01 03 0a", "0103", "01,03": pairs of hex digits, anything but digits between pairs; nothing
    // when a digit is left alone or a letter is not hex.
    [[nodiscard]] static std::optional<QByteArray> parseHex(QStringView text);

    friend bool operator==(const TimelineFilter&, const TimelineFilter&) = default;
};
