#pragma once

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTimer>

class PortComponent;

// Sends a file's bytes as they are through a link, in pieces as the link takes them: a piece goes
// out when the link reports room (its bytesSent signal), never by waiting in a loop. A link that
// takes everything at once (TCP to a fast reader) is fed for a few milliseconds per event-loop
// turn, so the window answers throughout.
//
// A regular file is sent as long as it was when the send began; one that ends before (it shrank)
// is a failure that says how far it came. A device or pipe has no length: it is sent until it ends.
class FileSender : public QObject {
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

    // Raises PlatformError when a file is being sent already or the file cannot be read.
    void start(const QString& path, PortComponent* port, const Options& options);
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
    void pump();
    void pumpOrStop();
    void pumpNextTurn();
    [[nodiscard]] QByteArray nextPiece(qint64 room);
    void stop(bool whole);

    QFile m_file;
    QPointer<PortComponent> m_port;
    QMetaObject::Connection m_portSignal;
    Options m_options;
    QTimer m_pause;
    // The link reports room by bytesSent; while the sender waits for room, this also looks now and
    // then, in case room came without.
    QTimer m_recheck;
    // One turn at a time however often the link reports room, so its reports never pile up into
    // a turn of their own each.
    QTimer m_nextTurn;
    QByteArray m_unsent; // read from the file, not yet taken by the link
    qint64 m_sent = 0;
    qint64 m_total = 0;
};
