/*
 * Converts between QString and code page 949 bytes through iconv. Both directions run through
 * convert(), which puts a question mark in the target encoding for each unit iconv refuses and
 * then carries on. If no converter can be opened, the result is empty.
 */
#include "platform/CodePage949.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

namespace {

struct IconvCloser {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};
using Converter = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

Converter openConverter(const char* to, const char* from) {
    const iconv_t cd = iconv_open(to, from);
    // iconv_open() reports failure as -1; as null it is never passed to iconv_close().
    return Converter(cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd);
}

// Converts input, replacing each unconvertible unit (unitSize bytes, or a whole surrogate pair for
// UTF-16) with the replacement bytes.
QByteArray convert(const char* to, const char* from, const QByteArray& input, int unitSize,
                   const QByteArray& replacement) {
    // A descriptor carries conversion state, so each thread keeps its own set. A failed open stays
    // null and is tried again on the next call.
    static thread_local std::map<std::pair<std::string, std::string>, Converter> converters;
    Converter& converter = converters[{to, from}];
    if (!converter)
        converter = openConverter(to, from);
    if (!converter)
        return {};
    iconv_t cd = converter.get();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);

    QByteArray output;
    output.reserve(input.size() * 2 + 8);
    char buffer[4096];
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        output.append(buffer, out - buffer);
        // E2BIG only means the buffer is full: its content is already in output, so the loop goes
        // on with the rest.
        if (result != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        // EILSEQ or a truncated sequence at the end: replace one unit and go on.
        size_t skip = std::min<size_t>(unitSize, inLeft);
        // U+1F600 is 3D D8 00 DE in UTF-16LE: in[1] is D8, a high surrogate, so all four bytes
        // give one question mark.
        if (unitSize == 2 && inLeft >= 4) {
            const auto high = static_cast<unsigned char>(in[1]);
            if (high >= 0xD8 && high <= 0xDB)
                skip = 4;
        }
        in += skip;
        inLeft -= skip;
        output.append(replacement);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return output;
}

} // namespace

namespace CodePage949 {

QByteArray fromUnicode(const QString& text) {
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return convert("CP949", "UTF-16LE", utf16, 2, "?");
}

QString toUnicode(const QByteArray& bytes) {
    // The length is given because the replacement, one UTF-16LE unit, ends in a zero byte that a
    // plain C string would drop.
    const QByteArray utf16 = convert("UTF-16LE", "CP949", bytes, 1, QByteArray("?\0", 2));
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

} // namespace CodePage949
