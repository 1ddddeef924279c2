#pragma once

#include <QtGlobal>
#include <optional>

// How a serial line sends each character.
struct CharacterFormat {
    qint32 baudRate = 9600;
    int dataBits = 8;
    bool parity = false;
    double stopBits = 1; // 1, 1.5 or 2
};

// The silence that ends a Modbus RTU frame: 3.5 character times, or 1750 µs above 19200 baud,
// where the serial line rules fix it. A link without a line (TCP) takes the fixed value too.
[[nodiscard]] qint64 modbusSilenceUs(const std::optional<CharacterFormat>& line);
