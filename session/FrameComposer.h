#pragma once

#include "codec/ProtocolFrame.h"
#include "codec/SendText.h"

#include <QByteArray>
#include <QString>
#include <array>

class IniFile;

// How a panel turns text into the bytes it sends: code page 949 with the lines joined, the escape
// language with the panel's counters (ShortCount, LongCount), and the five protocol slots around
// the payload. No widgets: the window and a script compose alike.
class FrameComposer {
public:
    static constexpr int slotCount = 5;
    // A slot is kept as its pick-list index (ProtocolNames), -1 for none, as the INI keeps it.
    using SlotIndexes = std::array<int, slotCount>;
    // As many cells as the grid's transmit row has.
    static constexpr qsizetype defaultCellLimit = 500;

    // The text as the expansion reads it: code page 949, lines joined.
    [[nodiscard]] static QByteArray editorBytes(const QString& text);

    // Expands the text in the escape language; ":c" and ":C" advance the counters.
    [[nodiscard]] QByteArray expand(const QString& text) { return expandBytes(editorBytes(text)); }
    // The same for text already joined as editorBytes gives it.
    [[nodiscard]] QByteArray expandBytes(QByteArrayView joined);
    // The payload framed by the protocol slots.
    [[nodiscard]] ComposedFrame framed(QByteArrayView payload) const;
    // The bytes as they are, with their transmit row.
    [[nodiscard]] ComposedFrame unframed(QByteArrayView bytes) const;

    [[nodiscard]] const SendCounters& counters() const { return m_counters; }
    void resetCounters() { m_counters = {}; }

    [[nodiscard]] const SlotIndexes& slotIndexes() const { return m_slots; }
    // An index outside the pick list reads as none (-1). Returns whether the slot changed.
    bool setSlotIndex(int slot, int index);
    [[nodiscard]] std::array<SlotCode, slotCount> slotCodes() const;
    // The slots' keys "1" to "5" of the panel's section: data in slot 1, nothing in the others,
    // unless stored otherwise.
    void loadSlots(const IniFile& ini, const QByteArray& section);
    // Raises PlatformError when the file cannot be written.
    void saveSlots(IniFile& ini, const QByteArray& section) const;

    void setCellLimit(qsizetype cells) { m_cellLimit = cells; }

private:
    SendCounters m_counters;
    SlotIndexes m_slots{static_cast<int>(SlotCode::Data), 0, 0, 0, 0};
    qsizetype m_cellLimit = defaultCellLimit;
};
