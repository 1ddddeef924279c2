#pragma once

#include "framing/LineText.h"

#include <QByteArrayView>
#include <QLatin1StringView>
#include <optional>

// The Modbus application layer, apart from how a serial line carries it: a PDU is the function
// code and its data.
enum class ModbusRole : quint8 { Request, Response };

// What a response's reading depends on in its request.
struct ModbusRequest {
    quint8 unit = 0;
    quint8 function = 0;
    quint16 quantity = 0; // of coils or inputs asked for, so their bits can be told from padding
};

// True when the PDU has the shape of the role for its function (an exception only as a response).
[[nodiscard]] bool fitsModbusPdu(QByteArrayView pdu, ModbusRole role);

// The quantity a request asks for, for the reading of its response.
[[nodiscard]] quint16 modbusRequestQuantity(QByteArrayView pdu);

// Appends the function by name and its fields; `request` is the request a response answers.
void describeModbusPdu(LineText& line, QByteArrayView pdu, ModbusRole role,
                       const std::optional<ModbusRequest>& request);

// The function's name in the application protocol, empty for a code it does not define.
[[nodiscard]] QLatin1StringView modbusFunctionName(quint8 function);
[[nodiscard]] QLatin1StringView modbusExceptionName(quint8 code);
