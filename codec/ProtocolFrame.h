#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QStringList>
#include <array>
#include <span>

// A protocol slot's code is the item index of its pick list, in the order of ProtocolNames. The
// stored slots are these indexes, so new codes only ever go at the end.
enum class SlotCode {
    None,
    Stx,
    Etx,
    Data,
    CheckSum,
    Xor,
    NegXor,
    Crc16,
    Crc32,
    Enter,
    ModbusCrc,
    Ccitt16,
    Lrc
};

inline constexpr std::array<QLatin1StringView, 13> ProtocolNames = {
    QLatin1StringView("-"),           QLatin1StringView("stx"),       QLatin1StringView("etx"),
    QLatin1StringView("data"),        QLatin1StringView("Check Sum"), QLatin1StringView("xor"),
    QLatin1StringView("-xor"),        QLatin1StringView("CRC16"),     QLatin1StringView("CRC32"),
    QLatin1StringView("Enter($D$A)"), QLatin1StringView("ModbusCRC"), QLatin1StringView("CCITT16"),
    QLatin1StringView("LRC"),
};

// A pick-list index as a slot code; no selection (-1), or anything else outside the table, is None.
[[nodiscard]] SlotCode slotCodeFromIndex(int itemIndex) noexcept;

struct ComposedFrame {
    QByteArray bytes;
    // The transmit row of the grid snapshot: cells[k] shows bytes[k], up to the cell limit.
    QStringList cells;
};

// Concatenates the slots' bytes in order; every check value is taken over the payload alone.
// Only the first cellLimit cells are made, since the grid cannot show more.
[[nodiscard]] ComposedFrame ComposeFrame(std::span<const SlotCode> slots, QByteArrayView payload,
                                         qsizetype cellLimit);
