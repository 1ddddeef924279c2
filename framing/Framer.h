#pragma once

#include "framing/Frame.h"

#include <QByteArrayView>

// Where a framing rule found the end of the frame that starts a stretch of bytes.
struct FrameEnd {
    qsizetype length = 0; // 0: no whole frame yet
    FrameFlags flags;
};

// One way of telling where frames end, over bytes alone: times, bounds and the bytes held between
// reads belong to FrameAssembler. A rule keeps no state, so however the bytes were cut into reads
// the frames come out the same.
class Framer {
public:
    virtual ~Framer() = default;

    // The frame at the start of `pending`, if it is whole. The first `seen` bytes were already
    // there at the last call, which found none; a rule may skip what it looked at then.
    [[nodiscard]] virtual FrameEnd findEnd(QByteArrayView pending, qsizetype seen) const = 0;

    // The frame's own check, where the rule names one.
    [[nodiscard]] virtual FrameCheck check(QByteArrayView frame) const {
        Q_UNUSED(frame);
        return {};
    }

    // True when a silence is how frames end, so a frame it closes is whole rather than unfinished.
    [[nodiscard]] virtual bool endsOnSilence() const { return false; }
};
