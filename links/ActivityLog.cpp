#include "links/ActivityLog.h"

#include "platform/FileReplacement.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

// The newest whole lines of content, at most keep bytes of them.
QByteArray newestLines(const QByteArray& content, qint64 keep) {
    if (content.size() <= keep)
        return content;
    const qsizetype cut = content.indexOf('\n', content.size() - keep);
    return cut < 0 ? QByteArray() : content.mid(cut + 1);
}

} // namespace

ActivityLog::ActivityLog(qint64 limitBytes)
    : m_limit(limitBytes) {}

void ActivityLog::add(const QString& event) {
    if (m_path.isEmpty())
        return;
    const QByteArray line =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toUtf8() + "  " +
        event.toUtf8() + "\r\n";
    if (line.size() > m_limit)
        return;

    if (QFileInfo::exists(m_path) && QFileInfo(m_path).size() + line.size() > m_limit) {
        QFile old(m_path);
        if (!old.open(QIODevice::ReadOnly))
            return;
        const QByteArray kept = newestLines(old.readAll(), m_limit / 2);
        old.close();
        // Whole or not at all: on a full disk the log keeps what it had rather than nothing.
        (void)FileReplacement::replace(m_path, kept + line);
        return;
    }

    QFile file(m_path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line);
}
