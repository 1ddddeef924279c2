#pragma once

#include <QByteArrayView>
#include <QString>

// Writes that keep the system's reason. QFile takes a write the disk accepts only in part as a
// shorter success with no reason at all ("Unknown error"), which is what a full disk looks like.
namespace FileWrite {

// Writes every byte to the descriptor; returns the system error number that stopped it, or 0.
[[nodiscard]] int writeAll(int fd, QByteArrayView bytes);

// What a system error number means, as the user reads it.
[[nodiscard]] QString reason(int error);

} // namespace FileWrite
