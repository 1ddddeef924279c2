#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// INI values of several fields apart by commas, texts quoted with inner quotes doubled, so that
// blanks at either end and commas survive: 1,20,"a ""b"", c","d".
namespace QuotedFields {

// A text in code page 949 bytes, in quotes.
[[nodiscard]] QByteArray quoted(const QString& text);
// The fields, unquoted; nothing when a quote is left open.
[[nodiscard]] std::optional<QList<QByteArray>> split(const QByteArray& value);

} // namespace QuotedFields
