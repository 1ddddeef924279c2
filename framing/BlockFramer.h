#pragma once

#include "framing/Framer.h"

// Each read is one frame: the timeline's rows while a panel frames nothing.
class BlockFramer final : public Framer {
public:
    [[nodiscard]] FrameEnd findEnd(QByteArrayView pending, qsizetype) const override {
        return {pending.size(), {}};
    }
};
