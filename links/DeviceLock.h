#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <sys/types.h>

// Other programs' claims on a serial device, as the system records them: the flock that tio,
// picocom and screen take on the device, and the UUCP lock file ("LCK..ttyUSB0") that minicom,
// cu and QSerialPort write into the lock folder. Kestrum takes both, and honours both.
namespace DeviceLock {

// The lock folder the system's serial programs share (/var/lock is a link to it on Debian).
inline constexpr const char* lockFolder = "/run/lock";

// Takes an exclusive flock on fd, an open descriptor of a device, without waiting; it lasts while
// fd stays open. Returns the holder when another open of the device holds it ("picocom (PID
// 1234)", or empty when the system does not tell), nothing when the lock is ours.
[[nodiscard]] std::optional<QString> takeFlock(int fd);

// The live program, other than this one, that holds a lock file of device in folder.
[[nodiscard]] std::optional<QString> lockFileHolder(const QString& device,
                                                    const QString& folder = lockFolder);

// The names a lock file of device may have: "LCK..ttyUSB0", and for a device in a folder under
// /dev, QSerialPort's "LCK..pts_3" beside the plain "LCK..3".
[[nodiscard]] QStringList lockFileNames(const QString& device);
// The PID a lock file holds: ASCII, alone (UUCP, ten columns) or on the first of several lines.
[[nodiscard]] std::optional<pid_t> lockFilePid(const QByteArray& content);
// The PID that holds an flock on the file (device, inode) in a text of /proc/locks.
[[nodiscard]] std::optional<pid_t> flockHolderPid(const QByteArray& procLocks, dev_t device, ino_t inode);
// "name (PID n)" from /proc/PID/comm, "PID n" when that cannot be read.
[[nodiscard]] QString processName(pid_t pid);

} // namespace DeviceLock
