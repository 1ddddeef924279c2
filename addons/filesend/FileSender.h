#pragma once

#include "session/PieceSource.h"

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTimer>

class Transmitter;

// Sends a file's bytes as they are through a link's transmit queue, which asks it for a piece
// whenever the link has room and no other write waits (see Transmitter), never by waiting in a
// loop.
//
// A regular file is sent as long as it was when the send began; one that ends before (it shrank)
// is a failure that says how far it came. A device or pipe has no length: it is sent until it ends.
class FileSender : public QObject, private PieceSource {
    Q_OBJECT
public:
    enum class Pieces {
        AsTheLinkTakes, // as many bytes as the link has room for
        Lines,          // one line, its line end included
        Blocks,         // blockSize bytes
    };
    struct Options {
        Pieces pieces = Pieces::AsTheLinkTakes;
        int blockSize = 256;
        // Pause after each piece, in milliseconds.
        int pauseMs = 0;
    };

    explicit FileSender(QObject* parent = nullptr);
    ~FileSender() override;

    // Raises PlatformError when a file is being sent already or the file cannot be read.
    void start(const QString& path, Transmitter* transmitter, const Options& options);
    // Stops at once; what the link has taken already still goes out.
    void cancel();

    [[nodiscard]] bool isSending() const { return m_file.isOpen(); }
    [[nodiscard]] qint64 sentBytes() const { return m_sent; }
    // What the send expects: the file's length at the start; -1 for a device or pipe.
    [[nodiscard]] qint64 totalBytes() const { return m_total; }

Q_SIGNALS:
    // Each piece as it is handed to the link.
    void pieceSent(const QByteArray& piece);
    void progress(qint64 sent, qint64 total);
    // The end of a send: the whole file went to the link, or it was cancelled or failed.
    void finished(bool whole);

private:
    [[nodiscard]] QByteArray takePiece(qint64 room) override;
    void pieceWritten(const QByteArray& piece) override;
    void abandon(bool linkClosed) override;
    [[nodiscard]] QByteArray nextPiece(qint64 room);
    void stop(bool whole);

    QFile m_file;
    QPointer<Transmitter> m_transmitter;
    Options m_options;
    QTimer m_pause;
    QByteArray m_unsent; // read from the file, not yet taken by the link
    qint64 m_sent = 0;
    qint64 m_total = 0;
};
