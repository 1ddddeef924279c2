#include "session/FrameComposer.h"

#include "platform/CodePage949.h"
#include "platform/IniFile.h"

QByteArray FrameComposer::editorBytes(const QString& text) {
    QByteArray joined = CodePage949::fromUnicode(text);
    joined.replace('\n', QByteArray());
    return joined;
}

QByteArray FrameComposer::expandBytes(QByteArrayView joined) {
    return ExpandSendText(joined, m_counters);
}

ComposedFrame FrameComposer::framed(QByteArrayView payload) const {
    return ComposeFrame(slotCodes(), payload, m_cellLimit);
}

ComposedFrame FrameComposer::unframed(QByteArrayView bytes) const {
    const SlotCode asItIs[] = {SlotCode::Data};
    return ComposeFrame(asItIs, bytes, m_cellLimit);
}

bool FrameComposer::setSlotIndex(int slot, int index) {
    const int kept = index >= 0 && index < static_cast<int>(ProtocolNames.size()) ? index : -1;
    int& stored = m_slots.at(static_cast<size_t>(slot));
    if (stored == kept)
        return false;
    stored = kept;
    return true;
}

std::array<SlotCode, FrameComposer::slotCount> FrameComposer::slotCodes() const {
    std::array<SlotCode, slotCount> codes{};
    for (size_t slot = 0; slot < codes.size(); ++slot)
        codes[slot] = slotCodeFromIndex(m_slots[slot]);
    return codes;
}

void FrameComposer::loadSlots(const IniFile& ini, const QByteArray& section) {
    for (int slot = 0; slot < slotCount; ++slot)
        setSlotIndex(slot, ini.readInteger(section, QByteArray::number(slot + 1),
                                           slot == 0 ? static_cast<int>(SlotCode::Data) : 0));
}

void FrameComposer::saveSlots(IniFile& ini, const QByteArray& section) const {
    for (int slot = 0; slot < slotCount; ++slot)
        ini.writeInteger(section, QByteArray::number(slot + 1), m_slots[static_cast<size_t>(slot)]);
}
