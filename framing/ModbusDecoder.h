#pragma once

#include "framing/FrameDecoder.h"
#include "framing/ModbusPdu.h"

#include <optional>

// How a serial line carries the PDU: RTU as binary with a CRC-16 (low byte first), ASCII as ':',
// hexadecimal pairs, an LRC and CR LF.
enum class ModbusTransport : quint8 { Rtu, Ascii };

// Modbus over a serial line: unit, function by name, fields, exception, check; each response
// paired with the request before it of the same unit and function.
class ModbusDecoder final : public FrameDecoder {
public:
    explicit ModbusDecoder(ModbusTransport transport);

    [[nodiscard]] QString line(const Frame& frame, const FrameReading& reading) const override;

protected:
    [[nodiscard]] FrameReading readInOrder(const Frame& frame, quint64 ordinal) override;
    void forget() override { m_request.reset(); }

private:
    struct OpenRequest {
        ModbusRequest request;
        quint64 ordinal = 0;
        qint64 monotonicUs = 0;
    };

    [[nodiscard]] bool answersOpenRequest(quint8 unit, QByteArrayView pdu) const;

    ModbusTransport m_transport;
    std::optional<OpenRequest> m_request;
};
