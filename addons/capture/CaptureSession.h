#pragma once

#include "addons/capture/CaptureFile.h"

#include <QObject>
#include <QTimer>
#include <memory>

// One panel's capture: the file while it runs, flushed once a second and at stop. A failed write
// stops it and raises PlatformError to whoever recorded or flushed; what was written stays.
class CaptureSession : public QObject {
    Q_OBJECT
public:
    static constexpr int FlushIntervalMs = 1000;

    explicit CaptureSession(QObject* parent = nullptr);
    ~CaptureSession() override;

    // Starts a capture into path (".bin" raw, otherwise a text log), ending any running one first.
    void start(const QString& path);
    // Writes what is buffered and closes the file; raises PlatformError when that last write fails.
    void stop();

    [[nodiscard]] bool isRunning() const { return m_file != nullptr; }
    // The file of the running capture; empty while none runs.
    [[nodiscard]] QString path() const;

    // A block read at readAt, with the far end's response time when it answers a send.
    // source: its sender, on a link whose blocks have senders (UDP).
    void received(QByteArrayView block, const QDateTime& readAt,
                  std::optional<double> responseMs = std::nullopt, const QString& source = {});
    // A frame of the panel's receive framing, with its check and decoder line.
    void framed(CaptureFile::Direction direction, QByteArrayView bytes, const QDateTime& firstRead,
                const QString& note);
    // A block written now.
    void sent(QByteArrayView block);

Q_SIGNALS:
    // A capture started or stopped, by the user or by a failed write.
    void runningChanged(bool running);

private:
    void record(CaptureFile::Direction direction, QByteArrayView bytes, const QDateTime& when,
                std::optional<double> responseMs, const QString& source = {});
    void flush();
    // Runs a write; a failure ends the capture before it travels on.
    template <typename Write> void guarded(Write&& write);
    void end();

    std::unique_ptr<CaptureFile> m_file;
    QTimer m_flushTimer;
};
