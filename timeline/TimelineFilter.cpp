#include "timeline/TimelineFilter.h"

#include <cstring>

namespace {

// Entries are short: a memchr for the needle's first byte and a compare at each hit beat the
// set-up of a general search (QByteArrayView::indexOf, memmem) made afresh for each of a million.
bool holds(QByteArrayView haystack, QByteArrayView needle) {
    if (haystack.size() < needle.size())
        return false;
    const char* at = haystack.data();
    const char* const last = haystack.data() + haystack.size() - needle.size();
    while (at <= last) {
        at = static_cast<const char*>(std::memchr(at, needle.front(), size_t(last - at + 1)));
        if (at == nullptr)
            return false;
        if (std::memcmp(at + 1, needle.data() + 1, size_t(needle.size() - 1)) == 0)
            return true;
        ++at;
    }
    return false;
}

} // namespace

bool TimelineFilter::admits(Timeline::Panel panel, Timeline::Direction direction) const {
    return (panel == Timeline::Panel::A ? panelA : panelB) &&
           (direction == Timeline::Direction::Rx ? rx : tx);
}

bool TimelineFilter::admits(Timeline::Panel panel, Timeline::Direction direction, QByteArrayView bytes,
                            QByteArrayView decodeUtf8) const {
    if (!admits(panel, direction))
        return false;
    if (needle.isEmpty() || holds(bytes, needle))
        return true;
    return match == Match::Text && holds(decodeUtf8, lineNeedle.isEmpty() ? needle : lineNeedle);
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
