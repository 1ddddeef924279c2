#pragma once

#include <QAbstractSocket>
#include <QSerialPort>
#include <QString>

// What the user reads when a port does not open: what went wrong, named in the user's terms, and
// what to do about it.
namespace OpenFailureText {

// A serial device that QSerialPort failed to open with this error and system text.
[[nodiscard]] QString serial(const QString& device, QSerialPort::SerialPortError error,
                             const QString& systemText);

// A device the user may not open: names its group, which the user can be added to (empty when
// no group may use it).
[[nodiscard]] QString permissionDenied(const QString& device, const QString& group);
// A device another program holds (its lock file, its flock or its exclusive open); holder names
// it where the system tells ("picocom (PID 1234)").
[[nodiscard]] QString busy(const QString& device, const QString& holder = {});
// A device path with nothing behind it.
[[nodiscard]] QString missing(const QString& device);

// A TCP server that could not listen on the port.
[[nodiscard]] QString listen(quint16 port, QAbstractSocket::SocketError error, const QString& systemText);

} // namespace OpenFailureText
