#include "links/DeviceReopen.h"

#include "links/ActivityLog.h"
#include "links/RemotePortUrl.h"
#include "links/SerialLink.h"
#include "platform/ErrorHandler.h"
#include "platform/PlatformError.h"

#include <QFileInfo>

DeviceReopen::DeviceReopen(SerialLink* port, ComPortMap portMap, QObject* parent)
    : QObject(parent)
    , m_port(port)
    , m_portMap(std::move(portMap)) {
    // The folder's watch misses a device that comes back behind a link that never went (a
    // [Ports] entry pointing at /dev/ttyUSB0), permissions that come after the node, an event
    // queue that overflowed, and everything when the watch cannot be set up: the backstop looks
    // for those, seldom enough to leave an idle machine asleep.
    m_backstop.setInterval(BackstopMs);
    ErrorHandler::connect(port, &SerialLink::deviceLost, this, &DeviceReopen::lost);
    ErrorHandler::connect(&m_folderWatch, &QFileSystemWatcher::directoryChanged, this, &DeviceReopen::look);
    ErrorHandler::connect(&m_backstop, &QTimer::timeout, this, &DeviceReopen::look);
    // A remote port opens some time after it is asked to.
    ErrorHandler::connect(port, &Link::openChanged, this, [this](bool open) {
        if (open && isWaiting() && RemotePortUrl::isRemote(m_device))
            comeBack();
    });
}

void DeviceReopen::setEnabled(bool on) {
    m_enabled = on;
    if (!on)
        stopWaiting();
}

void DeviceReopen::lost() {
    if (!m_enabled)
        return;
    m_number = m_port->ComNumber();
    m_device = m_portMap.devicePath(m_number);
    if (m_device.isEmpty())
        return;
    log(QStringLiteral("Waiting for %1 to come back").arg(m_device));
    m_backstop.start();
    if (!RemotePortUrl::isRemote(m_device))
        watchNearestFolder();
}

void DeviceReopen::look() {
    if (!isWaiting())
        return; // a change in the folder that came after the wait ended
    if (m_port->isOpen() || m_port->ComNumber() != m_number) {
        stopWaiting();
        return;
    }
    // A server is asked again at each look; its answer comes later.
    if (RemotePortUrl::isRemote(m_device)) {
        if (m_port->state() != Link::State::Opening) {
            try {
                m_port->setOpen(true);
            } catch (const PlatformError&) {
                // its [Ports] entry changed into one that is no address: the next look tells again
            }
        }
        return;
    }
    // Watched before we look, so a device that comes between the two still wakes us.
    watchNearestFolder();
    // A broken link counts as missing: the device is back when its path leads to something.
    if (!QFileInfo::exists(m_device))
        return;
    try {
        m_port->setOpen(true);
    } catch (const PlatformError&) {
        return; // back, but not ready yet (its permissions may still be on their way)
    }
    comeBack();
}

void DeviceReopen::comeBack() {
    stopWaiting();
    log(QStringLiteral("COM%1 reopened: %2 came back").arg(m_number).arg(m_device));
    Q_EMIT reopened();
}

void DeviceReopen::watchNearestFolder() {
    // The device's folder may have gone with it (/dev/serial/by-id goes with the last adapter):
    // then the nearest folder that is there tells when it comes back.
    QFileInfo folder(QFileInfo(m_device).absolutePath());
    while (!folder.isDir() && !folder.isRoot())
        folder.setFile(folder.absolutePath());
    const QString path = folder.absoluteFilePath();
    const QStringList watched = m_folderWatch.directories();
    if (watched == QStringList{path})
        return;
    if (!watched.isEmpty())
        m_folderWatch.removePaths(watched);
    m_folderWatch.addPath(path); // when it cannot, the backstop looks alone
}

void DeviceReopen::stopWaiting() {
    m_backstop.stop();
    if (const QStringList watched = m_folderWatch.directories(); !watched.isEmpty())
        m_folderWatch.removePaths(watched);
}

void DeviceReopen::log(const QString& event) const {
    ActivityLog log;
    log.setPath(m_port->LogName());
    log.add(event);
}
