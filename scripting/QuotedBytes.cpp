#include "scripting/QuotedBytes.h"

QString quotedBytes(QByteArrayView bytes, qsizetype limit) {
    QString text;
    if (bytes.size() > limit) {
        text += u'…';
        bytes = bytes.last(limit);
    }
    text += u'"';
    for (const char c : bytes) {
        switch (c) {
        case '\r':
            text += QLatin1StringView("\\r");
            break;
        case '\n':
            text += QLatin1StringView("\\n");
            break;
        case '\t':
            text += QLatin1StringView("\\t");
            break;
        case '\\':
        case '"':
            text += u'\\';
            text += QLatin1Char(c);
            break;
        default:
            if (c >= 0x20 && c < 0x7F)
                text += QLatin1Char(c);
            else
                text += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
        }
    }
    text += u'"';
    return text;
}
