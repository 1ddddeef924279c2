#pragma once

#include <QFile>
#include <QString>
#include <optional>

// Opening a file the user chose, without the wait an open can hang in: opening a FIFO waits for
// its other end, forever when none comes, with the window frozen. Only regular files and
// character devices other than terminals (/dev/zero, /dev/null: a user chooses those on purpose)
// are opened; anything else is refused before an open that could wait.
namespace FileOpen {

// Opens the file (its name set) ReadOnly, or WriteOnly | Truncate (created, or emptied), with
// Unbuffered if asked; returns why it cannot, or nothing.
[[nodiscard]] std::optional<QString> open(QFile& file, QIODevice::OpenMode mode);

} // namespace FileOpen
