#include "framing/PanelFramer.h"

#include "codec/SendText.h"
#include "framing/BlockFramer.h"
#include "framing/DelimiterFramer.h"
#include "framing/GapFramer.h"
#include "framing/LengthFramer.h"
#include "framing/SlotFramer.h"

#include <stdexcept>

namespace {

// Delimiters are bytes, not text to send: the clock and counter codes mean nothing here.
QByteArray delimiter(const QByteArray& text) {
    SendCounters counters;
    return ExpandSendText(text, counters, [] { return QDateTime::fromMSecsSinceEpoch(0, Qt::UTC); });
}

std::unique_ptr<const Framer> makeFramer(const FramingSettings& settings, std::span<const SlotCode> slots) {
    switch (settings.mode) {
    case FramingMode::Off:
        return std::make_unique<BlockFramer>();
    case FramingMode::Gap:
        return std::make_unique<GapFramer>();
    case FramingMode::EndDelimiter:
        return std::make_unique<DelimiterFramer>(QByteArray(), delimiter(settings.endText));
    case FramingMode::StartEndDelimiters: {
        QByteArray start = delimiter(settings.startText);
        if (start.isEmpty())
            throw std::invalid_argument("the start delimiter is empty");
        return std::make_unique<DelimiterFramer>(std::move(start), delimiter(settings.endText));
    }
    case FramingMode::LengthField:
        return std::make_unique<LengthFramer>(settings.length);
    case FramingMode::ProtocolSlots:
        return std::make_unique<SlotFramer>(slots);
    }
    throw std::invalid_argument("unknown framing");
}

FrameAssembler makeAssembler(const FramingSettings& settings, const std::optional<CharacterFormat>& line,
                             std::span<const SlotCode> slots, Direction direction) {
    std::unique_ptr<const Framer> framer = makeFramer(settings, slots);
    const qint64 gapUs = settings.gapUs.value_or(modbusSilenceUs(line));
    const qint64 silenceUs = framer->endsOnSilence() ? gapUs : settings.timeoutUs;
    return FrameAssembler(std::move(framer), direction, {silenceUs, settings.limit});
}

} // namespace

PanelFramer::PanelFramer(const FramingSettings& settings, const std::optional<CharacterFormat>& line,
                         std::span<const SlotCode> slots)
    : m_rx(makeAssembler(settings, line, slots, Direction::Rx))
    , m_tx(makeAssembler(settings, line, slots, Direction::Tx)) {}

void PanelFramer::feed(Direction direction, QByteArrayView bytes, qint64 monotonicUs, qint64 wallUs,
                       QList<Frame>& out) {
    assembler(direction).feed(bytes, monotonicUs, wallUs, out);
}

void PanelFramer::flush(qint64 nowMonotonicUs, QList<Frame>& out) {
    m_rx.flush(nowMonotonicUs, out);
    m_tx.flush(nowMonotonicUs, out);
}

std::optional<qint64> PanelFramer::deadline() const {
    const std::optional<qint64> rx = m_rx.deadline();
    const std::optional<qint64> tx = m_tx.deadline();
    if (rx && tx)
        return std::min(*rx, *tx);
    return rx ? rx : tx;
}

void PanelFramer::reset() {
    m_rx.reset();
    m_tx.reset();
}
