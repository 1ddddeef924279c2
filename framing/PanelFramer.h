#pragma once

#include "codec/ProtocolFrame.h"
#include "framing/FrameAssembler.h"
#include "framing/FramingSettings.h"
#include "framing/SilenceGap.h"

#include <QList>
#include <optional>
#include <span>

// A panel's framing: what it receives and what it sends, each direction framed apart by the same
// settings. With the framing off, every read (every write) is a frame.
class PanelFramer {
public:
    // `line` is the serial line's character format, none for TCP; `slots` the panel's protocol
    // slots. Throws std::invalid_argument when the settings cannot frame: no end delimiter, no
    // start delimiter for start and end, slots that compose nothing.
    PanelFramer(const FramingSettings& settings, const std::optional<CharacterFormat>& line,
                std::span<const SlotCode> slots);

    // Appends to `out` the frames this read or write finishes.
    void feed(Direction direction, QByteArrayView bytes, qint64 monotonicUs, qint64 wallUs,
              QList<Frame>& out);
    // Closes what the silence ends by `nowMonotonicUs`; call it at deadline().
    void flush(qint64 nowMonotonicUs, QList<Frame>& out);
    [[nodiscard]] std::optional<qint64> deadline() const;
    void reset();

private:
    FrameAssembler& assembler(Direction direction) { return direction == Direction::Rx ? m_rx : m_tx; }

    FrameAssembler m_rx;
    FrameAssembler m_tx;
};
