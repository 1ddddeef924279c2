#pragma once

#include "framing/FrameAssembler.h"

#include <QByteArrayList>
#include <QList>
#include <functional>
#include <memory>

// A framing table's way of writing frames: the bytes, then the flags in brackets.
inline QByteArray describeFrame(const Frame& frame) {
    QByteArray text = frame.bytes;
    const std::pair<FrameFlag, const char*> names[] = {{FrameFlag::CutAtBound, " [cut]"},
                                                       {FrameFlag::Unfinished, " [unfinished]"},
                                                       {FrameFlag::Unframed, " [unframed]"},
                                                       {FrameFlag::BadLength, " [bad length]"}};
    for (const auto& [flag, name] : names) {
        if (frame.flags.testFlag(flag))
            text += name;
    }
    return text;
}

inline QByteArrayList describeFrames(const QList<Frame>& frames) {
    QByteArrayList texts;
    for (const Frame& frame : frames)
        texts += describeFrame(frame);
    return texts;
}

using FramerFactory = std::function<std::unique_ptr<const Framer>()>;

// The stream fed in reads of `piece` bytes (all at once for 0) with no silence between them, then
// closed by a silence, as frames are written in the tables.
inline QByteArrayList framesInPieces(const FramerFactory& make, QByteArrayView stream, qsizetype piece,
                                     qsizetype limit = 4096) {
    FrameAssembler assembler(make(), Direction::Rx, {1, limit});
    QList<Frame> frames;
    const qsizetype step = piece > 0 ? piece : std::max<qsizetype>(stream.size(), 1);
    for (qsizetype at = 0; at < stream.size(); at += step)
        assembler.feed(stream.sliced(at, std::min(step, stream.size() - at)), 0, 0, frames);
    assembler.flush(1, frames);
    return describeFrames(frames);
}

// Whole, in one-byte reads and cut in two at every place: the frames must not depend on the reads.
#define COMPARE_IN_EVERY_CUT(make, stream, expected, limit)                                                  \
    do {                                                                                                     \
        QCOMPARE(framesInPieces(make, stream, 0, limit), expected);                                          \
        QCOMPARE(framesInPieces(make, stream, 1, limit), expected);                                          \
        for (qsizetype cut = 1; cut < (stream).size(); ++cut) {                                              \
            FrameAssembler assembler(make(), Direction::Rx, {1, limit});                                     \
            QList<Frame> cutFrames;                                                                          \
            assembler.feed(QByteArrayView(stream).first(cut), 0, 0, cutFrames);                              \
            assembler.feed(QByteArrayView(stream).sliced(cut), 0, 0, cutFrames);                             \
            assembler.flush(1, cutFrames);                                                                   \
            QCOMPARE(describeFrames(cutFrames), expected);                                                   \
        }                                                                                                    \
    } while (false)
