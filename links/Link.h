#pragma once

#include <QByteArray>
#include <QObject>

// What the panel, the terminal view and the status lights rely on of a link, serial or TCP:
// the same read and write surface, so none of them cares which link is active.
class Link : public QObject {
    Q_OBJECT
public:
    struct ModemLines {
        bool cts = false;
        bool dsr = false;
        bool ri = false;
        bool dcd = false;

        friend bool operator==(const ModemLines&, const ModemLines&) = default;
    };

    using QObject::QObject;

    [[nodiscard]] virtual bool isOpen() const = 0;
    virtual void close() = 0;

    // Room left in the output buffer, in bytes; 0 while closed.
    [[nodiscard]] virtual qint64 writeRoom() const = 0;
    // The output buffer's whole size: the most writeRoom() can ever report.
    [[nodiscard]] virtual qint64 writeCapacity() const = 0;
    // Queues bytes for output as one write; raises PlatformError when the port is not open.
    virtual void write(const QByteArray& bytes) = 0;
    // Bytes received and not yet taken by readReady().
    [[nodiscard]] virtual qint64 inBuffUsed() const = 0;
    // Takes every byte that is ready now.
    [[nodiscard]] virtual QByteArray readReady() = 0;

    // The modem status lines; a link without them reports all low and never changes them.
    [[nodiscard]] virtual ModemLines modemLines() const { return {}; }

Q_SIGNALS:
    // Every received chunk, before dataAvailable: taps such as the terminal view and the lights.
    void bytesArrived(const QByteArray& chunk);
    // Received bytes are waiting for readReady(); delivered on the UI thread.
    void dataAvailable(qint64 count);
    // The link took count bytes off its output buffer. Always delivered from the event loop, never
    // from inside a call on the link, so a handler may put the next bytes without re-entering itself.
    void bytesSent(qint64 count);
    void openChanged(bool open);
    // The modem status lines moved while the link is open; modemLines() gives the state at open.
    void modemLinesChanged(Link::ModemLines lines);
    void lineError();
    void breakDetected();
};
