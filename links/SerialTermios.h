#pragma once

// Line settings that QSerialPort cannot express, applied to an open device's termios.
namespace SerialTermios {

// XON/XOFF both ways (a received XOFF holds output until XON, not until any byte) and RTS/CTS
// handshaking, each on or off. Returns false when the driver refuses.
[[nodiscard]] bool setFlowControl(int fd, bool xonXoff, bool rtsCts);

// Turns the receiver on. The port is opened for writing only (reads have a descriptor of their
// own), and Qt then leaves the receiver as an earlier program may have left it: off.
[[nodiscard]] bool enableReceiver(int fd);

// Drops output the driver still holds, so that closing does not wait for it to drain (a line held
// by flow control would keep close() waiting for half a minute).
void discardOutput(int fd);

// Sends XOFF (stop) or XON at once, ahead of the output the driver holds. Safe from any thread.
void sendFlowCharacter(int fd, bool stop);

} // namespace SerialTermios
