#pragma once

#include "framing/Framer.h"

#include <QByteArray>

// Frames that end with a delimiter (a line end, ETX) and, when a start is given, begin with one.
// Bytes before a start come out as a frame of their own, flagged Unframed, once the start is found.
class DelimiterFramer final : public Framer {
public:
    // `end` must not be empty.
    DelimiterFramer(QByteArray start, QByteArray end);

    [[nodiscard]] FrameEnd findEnd(QByteArrayView pending, qsizetype seen) const override;

private:
    QByteArray m_start;
    QByteArray m_end;
};
