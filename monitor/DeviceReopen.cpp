#include "monitor/DeviceReopen.h"

#include "links/ActivityLog.h"
#include "links/SerialPortComponent.h"
#include "platform/ErrorHandler.h"
#include "platform/PlatformError.h"

#include <QFileInfo>

DeviceReopen::DeviceReopen(SerialPortComponent* port, ComPortMap portMap, QObject* parent)
    : QObject(parent)
    , m_port(port)
    , m_portMap(std::move(portMap)) {
    m_poll.setInterval(PollMs);
    ErrorHandler::connect(port, &SerialPortComponent::deviceLost, this, &DeviceReopen::lost);
    ErrorHandler::connect(&m_poll, &QTimer::timeout, this, &DeviceReopen::poll);
}

void DeviceReopen::setEnabled(bool on) {
    m_enabled = on;
    if (!on)
        m_poll.stop();
}

void DeviceReopen::lost() {
    if (!m_enabled)
        return;
    m_number = m_port->ComNumber();
    m_device = m_portMap.devicePath(m_number);
    if (m_device.isEmpty())
        return;
    log(QStringLiteral("Waiting for %1 to come back").arg(m_device));
    m_poll.start();
}

void DeviceReopen::poll() {
    if (m_port->isOpen() || m_port->ComNumber() != m_number) {
        m_poll.stop();
        return;
    }
    // A broken link counts as missing: the device is back when its path leads to something.
    if (!QFileInfo::exists(m_device))
        return;
    try {
        m_port->setOpen(true);
    } catch (const PlatformError&) {
        return; // back, but not ready yet (its permissions may still be on their way)
    }
    m_poll.stop();
    log(QStringLiteral("COM%1 reopened: %2 came back").arg(m_number).arg(m_device));
}

void DeviceReopen::log(const QString& event) const {
    ActivityLog log;
    log.setPath(m_port->LogName());
    log.add(event);
}
