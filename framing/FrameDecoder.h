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

struct DecodedFrame {
    QString line;
    // The protocol's own check (a CRC, an LRC, a checksum), where it has one.
    FrameCheck check;
    std::optional<FramePairing> answers;
};

// Reads frames of one protocol as one line of text each. It is given every frame of a line in the
// order they were on it, both directions, so that it can pair a request with its response.
class FrameDecoder {
public:
    virtual ~FrameDecoder() = default;

    DecodedFrame decode(const Frame& frame) { return describe(frame, m_ordinal++); }
    // Forgets what it paired and counts from 0 again.
    void reset() {
        m_ordinal = 0;
        forget();
    }

protected:
    [[nodiscard]] virtual DecodedFrame describe(const Frame& frame, quint64 ordinal) = 0;
    virtual void forget() {}

private:
    quint64 m_ordinal = 0;
};
