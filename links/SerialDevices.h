#pragma once

#include <QList>
#include <QString>

// A serial device the system lists, for the user to choose from.
struct SerialDevice {
    QString path; // its /dev/serial/by-id name where it has one, else its node
    QString node; // /dev/ttyUSB0, /dev/ttyACM0, /dev/ttyS0 …
    QString description;
    QString manufacturer;
    QString serialNumber;
    bool busy = false;
};

// The serial devices the system has now, by-id names first looked up in byIdFolder.
[[nodiscard]] QList<SerialDevice>
listSerialDevices(const QString& byIdFolder = QStringLiteral("/dev/serial/by-id"));

// Whether a program holds the device by the lock file convention (LCK..name, a live owner).
[[nodiscard]] bool isDeviceBusy(const QString& device);
