#include "codec/SendText.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

using Byte = unsigned char;

// Every byte is a hex digit of some value: up to 0x40 it is b - 48, above it the ASCII upper-case
// letter minus 55, so '0'..'9', 'A'..'F' and 'a'..'f' get their usual values and nothing is refused.
constexpr std::array<int, 256> makeDigitValues() {
    std::array<int, 256> values{};
    for (int b = 0; b < 256; ++b) {
        const int upper = (b >= 'a' && b <= 'z') ? b - ('a' - 'A') : b;
        values[b] = b <= 0x40 ? b - 48 : upper - 55;
    }
    return values;
}

constexpr auto digitValue = makeDigitValues();
static_assert(digitValue['0'] == 0 && digitValue['f'] == 15 && digitValue[':'] == 10 &&
              digitValue['G'] == 16 && digitValue['!'] == -15 && digitValue[0xB0] == 121);

// What goes out is the low 8 bits of the two's-complement value.
constexpr char lowByte(int value) {
    return static_cast<char>(static_cast<Byte>(value));
}

constexpr Byte asciiUpper(Byte b) {
    return (b >= 'a' && b <= 'z') ? static_cast<Byte>(b - ('a' - 'A')) : b;
}

// The most one ':' escape writes: a counter as '-' and ten digits. It consumes two bytes.
constexpr qsizetype maxColonEscapeGrowth = 11 - 2;

// Positions of the date and time slices in "yyyymmddhhnnsszzz".
struct Slice {
    int offset = 0;
    int length = 0;
};

constexpr Slice timeSlice(Byte code) {
    switch (code) {
    case 'Y':
        return {0, 4};
    case 'y':
        return {2, 2};
    case 'M':
        return {4, 2};
    case 'D':
        return {6, 2};
    case 'H':
        return {8, 2};
    case 'N':
        return {10, 2};
    case 'S':
        return {12, 2};
    case 'Z':
        return {14, 2};
    default:
        return {};
    }
}

constexpr int timeStampLength = 17;

void putDigits(char* out, int value, int width) {
    unsigned rest = value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    for (int i = width - 1; i >= 0; --i, rest /= 10)
        out[i] = static_cast<char>('0' + rest % 10);
}

std::array<char, timeStampLength> timeStamp(const QDateTime& now) {
    const QDate date = now.date();
    const QTime time = now.time();
    std::array<char, timeStampLength> stamp{};
    putDigits(stamp.data(), date.year(), 4);
    putDigits(stamp.data() + 4, date.month(), 2);
    putDigits(stamp.data() + 6, date.day(), 2);
    putDigits(stamp.data() + 8, time.hour(), 2);
    putDigits(stamp.data() + 10, time.minute(), 2);
    putDigits(stamp.data() + 12, time.second(), 2);
    putDigits(stamp.data() + 14, time.msec(), 3);
    return stamp;
}

// Decimal, at least minDigits digits after the sign; then the counter moves on. Counters never
// reach INT32_MAX in practice, but if one does it starts again at 0 rather than overflow.
char* writeCounter(char* out, std::int32_t& counter, int minDigits) {
    if (counter < 0)
        *out++ = '-';
    std::uint32_t magnitude =
        counter < 0 ? 0U - static_cast<std::uint32_t>(counter) : static_cast<std::uint32_t>(counter);
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    out = std::fill_n(out, std::max(minDigits - count, 0), '0');
    while (count > 0)
        *out++ = digits[--count];
    counter = counter == INT32_MAX ? 0 : counter + 1;
    return out;
}

char* expandColonCode(char* out, Byte code, SendCounters& counters, const LocalClock& clock) {
    if (code == 'c')
        return writeCounter(out, counters.ShortCount, 2);
    if (code == 'C')
        return writeCounter(out, counters.LongCount, 4);
    const Slice slice = timeSlice(code);
    if (slice.length == 0)
        return out;
    // Each escape reads the clock anew, so neighbouring slices may straddle a tick.
    const auto stamp = timeStamp(clock());
    return std::copy_n(stamp.data() + slice.offset, slice.length, out);
}

// Reads a '{' list up to and including its '}'; returns where reading stopped.
const Byte* expandBraceList(const Byte* in, const Byte* end, char*& out) {
    while (in != end) {
        const Byte first = *in++;
        if (first == ' ')
            continue;
        if (first == '}')
            return in;
        if (in == end)
            break; // a digit whose partner would lie past the text yields nothing
        const Byte second = *in++;
        const int high = digitValue[first];
        if (second == ' ') {
            *out++ = lowByte(high);
        } else if (second == '}') {
            *out++ = lowByte(high);
            return in;
        } else {
            *out++ = lowByte(high * 16 + digitValue[second]);
        }
    }
    return in;
}

QByteArray allByteValuesBraceList() {
    constexpr char upperHexDigits[] = "0123456789ABCDEF";
    QByteArray list;
    list.reserve(1 + 256 * 3 + 1);
    list += '{';
    for (int value = 0; value < 256; ++value) {
        list += upperHexDigits[value >> 4];
        list += upperHexDigits[value & 0xF];
        list += ' ';
    }
    list += '}';
    return list;
}

} // namespace

// The Plain state is the loop itself; each escape's following state (after ':', '^', '~', inside
// '{') consumes its bytes at once and comes back to Plain, which writes straight into a buffer
// sized for the worst case so no byte costs an allocation.
QByteArray ExpandSendText(QByteArrayView text, SendCounters& counters, const LocalClock& clock) {
    const qsizetype colons = std::count(text.begin(), text.end(), ':');
    QByteArray expanded;
    expanded.resize(text.size() + colons * maxColonEscapeGrowth);
    char* const begin = expanded.data();
    char* out = begin;
    const auto* in = reinterpret_cast<const Byte*>(text.data());
    const auto* const end = in + text.size();
    while (in != end) {
        const Byte b = *in++;
        switch (b) {
        case ':':
            if (in != end)
                out = expandColonCode(out, *in++, counters, clock);
            break;
        case '^':
            if (in != end) {
                const Byte c = *in++;
                *out++ = (c == '{' || c == '}') ? static_cast<char>(c) : lowByte(asciiUpper(c) - 64);
            }
            break;
        case '~':
            if (end - in >= 2) {
                *out++ = lowByte(digitValue[in[0]] * 16 + digitValue[in[1]]);
                in += 2;
            } else {
                in = end; // a lone first digit yields nothing
            }
            break;
        case '{':
            in = expandBraceList(in, end, out);
            break;
        default:
            *out++ = static_cast<char>(b);
        }
    }
    expanded.truncate(out - begin);
    return expanded;
}

QByteArray SendTextTestString(int tag) {
    switch (tag) {
    case 0:
        return QByteArrayLiteral("0123456789");
    case 1:
        return QByteArrayLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    case 2:
        return QByteArrayLiteral("abcdefghijklmnopqrstuvwxyz");
    default:
        return allByteValuesBraceList();
    }
}
