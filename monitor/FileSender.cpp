#include "monitor/FileSender.h"

#include "links/PortComponent.h"
#include "platform/ErrorHandler.h"
#include "platform/FileOpen.h"
#include "platform/PlatformError.h"

#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <utility>

namespace {

// Lines and blocks longer than this go out in pieces of this size, so that every piece fits a
// link's output buffer.
constexpr qint64 largestPiece = 4096;
// The most read from the file at once while the link takes what it can.
constexpr qint64 largestRead = 64 * 1024;
constexpr int recheckMs = 50;
// How long one event-loop turn may feed the link.
constexpr qint64 turnMs = 8;

QString nativePath(const QFile& file) {
    return QDir::toNativeSeparators(file.fileName());
}

} // namespace

FileSender::FileSender(QObject* parent)
    : QObject(parent) {
    m_pause.setSingleShot(true);
    m_recheck.setInterval(recheckMs);
    ErrorHandler::connect(&m_pause, &QTimer::timeout, this, &FileSender::pumpOrStop);
    ErrorHandler::connect(&m_recheck, &QTimer::timeout, this, &FileSender::pumpOrStop);
    m_nextTurn.setSingleShot(true);
    m_nextTurn.setInterval(0);
    ErrorHandler::connect(&m_nextTurn, &QTimer::timeout, this, &FileSender::pumpOrStop);
}

void FileSender::start(const QString& path, PortComponent* port, const Options& options) {
    if (isSending())
        throw PlatformError(tr("A file is being sent already: %1").arg(nativePath(m_file)));
    m_file.setFileName(path);
    if (const auto refused = FileOpen::open(m_file, QIODevice::ReadOnly))
        throw PlatformError(tr("Cannot read the file %1: %2").arg(nativePath(m_file), *refused));
    m_port = port;
    m_options = options;
    m_options.blockSize = std::clamp<int>(options.blockSize, 1, largestPiece);
    m_total = m_file.isSequential() ? -1 : m_file.size();
    m_sent = 0;
    m_unsent.clear();
    m_portSignal = ErrorHandler::connect(port, &PortComponent::bytesSent, this, &FileSender::pumpNextTurn);
    Q_EMIT progress(0, m_total);
    pumpOrStop();
}

void FileSender::cancel() {
    if (isSending())
        stop(false);
}

void FileSender::pumpOrStop() {
    try {
        pump();
    } catch (...) {
        stop(false);
        throw;
    }
}

void FileSender::pumpNextTurn() {
    if (!m_nextTurn.isActive())
        m_nextTurn.start();
}

void FileSender::pump() {
    if (!isSending() || m_pause.isActive())
        return;
    if (!m_port || !m_port->isOpen())
        throw PlatformError(m_total < 0 ? tr("The link closed while sending %1; %2 bytes went out.")
                                              .arg(nativePath(m_file))
                                              .arg(m_sent)
                                        : tr("The link closed while sending %1; %2 of %3 bytes went out.")
                                              .arg(nativePath(m_file))
                                              .arg(m_sent)
                                              .arg(m_total));
    QElapsedTimer turn;
    turn.start();
    for (qint64 room = m_port->outBuffFree(); room > 0; room = m_port->outBuffFree()) {
        if (turn.elapsed() >= turnMs) {
            pumpNextTurn();
            return;
        }
        if (m_unsent.isEmpty())
            m_unsent = nextPiece(room);
        if (m_unsent.isEmpty()) {
            stop(true);
            return;
        }
        if (m_unsent.size() > room)
            break;
        const QByteArray piece = std::exchange(m_unsent, {});
        m_port->putString(piece);
        m_sent += piece.size();
        Q_EMIT pieceSent(piece);
        Q_EMIT progress(m_sent, m_total);
        if (m_total >= 0 && m_sent >= m_total) {
            stop(true);
            return;
        }
        if (m_options.pauseMs > 0) {
            m_recheck.stop();
            m_pause.start(m_options.pauseMs);
            return;
        }
    }
    // Waiting for room: until the link takes more, the recheck looks for it too.
    if (!m_recheck.isActive())
        m_recheck.start();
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
    m_recheck.stop();
    m_nextTurn.stop();
    disconnect(m_portSignal);
    m_unsent.clear();
    Q_EMIT finished(whole);
}
