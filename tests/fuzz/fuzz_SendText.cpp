#include "codec/SendText.h"

#include <QTimeZone>
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

// The most one escape writes is a counter: a sign and ten digits, for the two bytes ":c" or ":C".
// Every other escape writes at most as many bytes as it reads.
constexpr qsizetype LongestEscapeOutput = 11;
constexpr qsizetype ShortestEscapeInput = 2;

std::int32_t readInt32(const std::uint8_t* bytes) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return static_cast<std::int32_t>(value);
}

bool holdsEscape(QByteArrayView text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return c == ':' || c == '^' || c == '~' || c == '{'; });
}

} // namespace

// Any editor text with any counters and any clock: the output stays within the growth of the
// longest escape, the same text and state give the same output, and text without escape
// characters goes out unchanged. The counters come from the input so their wrap gets its turn.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t Header = 4 + 4 + 8;
    if (size < Header)
        return 0;
    const SendCounters start{readInt32(data), readInt32(data + 4)};
    std::int64_t milliseconds = 0;
    std::memcpy(&milliseconds, data + 8, sizeof milliseconds);
    const QDateTime now =
        QDateTime::fromMSecsSinceEpoch(milliseconds % (400LL * 365 * 24 * 3600 * 1000), QTimeZone::utc());
    const LocalClock clock = [&now] { return now; };
    const QByteArrayView text(data + Header, static_cast<qsizetype>(size - Header));

    SendCounters counters = start;
    const QByteArray expanded = ExpandSendText(text, counters, clock);

    const qsizetype colons = std::count(text.begin(), text.end(), ':');
    require(expanded.size() <= text.size() + colons * (LongestEscapeOutput - ShortestEscapeInput));
    require(expanded.size() * ShortestEscapeInput <= text.size() * LongestEscapeOutput);
    if (!holdsEscape(text))
        require(expanded == text);

    SendCounters again = start;
    require(ExpandSendText(text, again, clock) == expanded);
    require(again.ShortCount == counters.ShortCount && again.LongCount == counters.LongCount);
    return 0;
}
