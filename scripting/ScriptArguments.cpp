#include "scripting/ScriptArguments.h"

#include "codec/HexDigit.h"

#include <QList>
#include <cmath>
#include <limits>

namespace {

[[noreturn]] void refuse(const QString& message) {
    throw ArgumentError(message.toStdString());
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A whole number of the value's text, also when Lua wrote it as a float ("9600.0").
std::optional<qint64> wholeNumber(QByteArrayView text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value != std::floor(value) || std::fabs(value) > 1e15)
        return std::nullopt;
    return static_cast<qint64>(value);
}

QString quoted(QByteArrayView text) {
    return u'"' + QString::fromUtf8(text.first(std::min<qsizetype>(text.size(), 40))) + u'"';
}

template <typename Enum> struct Spelling {
    const char* word;
    Enum value;
};

template <typename Enum, std::size_t N>
Enum spelt(QByteArrayView key, QByteArrayView value, const Spelling<Enum> (&table)[N]) {
    const QByteArray lower = value.toByteArray().toLower();
    for (const Spelling<Enum>& entry : table) {
        if (lower == entry.word)
            return entry.value;
    }
    QStringList words;
    for (const Spelling<Enum>& entry : table)
        words.append(QString::fromLatin1(entry.word));
    refuse(QStringLiteral("%1 = %2: expected one of %3")
               .arg(QString::fromLatin1(key), quoted(value), words.join(QStringLiteral(", "))));
}

constexpr Spelling<LineSettings::Parity> parities[] = {
    {"none", LineSettings::Parity::None},   {"n", LineSettings::Parity::None},
    {"odd", LineSettings::Parity::Odd},     {"o", LineSettings::Parity::Odd},
    {"even", LineSettings::Parity::Even},   {"e", LineSettings::Parity::Even},
    {"mark", LineSettings::Parity::Mark},   {"m", LineSettings::Parity::Mark},
    {"space", LineSettings::Parity::Space}, {"s", LineSettings::Parity::Space},
};
constexpr Spelling<LineSettings::StopBits> stopBits[] = {
    {"1", LineSettings::StopBits::One},          {"1.0", LineSettings::StopBits::One},
    {"1.5", LineSettings::StopBits::OneAndHalf}, {"2", LineSettings::StopBits::Two},
    {"2.0", LineSettings::StopBits::Two},
};
constexpr Spelling<LineSettings::Flow> flows[] = {
    {"none", LineSettings::Flow::None},        {"rtscts", LineSettings::Flow::RtsCts},
    {"hardware", LineSettings::Flow::RtsCts},  {"xonxoff", LineSettings::Flow::XonXoff},
    {"software", LineSettings::Flow::XonXoff},
};

} // namespace

QByteArray parseHexBytes(QByteArrayView text) {
    QByteArray bytes;
    qsizetype i = 0;
    while (i < text.size()) {
        if (isBlank(text[i])) {
            ++i;
            continue;
        }
        const int high = hexDigitValue(text[i]);
        const int low = i + 1 < text.size() ? hexDigitValue(text[i + 1]) : -1;
        if (high < 0 || low < 0)
            refuse(QStringLiteral("hex: digit pairs expected at position %1 of %2")
                       .arg(i + 1)
                       .arg(quoted(text)));
        bytes.append(static_cast<char>(high << 4 | low));
        i += 2;
    }
    return bytes;
}

LineSettings parseLineSettings(const LineFields& fields) {
    LineSettings settings;
    for (const auto& [key, value] : fields) {
        if (key == "baud") {
            const std::optional<qint64> baud = wholeNumber(value);
            if (!baud || *baud < 1 || *baud > std::numeric_limits<qint32>::max())
                refuse(QStringLiteral("baud = %1: a positive whole number expected").arg(quoted(value)));
            settings.baud = static_cast<qint32>(*baud);
        } else if (key == "data") {
            const std::optional<qint64> bits = wholeNumber(value);
            if (!bits || *bits < 5 || *bits > 8)
                refuse(QStringLiteral("data = %1: 5, 6, 7 or 8 expected").arg(quoted(value)));
            settings.dataBits = static_cast<int>(*bits);
        } else if (key == "parity") {
            settings.parity = spelt(key, value, parities);
        } else if (key == "stop") {
            settings.stopBits = spelt(key, value, stopBits);
        } else if (key == "flow") {
            settings.flow = spelt(key, value, flows);
        } else {
            refuse(
                QStringLiteral("%1: not a line setting (baud, data, parity, stop, flow)").arg(quoted(key)));
        }
    }
    return settings;
}

LineLevel parseLineLevel(QByteArrayView text) {
    const QByteArray lower = text.toByteArray().toLower();
    if (lower == "on")
        return {LineLevel::Kind::On, 0};
    if (lower == "off")
        return {LineLevel::Kind::Off, 0};
    const std::optional<qint64> ms = wholeNumber(text);
    if (!ms || *ms < 1 || *ms > std::numeric_limits<int>::max())
        refuse(QStringLiteral("%1: on, off or a pulse in milliseconds expected").arg(quoted(text)));
    return {LineLevel::Kind::Pulse, static_cast<int>(*ms)};
}

int parseWaitMs(double milliseconds) {
    if (!std::isfinite(milliseconds) || milliseconds < 0 || milliseconds > std::numeric_limits<int>::max())
        refuse(QStringLiteral("%1 ms: a wait from 0 to %2 ms expected")
                   .arg(milliseconds)
                   .arg(std::numeric_limits<int>::max()));
    return static_cast<int>(std::ceil(milliseconds));
}
