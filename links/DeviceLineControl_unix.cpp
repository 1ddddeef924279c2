#include "links/DeviceLineControl.h"

#include <QSerialPort>
#include <cerrno>
#include <linux/serial.h>
#include <sys/ioctl.h>

// QSerialPort's own pin calls raise an error signal on every failure; a pseudo-terminal fails each
// poll, so the ioctls are called here directly.

namespace {

// The kernel's "no such ioctl" for a driver without the call; normally turned into ENOTTY on the way
// out, but some drivers let it through.
constexpr int NoIoctlCommand = 515;

bool setModemBit(int fd, int bit, bool high) {
    return fd >= 0 && ::ioctl(fd, high ? TIOCMBIS : TIOCMBIC, &bit) == 0;
}

} // namespace

DeviceLineControl::DeviceLineControl(const QSerialPort& port)
    : m_port(port) {}

std::optional<Link::ModemLines> DeviceLineControl::modemLines() const {
    int status = 0;
    if (m_port.handle() < 0 || ::ioctl(m_port.handle(), TIOCMGET, &status) != 0)
        return std::nullopt;
    Link::ModemLines lines;
    lines.cts = (status & TIOCM_CTS) != 0;
    lines.dsr = (status & TIOCM_DSR) != 0;
    lines.ri = (status & TIOCM_RNG) != 0;
    lines.dcd = (status & TIOCM_CAR) != 0;
    return lines;
}

SerialLineControl::LineWait DeviceLineControl::waitForLineChange() const {
    constexpr int watched = TIOCM_CTS | TIOCM_DSR | TIOCM_CAR | TIOCM_RNG;
    if (::ioctl(m_port.handle(), TIOCMIWAIT, watched) == 0)
        return LineWait::Changed;
    switch (errno) {
    case EINTR:
        return LineWait::Interrupted;
    case EINVAL:
    case ENOTTY:
    case NoIoctlCommand:
        return LineWait::Unsupported;
    default:
        return LineWait::Failed;
    }
}

std::optional<SerialLineControl::EventCounts> DeviceLineControl::eventCounts() const {
    serial_icounter_struct counters{};
    if (m_port.handle() < 0 || ::ioctl(m_port.handle(), TIOCGICOUNT, &counters) != 0)
        return std::nullopt;
    EventCounts counts;
    counts.lineErrors = static_cast<quint64>(counters.frame) + static_cast<quint64>(counters.parity) +
                        static_cast<quint64>(counters.overrun) + static_cast<quint64>(counters.buf_overrun);
    counts.breaks = static_cast<quint64>(counters.brk);
    return counts;
}

bool DeviceLineControl::setRts(bool high) {
    return setModemBit(m_port.handle(), TIOCM_RTS, high);
}

bool DeviceLineControl::setDtr(bool high) {
    return setModemBit(m_port.handle(), TIOCM_DTR, high);
}

void DeviceLineControl::setBreak(bool on) {
    if (m_port.handle() >= 0)
        ::ioctl(m_port.handle(), on ? TIOCSBRK : TIOCCBRK);
}
