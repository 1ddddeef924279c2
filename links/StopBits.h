#pragma once

#include <QString>
#include <QtGlobal>

// The stop-bit code a serial port keeps, as its menu and the INI file write it. A UART has one
// switch for it, two stop bits, which it runs as 1.5 with 5 data bits; so OneAndHalf is two stop
// bits with more data bits, and with 5 data bits every code runs 1.5. A code outside the three (a
// hand-edited INI file) is kept as it stands and runs as Two.
enum class StopBitCode : qint32 { One = 1, Two = 2, OneAndHalf = 5 };

// Whether the line is set for two stop bits.
[[nodiscard]] bool setsTwoStopBits(StopBitCode code, int dataBits);

// What the line runs: "1", "1.5" or "2".
[[nodiscard]] QString stopBitsRun(StopBitCode code, int dataBits);

// The code as its menu names it: "1.5" for OneAndHalf, otherwise its number.
[[nodiscard]] QString stopBitCaption(StopBitCode code);
