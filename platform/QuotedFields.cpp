#include "platform/QuotedFields.h"

#include "platform/CodePage949.h"

namespace QuotedFields {

QByteArray quoted(const QString& text) {
    QByteArray bytes = CodePage949::fromUnicode(text);
    bytes.replace('"', "\"\"");
    return '"' + bytes + '"';
}

std::optional<QList<QByteArray>> split(const QByteArray& value) {
    QList<QByteArray> result{QByteArray()};
    bool inQuotes = false;
    for (qsizetype at = 0; at < value.size(); ++at) {
        const char c = value[at];
        if (c == '"' && inQuotes && at + 1 < value.size() && value[at + 1] == '"') {
            result.last() += '"';
            ++at;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ',' && !inQuotes) {
            result.append(QByteArray());
        } else {
            result.last() += c;
        }
    }
    if (inQuotes)
        return std::nullopt;
    return result;
}

} // namespace QuotedFields
