#pragma once

#include "links/Link.h"

#include <QtGlobal>
#include <optional>

// The wires of a serial line beside its data: the modem status lines, the two control outputs,
// the break state and the driver's counters of line errors and received breaks. The device's own
// access is DeviceLineControl; a pseudo-terminal has none of these, so tests put a scripted one in.
class SerialLineControl {
public:
    struct EventCounts {
        quint64 lineErrors = 0; // framing, parity and overrun errors together
        quint64 breaks = 0;
    };

    SerialLineControl() = default;
    virtual ~SerialLineControl() = default;
    SerialLineControl(const SerialLineControl&) = delete;
    SerialLineControl& operator=(const SerialLineControl&) = delete;

    enum class LineWait {
        Changed,     // CTS, DSR, DCD or RING changed
        Interrupted, // a signal broke the wait
        Unsupported, // the device cannot wait so: its lines have to be polled
        Failed,      // the device went away
    };

    // Nothing when the device has no such lines or counters.
    [[nodiscard]] virtual std::optional<Link::ModemLines> modemLines() const = 0;
    // Blocks until a modem status line changes. Called on a thread of its own (ModemLineWatch) while
    // the port stays open; a signal sent to that thread ends the wait with Interrupted.
    [[nodiscard]] virtual LineWait waitForLineChange() const = 0;
    [[nodiscard]] virtual std::optional<EventCounts> eventCounts() const = 0;

    // False when the driver refuses (a pseudo-terminal has neither line).
    virtual bool setRts(bool high) = 0;
    virtual bool setDtr(bool high) = 0;
    virtual void setBreak(bool on) = 0;
};
