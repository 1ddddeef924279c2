#pragma once

#include "links/ComPortMap.h"

#include <QObject>
#include <QTimer>

class SerialPortComponent;

// Opens a serial port again, with the settings it had, when the device that went away under it
// comes back at the same path (its /dev/serial/by-id name or its [Ports] entry). It looks for the
// device only while it waits, and waits only while the port keeps its number and stays closed, so
// a port the user closes or changes stays as the user left it.
class DeviceReopen : public QObject {
    Q_OBJECT
public:
    static constexpr int PollMs = 500;

    DeviceReopen(SerialPortComponent* port, ComPortMap portMap, QObject* parent = nullptr);

    // Off ends a wait that runs.
    void setEnabled(bool on);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    [[nodiscard]] bool isWaiting() const { return m_poll.isActive(); }

private:
    void lost();
    void poll();
    void log(const QString& event) const;

    SerialPortComponent* m_port;
    ComPortMap m_portMap;
    QTimer m_poll;
    bool m_enabled = true;
    int m_number = 0;
    QString m_device;
};
