#include "links/ActivityLog.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
        QSaveFile trimmed(m_path);
        if (!trimmed.open(QIODevice::WriteOnly) || trimmed.write(kept + line) < 0)
            return;
        trimmed.commit();
        return;
    }

    QFile file(m_path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line);
}
