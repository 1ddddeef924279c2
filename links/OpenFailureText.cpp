#include "links/OpenFailureText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The group whose members may use the device ("dialout" for serial ports on Debian); empty when
// no group of ordinary users may read and write it.
QString groupOf(const QString& device) {
    struct stat info {};
    if (::stat(QFile::encodeName(device).constData(), &info) != 0 || info.st_gid == 0 ||
        (info.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP))
        return {};
    const group* entry = ::getgrgid(info.st_gid);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(info.st_gid);
}

// QSerialPort reports a refused open, a held lock file and an exclusive open alike as a
// permission error; only the device's own permissions tell them apart.
bool accessDenied(const QString& device) {
    return ::access(QFile::encodeName(device).constData(), R_OK | W_OK) != 0 && errno == EACCES;
}

} // namespace

namespace OpenFailureText {

QString serial(const QString& device, QSerialPort::SerialPortError error, const QString& systemText) {
    if (!QFileInfo::exists(device))
        return missing(device);
    if (error == QSerialPort::PermissionError)
        return accessDenied(device) ? permissionDenied(device, groupOf(device)) : busy(device);
    return QStringLiteral("%1: %2").arg(device, systemText);
}

QString permissionDenied(const QString& device, const QString& group) {
    if (group.isEmpty())
        return QCoreApplication::translate(
                   "OpenFailureText",
                   "permission denied on %1, and no group of users may open it. Serial ports "
                   "usually belong to the group \"dialout\": ask the administrator to give the "
                   "device to that group and add your user to it, then log out and in again.")
            .arg(device);
    return QCoreApplication::translate("OpenFailureText",
                                       "permission denied on %1. Add your user to the device's group \"%2\" "
                                       "(sudo adduser $USER %2), then log out and in again.")
        .arg(device, group);
}

QString busy(const QString& device, const QString& holder) {
    if (!holder.isEmpty())
        return QCoreApplication::translate(
                   "OpenFailureText", "%1 is busy: %2 holds it. Close that program or choose another port.")
            .arg(device, holder);
    return QCoreApplication::translate(
               "OpenFailureText", "%1 is busy: another program holds it (a lock file or an exclusive open). "
                                  "Close that program or choose another port.")
        .arg(device);
}

QString missing(const QString& device) {
    return QCoreApplication::translate(
               "OpenFailureText", "%1 does not exist. Plug the device in, or map the port to another device "
                                  "in the [Ports] section of Kestrum.ini.")
        .arg(device);
}

QString listen(quint16 port, QAbstractSocket::SocketError error, const QString& systemText) {
    if (error == QAbstractSocket::SocketAccessError && port < 1024)
        return QCoreApplication::translate(
                   "OpenFailureText",
                   "Cannot listen on TCP port %1: ports below 1024 need administrator rights. "
                   "Set \"TCP port\" in the panel's section of Kestrum.ini ([comport0] for "
                   "Monitor A, [comport1] for Monitor B) to a port from 1024 up, for example "
                   "TCP port=2323.")
            .arg(port);
    return QCoreApplication::translate("OpenFailureText", "Cannot listen on TCP port %1: %2")
        .arg(port)
        .arg(systemText);
}

} // namespace OpenFailureText
