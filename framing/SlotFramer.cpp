#include "framing/SlotFramer.h"

#include <algorithm>
#include <stdexcept>

namespace {

bool isMark(SlotCode slot) {
    return slot == SlotCode::Stx || slot == SlotCode::Etx || slot == SlotCode::Enter;
}

// What one slot composes for a payload; every slot but the payload has the same size for any.
QByteArray slotBytes(SlotCode slot, QByteArrayView payload) {
    const SlotCode one[] = {slot};
    return ComposeFrame(one, payload, 0).bytes;
}

} // namespace

SlotFramer::SlotFramer(std::span<const SlotCode> slots) {
    std::copy_if(slots.begin(), slots.end(), std::back_inserter(m_slots),
                 [](SlotCode slot) { return slot != SlotCode::None; });
    if (m_slots.empty())
        throw std::invalid_argument("the protocol slots compose nothing");

    const auto firstPayload = std::find(m_slots.begin(), m_slots.end(), SlotCode::Data);
    const auto afterLastPayload = std::find(m_slots.rbegin(), m_slots.rend(), SlotCode::Data).base();
    for (auto slot = m_slots.begin(); slot != m_slots.end() && isMark(*slot); ++slot)
        m_startMark += slotBytes(*slot, {});
    const auto endMark = std::find_if(afterLastPayload, m_slots.end(), isMark);
    if (firstPayload != m_slots.end() && endMark != m_slots.end()) {
        m_endMark = slotBytes(*endMark, {});
        for (auto slot = endMark + 1; slot != m_slots.end(); ++slot)
            m_afterEndMark += slotBytes(*slot, {}).size();
    }
    for (auto slot = m_slots.begin(); slot != m_slots.end(); ++slot) {
        if (*slot == SlotCode::Data) {
            ++m_payloads;
            continue;
        }
        const qsizetype size = slotBytes(*slot, {}).size();
        m_fixedSize += size;
        if (slot < firstPayload)
            m_firstPayloadAt += size;
        m_hasCheck = m_hasCheck || !isMark(*slot);
    }
}

FrameEnd SlotFramer::findEnd(QByteArrayView pending, qsizetype seen) const {
    if (!m_startMark.isEmpty() && !pending.startsWith(m_startMark)) {
        const qsizetype start =
            pending.indexOf(m_startMark, std::max<qsizetype>(1, seen - m_startMark.size() + 1));
        return start > 0 ? FrameEnd{start, FrameFlag::Unframed} : FrameEnd{};
    }
    if (m_payloads == 0) // fixed slots only: every frame has the same size
        return pending.size() >= m_fixedSize ? FrameEnd{m_fixedSize, {}} : FrameEnd{};
    if (m_endMark.isEmpty())
        return {};
    const qsizetype from = std::max(m_firstPayloadAt, seen - m_afterEndMark - m_endMark.size() + 1);
    const qsizetype mark = pending.indexOf(m_endMark, std::max<qsizetype>(0, from));
    if (mark < 0 || pending.size() < mark + m_endMark.size() + m_afterEndMark)
        return {};
    return {mark + m_endMark.size() + m_afterEndMark, {}};
}

FrameCheck SlotFramer::check(QByteArrayView frame) const {
    if (!m_hasCheck)
        return {};
    // Every payload slot holds the same payload, so they share what the fixed slots leave.
    const qsizetype payloadBytes = frame.size() - m_fixedSize;
    const bool shared =
        m_payloads == 0 ? payloadBytes == 0 : payloadBytes >= 0 && payloadBytes % m_payloads == 0;
    QByteArray expected;
    if (shared) {
        const qsizetype payloadSize = m_payloads == 0 ? 0 : payloadBytes / m_payloads;
        const QByteArrayView payload = frame.sliced(m_firstPayloadAt, payloadSize);
        if (ComposeFrame(m_slots, payload, 0).bytes == frame)
            return {FrameCheck::Verdict::Good, {}};
        for (const SlotCode slot : m_slots) {
            if (slot != SlotCode::Data && !isMark(slot))
                expected += slotBytes(slot, payload);
        }
    }
    return {FrameCheck::Verdict::Bad, expected};
}
