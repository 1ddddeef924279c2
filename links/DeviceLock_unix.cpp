#include "links/DeviceLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace DeviceLock {

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(64 * 1024) : QByteArray();
}

bool isRunning(pid_t pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

} // namespace

std::optional<QString> takeFlock(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK)
        return std::nullopt; // a device that cannot be flocked at all is left to its lock file
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return QString();
    const std::optional<pid_t> pid =
        flockHolderPid(readAll(QStringLiteral("/proc/locks")), info.st_dev, info.st_ino);
    return pid ? processName(*pid) : QString();
}

std::optional<QString> lockFileHolder(const QString& device, const QString& folder) {
    for (const QString& name : lockFileNames(device)) {
        const std::optional<pid_t> pid = lockFilePid(readAll(folder + QLatin1Char('/') + name));
        // A lock of a program that has ended is stale; our own is the other panel's or Qt's.
        if (pid && *pid != ::getpid() && isRunning(*pid))
            return processName(*pid);
    }
    return std::nullopt;
}

QStringList lockFileNames(const QString& device) {
    const QString path = QDir::cleanPath(device);
    QStringList names{QStringLiteral("LCK..") + QFileInfo(path).fileName()};
    const QString dev = QStringLiteral("/dev/");
    if (path.startsWith(dev)) {
        QString relative = path.mid(dev.size());
        relative.replace(QLatin1Char('/'), QLatin1Char('_'));
        if (!names.contains(QStringLiteral("LCK..") + relative))
            names.append(QStringLiteral("LCK..") + relative);
    }
    return names;
}

std::optional<pid_t> lockFilePid(const QByteArray& content) {
    const qsizetype end = content.indexOf('\n');
    const QByteArray first = (end < 0 ? content : content.first(end)).trimmed();
    bool ok = false;
    const long pid = first.toLong(&ok);
    if (!ok || pid <= 0)
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

std::optional<pid_t> flockHolderPid(const QByteArray& procLocks, dev_t device, ino_t inode) {
    // "1: FLOCK  ADVISORY  WRITE 1234 00:1a:5 0 EOF"; a waiter's line has "->" after the number.
    const QByteArray file = QByteArray::number(major(device), 16).rightJustified(2, '0') + ':' +
                            QByteArray::number(minor(device), 16).rightJustified(2, '0') + ':' +
                            QByteArray::number(static_cast<qulonglong>(inode));
    for (const QByteArray& line : procLocks.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields[1] != "FLOCK" || fields[5] != file)
            continue;
        bool ok = false;
        const long pid = fields[4].toLong(&ok);
        if (ok && pid > 0)
            return static_cast<pid_t>(pid);
    }
    return std::nullopt;
}

QString processName(pid_t pid) {
    const QString name = QString::fromLocal8Bit(readAll(QStringLiteral("/proc/%1/comm").arg(pid)).trimmed());
    return name.isEmpty() ? QStringLiteral("PID %1").arg(pid)
                          : QStringLiteral("%1 (PID %2)").arg(name).arg(pid);
}

} // namespace DeviceLock
