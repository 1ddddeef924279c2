#include "codec/ProtocolFrame.h"

#include "codec/DeviceChecks.h"
#include "codec/Funcs.h"
#include "codec/SnapCell.h"
#include "codec/crc16.h"
#include "codec/crc32.h"

#include <algorithm>

SlotCode slotCodeFromIndex(int itemIndex) noexcept {
    const bool known = itemIndex >= 0 && itemIndex < static_cast<int>(ProtocolNames.size());
    return known ? static_cast<SlotCode>(itemIndex) : SlotCode::None;
}

ComposedFrame ComposeFrame(std::span<const SlotCode> slots, QByteArrayView payload, qsizetype cellLimit) {
    ComposedFrame frame;
    const auto payloadSlots = std::count(slots.begin(), slots.end(), SlotCode::Data);
    frame.bytes.reserve(payload.size() * payloadSlots + 2 * qsizetype(slots.size()));

    // Bytes shown one snapshot cell each: the payload, the check characters, the line end.
    const auto appendBytes = [&](QByteArrayView bytes) {
        frame.bytes += bytes;
        for (const char byte : bytes) {
            if (frame.cells.size() >= cellLimit)
                break;
            frame.cells.append(SnapCellText(static_cast<unsigned char>(byte)));
        }
    };
    // Framing, xor and binary CRC bytes are shown as bare upper-case hex.
    const auto appendHexByte = [&](std::uint8_t byte) {
        frame.bytes += static_cast<char>(byte);
        if (frame.cells.size() < cellLimit)
            frame.cells.append(QString::fromLatin1(TwoCharHex(byte)));
    };

    for (const SlotCode slot : slots) {
        switch (slot) {
        case SlotCode::None:
            break;
        case SlotCode::Stx:
            appendHexByte(0x02);
            break;
        case SlotCode::Etx:
            appendHexByte(0x03);
            break;
        case SlotCode::Data:
            appendBytes(payload);
            break;
        case SlotCode::CheckSum:
            appendBytes(CalcSumHex(payload, 2));
            break;
        case SlotCode::Xor:
            appendHexByte(CalcXor(payload));
            break;
        case SlotCode::NegXor:
            appendHexByte(XorWithTopBit(CalcXor(payload)));
            break;
        case SlotCode::Crc16:
            appendBytes(TwoCharHex(CalcCrc16(payload)));
            break;
        case SlotCode::Crc32:
            appendBytes(TwoCharHex(CalcCrc32(payload)));
            break;
        case SlotCode::Enter:
            appendBytes("\r\n");
            break;
        case SlotCode::ModbusCrc:
            for (const char byte : LowByteFirst(CalcCrc16Modbus(payload)))
                appendHexByte(static_cast<std::uint8_t>(byte));
            break;
        case SlotCode::Ccitt16:
            appendBytes(FourCharHex(CalcCrc16CcittFalse(payload)));
            break;
        case SlotCode::Lrc:
            appendBytes(TwoCharHex(ModbusAsciiLrc(payload)));
            break;
        }
    }
    return frame;
}
