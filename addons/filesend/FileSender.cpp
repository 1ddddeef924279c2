#include "addons/filesend/FileSender.h"

#include "platform/FileOpen.h"
#include "platform/PlatformError.h"
#include "session/Transmitter.h"

#include <QDir>
#include <algorithm>
#include <utility>

namespace {

// Lines and blocks longer than this go out in pieces of this size, so that every piece fits a
// link's output buffer.
constexpr qint64 largestPiece = 4096;
// The most read from the file at once while the link takes what it can.
constexpr qint64 largestRead = 64 * 1024;

QString nativePath(const QFile& file) {
    return QDir::toNativeSeparators(file.fileName());
}

} // namespace

FileSender::FileSender(QObject* parent)
    : QObject(parent) {
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, [this] {
        if (m_transmitter)
            m_transmitter->wake();
    });
}

FileSender::~FileSender() {
    if (m_transmitter)
        m_transmitter->detachSource(this);
}

void FileSender::start(const QString& path, Transmitter* transmitter, const Options& options) {
    if (isSending())
        throw PlatformError(tr("A file is being sent already: %1").arg(nativePath(m_file)));
    m_file.setFileName(path);
    if (const auto refused = FileOpen::open(m_file, QIODevice::ReadOnly))
        throw PlatformError(tr("Cannot read the file %1: %2").arg(nativePath(m_file), *refused));
    m_transmitter = transmitter;
    m_options = options;
    m_options.blockSize = std::clamp<int>(options.blockSize, 1, largestPiece);
    m_total = m_file.isSequential() ? -1 : m_file.size();
    m_sent = 0;
    m_unsent.clear();
    Q_EMIT progress(0, m_total);
    transmitter->attachSource(this);
}

void FileSender::cancel() {
    if (isSending())
        stop(false);
}

QByteArray FileSender::takePiece(qint64 room) {
    if (!isSending() || m_pause.isActive())
        return {};
    try {
        if (m_unsent.isEmpty())
            m_unsent = nextPiece(room);
    } catch (...) {
        stop(false);
        throw;
    }
    if (m_unsent.isEmpty()) {
        stop(true);
        return {};
    }
    if (m_unsent.size() > room)
        return {};
    return std::exchange(m_unsent, {});
}

void FileSender::pieceWritten(const QByteArray& piece) {
    m_sent += piece.size();
    Q_EMIT pieceSent(piece);
    Q_EMIT progress(m_sent, m_total);
    if (m_total >= 0 && m_sent >= m_total) {
        stop(true);
        return;
    }
    if (m_options.pauseMs > 0)
        m_pause.start(m_options.pauseMs);
}

void FileSender::abandon(bool linkClosed) {
    if (!isSending())
        return;
    stop(false);
    if (linkClosed)
        throw PlatformError(m_total < 0 ? tr("The link closed while sending %1; %2 bytes went out.")
                                              .arg(nativePath(m_file))
                                              .arg(m_sent)
                                        : tr("The link closed while sending %1; %2 of %3 bytes went out.")
                                              .arg(nativePath(m_file))
                                              .arg(m_sent)
                                              .arg(m_total));
}

// The next piece, or nothing once the file has been sent as long as it was, or a device has ended.
QByteArray FileSender::nextPiece(qint64 room) {
    // Bytes a file gained while it was being sent are not the file the user chose.
    const qint64 left = m_total < 0 ? largestRead : std::min(largestRead, m_total - m_sent);
    QByteArray piece;
    switch (m_options.pieces) {
    case Pieces::AsTheLinkTakes:
        piece = m_file.read(std::min(room, left));
        break;
    case Pieces::Lines:
        piece = m_file.readLine(std::min(largestPiece, left) + 1);
        break;
    case Pieces::Blocks:
        piece = m_file.read(std::min<qint64>(m_options.blockSize, left));
        break;
    }
    if (!piece.isEmpty())
        return piece;
    if (m_file.error() != QFileDevice::NoError)
        throw PlatformError(tr("Cannot read the file %1: %2").arg(nativePath(m_file), m_file.errorString()));
    if (m_total >= 0 && m_sent < m_total)
        throw PlatformError(
            tr("The file %1 ended after %2 of its %3 bytes: it shrank while it was being sent.")
                .arg(nativePath(m_file))
                .arg(m_sent)
                .arg(m_total));
    return piece;
}

void FileSender::stop(bool whole) {
    m_file.close();
    m_pause.stop();
    if (m_transmitter)
        m_transmitter->detachSource(this);
    m_unsent.clear();
    Q_EMIT finished(whole);
}
