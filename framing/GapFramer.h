#pragma once

#include "framing/Framer.h"

// Frames that only a silence on the line ends (Modbus RTU's 3.5 character times, and the like).
class GapFramer final : public Framer {
public:
    [[nodiscard]] FrameEnd findEnd(QByteArrayView, qsizetype) const override { return {}; }
    [[nodiscard]] bool endsOnSilence() const override { return true; }
};
