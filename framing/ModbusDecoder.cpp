#include "framing/ModbusDecoder.h"

#include "codec/DeviceChecks.h"
#include "codec/Funcs.h"
#include "codec/HexDigit.h"

namespace {

using namespace Qt::StringLiterals;

// The unit, the PDU and the check of one frame, in binary whichever way it came.
struct Unpacked {
    quint8 unit = 0;
    QByteArrayView pdu; // into the frame, or into `binary`
    QByteArray binary;
    FrameCheck check;
};

bool unpackRtu(QByteArrayView bytes, Unpacked& unpacked) {
    if (bytes.size() < 4)
        return false;
    const QByteArrayView body = bytes.first(bytes.size() - 2);
    const std::uint16_t crc = CalcCrc16Modbus(body);
    const auto carried = static_cast<std::uint16_t>(static_cast<quint8>(bytes[bytes.size() - 2]) |
                                                    static_cast<quint8>(bytes[bytes.size() - 1]) << 8);
    unpacked.unit = static_cast<quint8>(bytes[0]);
    unpacked.pdu = body.sliced(1);
    if (carried == crc)
        unpacked.check.verdict = FrameCheck::Verdict::Good;
    else
        unpacked.check = {FrameCheck::Verdict::Bad, LowByteFirst(crc)};
    return true;
}

bool unpackAscii(QByteArrayView bytes, Unpacked& unpacked) {
    if (bytes.size() < 3 || !bytes.startsWith(':') || !bytes.endsWith("\r\n"))
        return false;
    const QByteArrayView text = bytes.sliced(1, bytes.size() - 3);
    if (text.size() < 6 || text.size() % 2 != 0)
        return false;
    QByteArray& binary = unpacked.binary;
    binary.resize(text.size() / 2);
    for (qsizetype i = 0; i < binary.size(); ++i) {
        const int high = hexDigitValue(text[2 * i]);
        const int low = hexDigitValue(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        binary[i] = static_cast<char>(high << 4 | low);
    }
    const QByteArrayView body = QByteArrayView(binary).first(binary.size() - 1);
    const std::uint8_t lrc = CalcLrc(body);
    unpacked.unit = static_cast<quint8>(binary[0]);
    unpacked.pdu = body.sliced(1);
    if (static_cast<quint8>(binary.back()) == lrc)
        unpacked.check.verdict = FrameCheck::Verdict::Good;
    else
        unpacked.check = {FrameCheck::Verdict::Bad, TwoCharHex(lrc)};
    return true;
}

// The frame's unit and PDU, its check verified; false when it is not a frame of the transport.
bool unpack(ModbusTransport transport, QByteArrayView bytes, Unpacked& unpacked) {
    const bool read =
        transport == ModbusTransport::Rtu ? unpackRtu(bytes, unpacked) : unpackAscii(bytes, unpacked);
    return read && !unpacked.pdu.isEmpty();
}

// What a reading keeps for the line: no frame, a request, a response on its own, or a response to a
// request, with the quantity that request asked for.
namespace Context {
constexpr quint32 none = 0;
constexpr quint32 request = 1;
constexpr quint32 response = 2;
constexpr quint32 answer(quint16 quantity) {
    return 3 | quint32(quantity) << 8;
}
constexpr quint16 quantity(quint32 context) {
    return quint16(context >> 8);
}
} // namespace Context

void appendCheck(LineText& line, ModbusTransport transport, const FrameCheck& check) {
    const bool rtu = transport == ModbusTransport::Rtu;
    line.text(rtu ? u" · CRC" : u" · LRC");
    if (check.verdict == FrameCheck::Verdict::Good) {
        line.text(u" ✓");
        return;
    }
    line.text(u" ✗ expected ");
    // The CRC as its bytes go on the line; the LRC as the characters it is written in.
    if (rtu)
        line.hexBytes(check.expected);
    else
        line.text(QLatin1StringView(check.expected));
}

} // namespace

ModbusDecoder::ModbusDecoder(ModbusTransport transport)
    : m_transport(transport) {}

bool ModbusDecoder::answersOpenRequest(quint8 unit, QByteArrayView pdu) const {
    if (!m_request || m_request->request.unit != unit)
        return false;
    const auto function = static_cast<quint8>(pdu[0]);
    return (function & 0x7F) == m_request->request.function && fitsModbusPdu(pdu, ModbusRole::Response);
}

FrameReading ModbusDecoder::readInOrder(const Frame& frame, quint64 ordinal) {
    Unpacked unpacked;
    FrameReading reading;
    if (!unpack(m_transport, frame.bytes, unpacked))
        return reading;
    reading.check = unpacked.check;
    const QByteArrayView pdu = unpacked.pdu;
    if (answersOpenRequest(unpacked.unit, pdu)) {
        reading.answers = FramePairing{m_request->ordinal, frame.monotonicUs - m_request->monotonicUs};
        reading.context = Context::answer(m_request->request.quantity);
        m_request.reset();
    } else if (fitsModbusPdu(pdu, ModbusRole::Request)) {
        const ModbusRequest request{unpacked.unit, static_cast<quint8>(pdu[0]), modbusRequestQuantity(pdu)};
        m_request = OpenRequest{request, ordinal, frame.monotonicUs};
        reading.context = Context::request;
    } else {
        reading.context = Context::response;
    }
    return reading;
}

QString ModbusDecoder::line(const Frame& frame, const FrameReading& reading) const {
    const bool rtu = m_transport == ModbusTransport::Rtu;
    Unpacked unpacked;
    LineText line;
    if (reading.context == Context::none || !unpack(m_transport, frame.bytes, unpacked)) {
        line.text(rtu ? "not a Modbus RTU frame ("_L1 : "not a Modbus ASCII frame ("_L1)
            .decimal(frame.bytes.size())
            .text(" bytes)"_L1);
        return line.take();
    }
    line.text("unit "_L1).decimal(unpacked.unit).text(" "_L1);
    if (reading.context == Context::request) {
        describeModbusPdu(line, unpacked.pdu, ModbusRole::Request, std::nullopt);
    } else {
        std::optional<ModbusRequest> request;
        if (reading.context != Context::response)
            request = ModbusRequest{unpacked.unit, static_cast<quint8>(unpacked.pdu[0] & 0x7F),
                                    Context::quantity(reading.context)};
        describeModbusPdu(line, unpacked.pdu, ModbusRole::Response, request);
    }
    appendCheck(line, m_transport, reading.check);
    if (reading.answers)
        line.text(u" · answer after ").milliseconds(reading.answers->afterUs).text(" ms"_L1);
    return line.take();
}
