#include "timeline/TimelineCells.h"

#include <QDateTime>

namespace {

constexpr qint64 UsPerSecond = 1'000'000;

// Floor division, so a time before the epoch still has a fraction in [0, 1 s).
qint64 wholeSeconds(qint64 us) {
    return us >= 0 ? us / UsPerSecond : -((-us + UsPerSecond - 1) / UsPerSecond);
}

QString fraction(qint64 us) {
    return QStringLiteral("%1").arg(us, 6, 10, QLatin1Char('0'));
}

} // namespace

namespace TimelineCells {

QString timeOfDay(qint64 wallUs) {
    const qint64 second = wholeSeconds(wallUs);
    return QDateTime::fromSecsSinceEpoch(second).toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('.') +
           fraction(wallUs - second * UsPerSecond);
}

QString seconds(qint64 us) {
    const qint64 magnitude = us < 0 ? -us : us;
    return (us < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / UsPerSecond) +
           QLatin1Char('.') + fraction(magnitude % UsPerSecond);
}

QString hex(QByteArrayView bytes, qsizetype maxBytes) {
    QString text =
        QString::fromLatin1(bytes.first(std::min(bytes.size(), maxBytes)).toByteArray().toHex(' ').toUpper());
    if (bytes.size() > maxBytes)
        text += QStringLiteral(" …");
    return text;
}

QString printable(QByteArrayView bytes, qsizetype maxBytes) {
    QString text;
    const qsizetype shown = std::min(bytes.size(), maxBytes);
    text.reserve(shown + 1);
    for (const char byte : bytes.first(shown))
        text += byte >= 0x20 && byte < 0x7f ? QChar(QLatin1Char(byte)) : QChar(u'.');
    if (bytes.size() > maxBytes)
        text += u'…';
    return text;
}

} // namespace TimelineCells
