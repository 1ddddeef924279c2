#include "framing/BlockFramer.h"
#include "framing/DelimiterFramer.h"
#include "framing/FrameAssembler.h"
#include "framing/GapFramer.h"
#include "framing/LengthFramer.h"
#include "framing/SlotFramer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

constexpr std::size_t headerSize = 9;

// The rule the input's first bytes choose, with its parameters taken from the bytes after.
std::unique_ptr<const Framer> makeFramer(const std::uint8_t* header) {
    const std::uint8_t parameter = header[3];
    switch (header[0] % 6) {
    case 0:
        return std::make_unique<GapFramer>();
    case 1:
        return std::make_unique<BlockFramer>();
    case 2:
        return std::make_unique<DelimiterFramer>(
            QByteArray(), QByteArray(reinterpret_cast<const char*>(header + 4), parameter % 3 + 1));
    case 3:
        return std::make_unique<DelimiterFramer>(
            QByteArray(reinterpret_cast<const char*>(header + 4), parameter % 2 + 1),
            QByteArray(reinterpret_cast<const char*>(header + 6), parameter / 2 % 2 + 1));
    case 4: {
        constexpr std::array<int, 3> sizes = {1, 2, 4};
        LengthField field;
        field.offset = parameter % 4;
        field.size = sizes[parameter / 4 % 3];
        field.bigEndian = parameter & 0x10;
        field.counts = parameter & 0x20 ? LengthField::Counts::WholeFrame : LengthField::Counts::Payload;
        field.extra = static_cast<std::int8_t>(header[4]);
        return std::make_unique<LengthFramer>(field);
    }
    default: {
        std::array<SlotCode, 5> slots{};
        for (std::size_t i = 0; i < slots.size(); ++i)
            slots[i] = slotCodeFromIndex(header[4 + i] % 13);
        if (std::all_of(slots.begin(), slots.end(), [](SlotCode slot) { return slot == SlotCode::None; }))
            slots[0] = SlotCode::Data;
        return std::make_unique<SlotFramer>(slots);
    }
    }
}

QList<Frame> frame(const std::uint8_t* header, QByteArrayView stream, qsizetype piece) {
    const qsizetype limit = header[2] % 64 + 1;
    FrameAssembler assembler(makeFramer(header), Direction::Rx, {1, limit});
    QList<Frame> frames;
    for (qsizetype at = 0; at < stream.size(); at += piece) {
        // Each read in a buffer of its own size, so a look past it is caught.
        const qsizetype size = std::min(piece, stream.size() - at);
        const auto read = std::make_unique<char[]>(std::size_t(size));
        std::memcpy(read.get(), stream.data() + at, std::size_t(size));
        assembler.feed(QByteArrayView(read.get(), size), 0, 0, frames);
    }
    assembler.flush(1, frames);
    for (const Frame& each : frames)
        require(!each.bytes.isEmpty() && each.bytes.size() <= limit);
    return frames;
}

} // namespace

// Frames do not depend on how the bytes were cut into reads (but where each read is a frame), and
// they are the stream, every byte once, in order. Input: rule, read length, bound, rule parameters (six
// bytes), then the stream.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < headerSize)
        return 0;
    const QByteArrayView stream(data + headerSize, qsizetype(size - headerSize));
    const qsizetype piece = data[1] % 32 + 1;
    const QList<Frame> inReads = frame(data, stream, piece);
    const QList<Frame> atOnce = frame(data, stream, std::max<qsizetype>(stream.size(), 1));
    // The one rule whose frames are the reads themselves.
    const bool framesAreReads = data[0] % 6 == 1;
    require(framesAreReads || inReads == atOnce);
    for (const QList<Frame>& frames : {inReads, atOnce}) {
        QByteArray joined;
        for (const Frame& each : frames)
            joined += each.bytes;
        require(joined == stream);
    }
    return 0;
}
