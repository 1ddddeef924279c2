#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <cstdint>
#include <functional>

// The panel's two running counters behind ":c" and ":C".
struct SendCounters {
    std::int32_t ShortCount = 0;
    std::int32_t LongCount = 0;
};

// Supplies the local date and time; tests pass a fixed one.
using LocalClock = std::function<QDateTime()>;

// Expands the send editor's text (code page 949 bytes, read byte by byte) into the payload:
// ':' date, time and counter codes, '^' control characters, '~' one hex byte, '{…}' hex byte
// lists. Every ":c" / ":C" advances its counter after it was written; a counter that would pass
// INT32_MAX starts again at 0. An escape cut off by the end of the text yields nothing, but an
// unclosed list keeps the whole groups it has.
[[nodiscard]] QByteArray ExpandSendText(QByteArrayView text, SendCounters& counters,
                                        const LocalClock& clock = &QDateTime::currentDateTime);

// The test strings of the insertion menu, chosen by the item's tag: 0 the digits, 1 the capitals,
// 2 the small letters, anything else a brace list of all 256 byte values.
[[nodiscard]] QByteArray SendTextTestString(int tag);
