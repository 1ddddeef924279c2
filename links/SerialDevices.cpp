#include "links/SerialDevices.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSerialPortInfo>
#include <cerrno>
#include <csignal>

namespace {

// Where QSerialPort and the other serial programs of this system put their lock files.
const char* const lockFolders[] = {"/var/lock", "/run/lock"};

QHash<QString, QString> byIdNames(const QString& folder) {
    QHash<QString, QString> names; // node → by-id path
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::System, QDir::Name)) {
        const QString path = dir.filePath(name);
        names.insert(QFileInfo(path).canonicalFilePath(), path);
    }
    return names;
}

} // namespace

QList<SerialDevice> listSerialDevices(const QString& byIdFolder) {
    const QHash<QString, QString> byId = byIdNames(byIdFolder);
    QList<SerialDevice> devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        const QString node = info.systemLocation();
        devices.append({byId.value(QFileInfo(node).canonicalFilePath(), node), node, info.description(),
                        info.manufacturer(), info.serialNumber(), isDeviceBusy(node)});
    }
    return devices;
}

bool isDeviceBusy(const QString& device) {
    const QString node = QFileInfo(device).canonicalFilePath();
    if (!node.startsWith(QLatin1String("/dev/")))
        return false;
    const QString lockName =
        QStringLiteral("LCK..") + node.mid(5).replace(QLatin1Char('/'), QLatin1Char('_'));
    for (const char* folder : lockFolders) {
        QLockFile lock(QDir(QString::fromLatin1(folder)).filePath(lockName));
        qint64 pid = 0;
        QString host;
        QString application;
        if (lock.getLockInfo(&pid, &host, &application) && pid > 0 &&
            (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM))
            return true;
    }
    return false;
}
