#include "links/SerialTermios.h"

#include <termios.h>

bool SerialTermios::setFlowControl(int fd, bool xonXoff, bool rtsCts) {
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0)
        return false;
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    if (xonXoff)
        settings.c_iflag |= IXON | IXOFF;
    settings.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    if (rtsCts)
        settings.c_cflag |= CRTSCTS;
    settings.c_cc[VSTART] = 17;
    settings.c_cc[VSTOP] = 19;
    return ::tcsetattr(fd, TCSANOW, &settings) == 0;
}

bool SerialTermios::enableReceiver(int fd) {
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0)
        return false;
    if (settings.c_cflag & CREAD)
        return true;
    settings.c_cflag |= CREAD;
    return ::tcsetattr(fd, TCSANOW, &settings) == 0;
}

void SerialTermios::discardOutput(int fd) {
    ::tcflush(fd, TCOFLUSH);
}

void SerialTermios::sendFlowCharacter(int fd, bool stop) {
    // A failure leaves the far end as it was; the kernel's own XOFF at its full buffer remains.
    (void)::tcflow(fd, stop ? TCIOFF : TCION);
}
