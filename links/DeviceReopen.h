#pragma once

#include "links/ComPortMap.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

class SerialLink;

// Opens a serial port again, with the settings it had, when the device that went away under it
// comes back at the same path (its /dev/serial/by-id name or its [Ports] entry), or a remote port
// (rfc2217://) when its server takes a connection again, asked at each backstop. It waits only
// while the port keeps its number and stays closed, so a port the user closes or changes stays as
// the user left it. While it waits, a change in the device's folder wakes it at once, and a slow
// backstop looks for what such a watch cannot see.
class DeviceReopen : public QObject {
    Q_OBJECT
public:
    static constexpr int BackstopMs = 2000;

    DeviceReopen(SerialLink* port, ComPortMap portMap, QObject* parent = nullptr);

    // Off ends a wait that runs.
    void setEnabled(bool on);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    [[nodiscard]] bool isWaiting() const { return m_backstop.isActive(); }

Q_SIGNALS:
    // The device came back and the port is open again.
    void reopened();

private:
    void lost();
    void look();
    void comeBack();
    void watchNearestFolder();
    void stopWaiting();
    void log(const QString& event) const;

    SerialLink* m_port;
    ComPortMap m_portMap;
    QFileSystemWatcher m_folderWatch;
    QTimer m_backstop;
    bool m_enabled = true;
    int m_number = 0;
    QString m_device;
};
