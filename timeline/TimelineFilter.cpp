#include "timeline/TimelineFilter.h"

bool TimelineFilter::admits(Timeline::Panel panel, Timeline::Direction direction) const {
    return (panel == Timeline::Panel::A ? panelA : panelB) &&
           (direction == Timeline::Direction::Rx ? rx : tx);
}

bool TimelineFilter::admits(Timeline::Panel panel, Timeline::Direction direction, QByteArrayView bytes,
                            QByteArrayView decodeUtf8) const {
    if (!admits(panel, direction))
        return false;
    if (needle.isEmpty() || bytes.indexOf(needle) >= 0)
        return true;
    return match == Match::Text && decodeUtf8.indexOf(needle) >= 0;
}

std::optional<QByteArray> TimelineFilter::parseHex(QStringView text) {
    QByteArray bytes;
    int high = -1;
    for (const QChar c : text) {
        const char16_t u = c.toLower().unicode();
        const int digit = u >= '0' && u <= '9' ? u - '0' : u >= 'a' && u <= 'f' ? u - 'a' + 10 : -1;
        if (digit < 0) {
            // A letter or digit that is not hex makes no byte; anything else parts the pairs.
            if (high >= 0 || c.isLetterOrNumber())
                return std::nullopt;
            continue;
        }
        if (high < 0) {
            high = digit;
        } else {
            bytes.append(char(high << 4 | digit));
            high = -1;
        }
    }
    if (high >= 0)
        return std::nullopt;
    return bytes;
}
