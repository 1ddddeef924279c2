#pragma once

#include <QString>
#include <QStringList>
#include <array>

// COM numbers are the user's names for serial ports; this map gives each number its device.
// The [Ports] section of the INI file decides ("COM5=/dev/ttyUSB0", or "COM9=rfc2217://lab-rack:3001"
// for a port another machine serves, RemotePortUrl). A number without an entry
// falls back on a stable default: COM1 to COM4 are the machine's own ports /dev/ttyS0 to
// /dev/ttyS3, and each USB adapter gets the lowest free number from COM5 on the first time it is
// seen, recorded in [Ports] under its /dev/serial/by-id name, so it keeps that number for good.
class ComPortMap {
public:
    static constexpr int FirstNumber = 1;
    static constexpr int LastNumber = 30;
    static constexpr int OnboardCount = 4;

    explicit ComPortMap(QString iniPath, QString adapterFolder = QStringLiteral("/dev/serial/by-id"));

    // The device of COM<number>; empty for a number outside 1 to 30 or one without a device.
    // Records any adapter not seen before; an INI file that cannot be written only loses the record.
    [[nodiscard]] QString devicePath(int number) const;
    // The devices of COM1 to COM30 in order, in one look at the INI file (for the port menu).
    [[nodiscard]] QStringList devicePaths() const;
    // The number of a device given by its path: the one it has already (under any of its names),
    // else the lowest free from COM5 on, recorded in [Ports]. Raises PlatformError when all are taken.
    [[nodiscard]] int numberFor(const QString& device) const;

private:
    using Entries = std::array<QString, LastNumber + 1>; // indexed by number; [0] unused

    [[nodiscard]] Entries entriesWithNewAdapters() const;
    [[nodiscard]] static QString deviceOf(const Entries& entries, int number);

    QString m_iniPath;
    QString m_adapterFolder;
};
