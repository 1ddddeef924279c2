#pragma once

#include "links/SerialLineControl.h"

class QSerialPort;

// The line wires of the device a QSerialPort has open, through the driver's ioctls. Calls on a
// closed port, or on a device without the wire, do nothing or report nothing.
class DeviceLineControl : public SerialLineControl {
public:
    explicit DeviceLineControl(const QSerialPort& port);

    [[nodiscard]] std::optional<Link::ModemLines> modemLines() const override;
    [[nodiscard]] LineWait waitForLineChange() const override;
    [[nodiscard]] std::optional<EventCounts> eventCounts() const override;
    bool setRts(bool high) override;
    bool setDtr(bool high) override;
    void setBreak(bool on) override;

private:
    const QSerialPort& m_port;
};
