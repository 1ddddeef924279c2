#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QRegularExpression>
#include <QString>
#include <optional>

// What expect waits for: bytes as they stand (plain text, hex"…"), or a regular expression
// (re"…") over the received bytes read as Latin-1, so every byte is one character.
class ExpectPattern {
public:
    struct Match {
        qsizetype start = 0;
        qsizetype length = 0;
    };

    // Raise ArgumentError for no bytes or an expression that does not compile.
    [[nodiscard]] static ExpectPattern bytes(QByteArray bytes);
    [[nodiscard]] static ExpectPattern regex(QByteArrayView pattern);

    // The first match in buffer that ends at or after searchFrom; a caller that searched the buffer
    // before passes where new bytes begin, so a long wait does not search its buffer again and
    // again (a regular expression is searched whole each time: a match may start anywhere).
    [[nodiscard]] std::optional<Match> find(QByteArrayView buffer, qsizetype searchFrom = 0) const;
    // The pattern as a report shows it: "OK\r\n" or re"OK\r\n".
    [[nodiscard]] QString describe() const;

private:
    ExpectPattern() = default;

    QByteArray m_bytes;
    std::optional<QRegularExpression> m_regex;
};
