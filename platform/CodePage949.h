#pragma once

#include <QByteArray>
#include <QString>

// Text at the edge: what the user types or sees is code page 949 bytes everywhere inside.
namespace CodePage949 {

// Characters the code page cannot hold become "?".
[[nodiscard]] QByteArray fromUnicode(const QString& text);

// Bytes that are not code page 949 become "?" as well.
[[nodiscard]] QString toUnicode(const QByteArray& bytes);

} // namespace CodePage949
