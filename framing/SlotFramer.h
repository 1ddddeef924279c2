#pragma once

#include "codec/ProtocolFrame.h"
#include "framing/Framer.h"

#include <QByteArray>
#include <span>
#include <vector>

// Frames laid out as the panel's protocol slots compose them (STX, the payload, ETX, a check, CR
// LF…), and their check verified as ComposeFrame would have made it. The bytes of the slots before
// the first payload mark a frame's start; the first of STX, ETX or CR LF after the last payload
// marks its end, and the fixed-size slots after that follow it. Without such an end mark
// (payload and a binary CRC, say) a silence ends the frame.
class SlotFramer final : public Framer {
public:
    // Throws std::invalid_argument when the slots compose nothing.
    explicit SlotFramer(std::span<const SlotCode> slots);

    [[nodiscard]] FrameEnd findEnd(QByteArrayView pending, qsizetype seen) const override;
    [[nodiscard]] FrameCheck check(QByteArrayView frame) const override;
    [[nodiscard]] bool endsOnSilence() const override { return m_endMark.isEmpty(); }

private:
    std::vector<SlotCode> m_slots; // without the empty ones
    QByteArray m_startMark;
    QByteArray m_endMark;
    qsizetype m_afterEndMark = 0; // bytes of the fixed slots after the end mark
    qsizetype m_fixedSize = 0;    // bytes of every slot but the payloads
    qsizetype m_firstPayloadAt = 0;
    int m_payloads = 0;
    bool m_hasCheck = false;
};
