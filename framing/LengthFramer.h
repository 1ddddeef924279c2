#pragma once

#include "framing/Framer.h"

// Where a frame's length field is and what it counts.
struct LengthField {
    enum class Counts : quint8 { Payload, WholeFrame };
    qsizetype offset = 0; // of the field, from the frame's first byte
    int size = 1;         // 1, 2 or 4 bytes
    bool bigEndian = true;
    // Payload: the bytes after the field; WholeFrame: the frame from its first byte.
    Counts counts = Counts::Payload;
    // Bytes the count leaves out (a check after the payload), or counts too many when negative.
    qsizetype extra = 0;

    friend bool operator==(const LengthField&, const LengthField&) = default;
};

// Frames that say their own length. A length that ends the frame before the field itself does is a
// lie: the bytes up to the field's end come out flagged BadLength and the next frame starts after.
class LengthFramer final : public Framer {
public:
    // Throws std::invalid_argument for a size other than 1, 2 or 4, or a negative offset.
    explicit LengthFramer(LengthField field);

    [[nodiscard]] FrameEnd findEnd(QByteArrayView pending, qsizetype seen) const override;

private:
    LengthField m_field;
};
