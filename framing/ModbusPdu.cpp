#include "framing/ModbusPdu.h"

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

constexpr quint8 exceptionBit = 0x80;
constexpr qsizetype valuesShown = 32;

quint8 byteAt(QByteArrayView pdu, qsizetype at) {
    return static_cast<quint8>(pdu[at]);
}

quint16 wordAt(QByteArrayView pdu, qsizetype at) {
    return static_cast<quint16>(byteAt(pdu, at) << 8 | byteAt(pdu, at + 1));
}

// A byte count at `at` followed by exactly that many bytes.
bool countedFrom(QByteArrayView pdu, qsizetype at) {
    return pdu.size() > at && pdu.size() == at + 1 + byteAt(pdu, at);
}

bool fitsRequest(QByteArrayView pdu) {
    const qsizetype n = pdu.size();
    switch (byteAt(pdu, 0)) {
    case 0x01:
    case 0x02:
        return n == 5 && wordAt(pdu, 3) >= 1 && wordAt(pdu, 3) <= 2000;
    case 0x03:
    case 0x04:
        return n == 5 && wordAt(pdu, 3) >= 1 && wordAt(pdu, 3) <= 125;
    case 0x05:
    case 0x06:
        return n == 5;
    case 0x07:
    case 0x0B:
    case 0x0C:
    case 0x11:
        return n == 1;
    case 0x08:
        return n >= 3;
    case 0x0F:
        return n >= 6 && countedFrom(pdu, 5) && byteAt(pdu, 5) == (wordAt(pdu, 3) + 7) / 8;
    case 0x10:
        return n >= 6 && countedFrom(pdu, 5) && byteAt(pdu, 5) == 2 * wordAt(pdu, 3);
    case 0x14:
    case 0x15:
        return countedFrom(pdu, 1);
    case 0x16:
        return n == 7;
    case 0x17:
        return n >= 10 && countedFrom(pdu, 9) && byteAt(pdu, 9) == 2 * wordAt(pdu, 7);
    case 0x18:
        return n == 3;
    default:
        return (byteAt(pdu, 0) & exceptionBit) == 0 && byteAt(pdu, 0) != 0;
    }
}

bool fitsResponse(QByteArrayView pdu) {
    const qsizetype n = pdu.size();
    const quint8 function = byteAt(pdu, 0);
    if (function & exceptionBit)
        return n == 2;
    switch (function) {
    case 0x01:
    case 0x02:
        return countedFrom(pdu, 1) && byteAt(pdu, 1) >= 1;
    case 0x03:
    case 0x04:
    case 0x17:
        return countedFrom(pdu, 1) && byteAt(pdu, 1) >= 2 && byteAt(pdu, 1) % 2 == 0;
    case 0x05:
    case 0x06:
    case 0x0F:
    case 0x10:
        return n == 5;
    case 0x07:
        return n == 2;
    case 0x08:
        return n >= 3;
    case 0x0B:
        return n == 5;
    case 0x0C:
    case 0x11:
    case 0x14:
    case 0x15:
        return countedFrom(pdu, 1);
    case 0x16:
        return n == 7;
    case 0x18:
        return n >= 5 && n == 3 + wordAt(pdu, 1) && wordAt(pdu, 1) == 2 + 2 * wordAt(pdu, 3);
    default:
        return function != 0;
    }
}

// Register values after a colon, as many as a line should carry.
void values(LineText& line, QByteArrayView bytes) {
    const qsizetype count = bytes.size() / 2;
    line.text(":"_L1);
    for (qsizetype i = 0; i < std::min(count, valuesShown); ++i)
        line.text(" "_L1).decimal(wordAt(bytes, 2 * i));
    if (count > valuesShown)
        line.text(u" …");
}

void registers(LineText& line, QByteArrayView bytes) {
    const qsizetype count = bytes.size() / 2;
    line.text(" "_L1).decimal(count).text(count == 1 ? " register"_L1 : " registers"_L1);
    values(line, bytes);
}

// Coils or inputs after a colon, the first one first (each byte's low bit), as many as there are.
void bits(LineText& line, QByteArrayView bytes, qsizetype count) {
    QString digits(count, QLatin1Char('0'));
    for (qsizetype i = 0; i < count; ++i) {
        if (byteAt(bytes, i / 8) >> (i % 8) & 1)
            digits[i] = QLatin1Char('1');
    }
    line.text(": "_L1).text(QStringView(digits));
}

void startAndCount(LineText& line, QByteArrayView pdu) {
    line.text(" start "_L1).decimal(wordAt(pdu, 1)).text(" count "_L1).decimal(wordAt(pdu, 3));
}

void describeRequest(LineText& line, QByteArrayView pdu) {
    switch (byteAt(pdu, 0)) {
    case 0x01:
    case 0x02:
    case 0x03:
    case 0x04:
        startAndCount(line, pdu);
        return;
    case 0x0F:
        startAndCount(line, pdu);
        bits(line, pdu.sliced(6), std::min<qsizetype>(wordAt(pdu, 3), 8 * byteAt(pdu, 5)));
        return;
    case 0x10:
        startAndCount(line, pdu);
        values(line, pdu.sliced(6));
        return;
    case 0x17:
        line.text(" read start "_L1).decimal(wordAt(pdu, 1)).text(" count "_L1).decimal(wordAt(pdu, 3));
        line.text(", write start "_L1).decimal(wordAt(pdu, 5)).text(" count "_L1).decimal(wordAt(pdu, 7));
        values(line, pdu.sliced(10));
        return;
    case 0x18:
        line.text(" address "_L1).decimal(wordAt(pdu, 1));
        return;
    default:
        return;
    }
}

void describeResponse(LineText& line, QByteArrayView pdu, const std::optional<ModbusRequest>& request) {
    switch (byteAt(pdu, 0)) {
    case 0x01:
    case 0x02: {
        const QByteArrayView status = pdu.sliced(2);
        if (request && request->quantity > 0 && request->quantity <= 8 * status.size()) {
            line.text(" "_L1).decimal(request->quantity);
            line.text(byteAt(pdu, 0) == 0x01 ? " coils"_L1 : " inputs"_L1);
            bits(line, status, request->quantity);
        } else {
            line.text(" status "_L1).hexBytes(status);
        }
        return;
    }
    case 0x03:
    case 0x04:
    case 0x17:
        registers(line, pdu.sliced(2));
        return;
    case 0x07:
        line.text(" status 0x"_L1).hex(byteAt(pdu, 1), 2);
        return;
    case 0x0B:
        line.text(" status 0x"_L1).hex(wordAt(pdu, 1), 4).text(" events "_L1).decimal(wordAt(pdu, 3));
        return;
    case 0x0F:
    case 0x10:
        startAndCount(line, pdu);
        return;
    case 0x18:
        registers(line, pdu.sliced(5));
        return;
    default:
        return;
    }
}

// Functions whose request and response have the same fields: the response echoes the request.
bool describeEcho(LineText& line, QByteArrayView pdu) {
    switch (byteAt(pdu, 0)) {
    case 0x05: {
        const quint16 value = wordAt(pdu, 3);
        line.text(" address "_L1).decimal(wordAt(pdu, 1));
        if (value == 0xFF00 || value == 0x0000)
            line.text(value ? " ON"_L1 : " OFF"_L1);
        else
            line.text(" value 0x"_L1).hex(value, 4);
        return true;
    }
    case 0x06:
        line.text(" address "_L1).decimal(wordAt(pdu, 1)).text(" value "_L1).decimal(wordAt(pdu, 3));
        return true;
    case 0x08:
        line.text(" sub-function "_L1).decimal(wordAt(pdu, 1));
        if (pdu.size() > 3)
            line.text(" data "_L1).hexBytes(pdu.sliced(3));
        return true;
    case 0x16:
        line.text(" address "_L1).decimal(wordAt(pdu, 1)).text(" AND 0x"_L1).hex(wordAt(pdu, 3), 4);
        line.text(" OR 0x"_L1).hex(wordAt(pdu, 5), 4);
        return true;
    default:
        return false;
    }
}

bool describedAbove(quint8 function, ModbusRole role) {
    switch (function) {
    case 0x01:
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x0F:
    case 0x10:
    case 0x17:
    case 0x18:
        return true;
    case 0x07:
    case 0x0B:
        return role == ModbusRole::Response;
    default:
        return false;
    }
}

} // namespace

bool fitsModbusPdu(QByteArrayView pdu, ModbusRole role) {
    if (pdu.isEmpty())
        return false;
    return role == ModbusRole::Request ? fitsRequest(pdu) : fitsResponse(pdu);
}

quint16 modbusRequestQuantity(QByteArrayView pdu) {
    return pdu.size() >= 5 ? wordAt(pdu, 3) : 0;
}

void describeModbusPdu(LineText& line, QByteArrayView pdu, ModbusRole role,
                       const std::optional<ModbusRequest>& request) {
    const quint8 function = byteAt(pdu, 0);
    const auto code = static_cast<quint8>(function & ~exceptionBit);
    if (const QLatin1StringView name = modbusFunctionName(code); !name.isEmpty())
        line.text(name);
    else
        line.text("function 0x"_L1).hex(code, 2);
    if (!fitsModbusPdu(pdu, role)) {
        if (pdu.size() > 1)
            line.text(" data "_L1).hexBytes(pdu.sliced(1));
        return;
    }
    if (function & exceptionBit) {
        const quint8 exception = byteAt(pdu, 1);
        line.text(" exception "_L1).decimal(exception);
        if (const QLatin1StringView name = modbusExceptionName(exception); !name.isEmpty())
            line.text(": "_L1).text(name);
        return;
    }
    if (describeEcho(line, pdu))
        return;
    if (describedAbove(function, role)) {
        if (role == ModbusRole::Request)
            describeRequest(line, pdu);
        else
            describeResponse(line, pdu, request);
        return;
    }
    if (pdu.size() > 1)
        line.text(" data "_L1).hexBytes(pdu.sliced(1));
}

QLatin1StringView modbusFunctionName(quint8 function) {
    switch (function) {
    case 0x01:
        return "Read Coils"_L1;
    case 0x02:
        return "Read Discrete Inputs"_L1;
    case 0x03:
        return "Read Holding Registers"_L1;
    case 0x04:
        return "Read Input Registers"_L1;
    case 0x05:
        return "Write Single Coil"_L1;
    case 0x06:
        return "Write Single Register"_L1;
    case 0x07:
        return "Read Exception Status"_L1;
    case 0x08:
        return "Diagnostics"_L1;
    case 0x0B:
        return "Get Comm Event Counter"_L1;
    case 0x0C:
        return "Get Comm Event Log"_L1;
    case 0x0F:
        return "Write Multiple Coils"_L1;
    case 0x10:
        return "Write Multiple Registers"_L1;
    case 0x11:
        return "Report Server ID"_L1;
    case 0x14:
        return "Read File Record"_L1;
    case 0x15:
        return "Write File Record"_L1;
    case 0x16:
        return "Mask Write Register"_L1;
    case 0x17:
        return "Read/Write Multiple Registers"_L1;
    case 0x18:
        return "Read FIFO Queue"_L1;
    case 0x2B:
        return "Encapsulated Interface Transport"_L1;
    default:
        return {};
    }
}

QLatin1StringView modbusExceptionName(quint8 code) {
    switch (code) {
    case 0x01:
        return "Illegal Function"_L1;
    case 0x02:
        return "Illegal Data Address"_L1;
    case 0x03:
        return "Illegal Data Value"_L1;
    case 0x04:
        return "Server Device Failure"_L1;
    case 0x05:
        return "Acknowledge"_L1;
    case 0x06:
        return "Server Device Busy"_L1;
    case 0x08:
        return "Memory Parity Error"_L1;
    case 0x0A:
        return "Gateway Path Unavailable"_L1;
    case 0x0B:
        return "Gateway Target Device Failed to Respond"_L1;
    default:
        return {};
    }
}
