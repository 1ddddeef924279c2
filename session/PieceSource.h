#pragma once

#include <QByteArray>

// A producer of a long write (a file being sent) that the transmit queue asks for one piece at a
// time, in the gaps between the other writes.
class PieceSource {
public:
    virtual ~PieceSource() = default;
    // The next piece, of at most room bytes; empty when none fits now or the source pauses (it
    // calls Transmitter::wake once it has one again). A source that has ended detaches itself.
    // May raise PlatformError; the transmitter then asks it no more.
    [[nodiscard]] virtual QByteArray takePiece(qint64 room) = 0;
    // The piece takePiece gave has gone to the link.
    virtual void pieceWritten(const QByteArray& piece) = 0;
    // The transmitter gave the source up, detached already: its link closed (the source may raise
    // PlatformError to say how far it came), or the link refused a piece (it must not raise).
    virtual void abandon(bool linkClosed) = 0;
};
