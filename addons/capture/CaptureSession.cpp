#include "addons/capture/CaptureSession.h"

#include "platform/ErrorHandler.h"
#include "platform/PlatformError.h"

CaptureSession::CaptureSession(QObject* parent)
    : QObject(parent) {
    m_flushTimer.setInterval(FlushIntervalMs);
    ErrorHandler::connect(&m_flushTimer, &QTimer::timeout, this, &CaptureSession::flush);
}

CaptureSession::~CaptureSession() = default;

void CaptureSession::start(const QString& path) {
    if (isRunning())
        stop();
    m_file = std::make_unique<CaptureFile>(path, CaptureFile::formatFor(path));
    m_flushTimer.start();
    Q_EMIT runningChanged(true);
}

void CaptureSession::stop() {
    if (!isRunning())
        return;
    guarded([this] { m_file->flush(); });
    end();
}

QString CaptureSession::path() const {
    return m_file ? m_file->path() : QString();
}

void CaptureSession::received(QByteArrayView block, const QDateTime& readAt, std::optional<double> responseMs,
                              const QString& source) {
    record(CaptureFile::Direction::Received, block, readAt, responseMs, source);
}

void CaptureSession::framed(CaptureFile::Direction direction, QByteArrayView bytes,
                            const QDateTime& firstRead, const QString& note) {
    if (isRunning())
        guarded([&] { m_file->recordFrame(direction, bytes, firstRead, note); });
}

void CaptureSession::sent(QByteArrayView block) {
    record(CaptureFile::Direction::Sent, block, QDateTime::currentDateTime(), std::nullopt);
}

void CaptureSession::record(CaptureFile::Direction direction, QByteArrayView bytes, const QDateTime& when,
                            std::optional<double> responseMs, const QString& source) {
    if (!isRunning())
        return;
    guarded([&] { m_file->record(direction, bytes, when, responseMs, source); });
}

void CaptureSession::flush() {
    if (isRunning())
        guarded([this] { m_file->flush(); });
}

template <typename Write> void CaptureSession::guarded(Write&& write) {
    try {
        write();
    } catch (const PlatformError&) {
        end();
        throw;
    }
}

void CaptureSession::end() {
    m_flushTimer.stop();
    m_file.reset();
    Q_EMIT runningChanged(false);
}
