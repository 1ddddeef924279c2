#pragma once

#include "framing/Frame.h"

#include <QString>
#include <optional>

// A response's request: its place among the frames the decoder was given (counted from 0), and
// the time from the request's first read to the response's.
struct FramePairing {
    quint64 requestOrdinal = 0;
    qint64 afterUs = 0;

    friend bool operator==(const FramePairing&, const FramePairing&) = default;
};

// What a decoder learns of a frame in the order of the line: its check, its request, and what the
// line's text needs of that order later (the decoder's own, say the count of coils asked for).
struct FrameReading {
    FrameCheck check;
    std::optional<FramePairing> answers;
    quint32 context = 0;
};

struct DecodedFrame {
    QString line;
    // The protocol's own check (a CRC, an LRC, a checksum), where it has one.
    FrameCheck check;
    std::optional<FramePairing> answers;
};

// Reads frames of one protocol. It is given every frame of a line in the order they were on it,
// both directions, so that it can pair a request with its response; the line of text it can write
// at any time after, from the frame and its reading, so that a list of a million frames keeps the
// readings and writes lines only for the rows on screen.
class FrameDecoder {
public:
    virtual ~FrameDecoder() = default;

    FrameReading read(const Frame& frame) { return readInOrder(frame, m_ordinal++); }
    [[nodiscard]] virtual QString line(const Frame& frame, const FrameReading& reading) const = 0;

    DecodedFrame decode(const Frame& frame) {
        FrameReading reading = read(frame);
        return {line(frame, reading), std::move(reading.check), reading.answers};
    }

    // Forgets what it paired and counts from 0 again.
    void reset() {
        m_ordinal = 0;
        forget();
    }

protected:
    [[nodiscard]] virtual FrameReading readInOrder(const Frame& frame, quint64 ordinal) = 0;
    virtual void forget() {}

private:
    quint64 m_ordinal = 0;
};
