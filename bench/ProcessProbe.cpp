#include "ProcessProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <deque>
#include <utility>

namespace {

QByteArray readProc(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value after "key:" in a /proc status file; 0 when it is not there.
qint64 statusValue(const QByteArray& status, const QByteArray& key) {
    const qsizetype at = status.indexOf("\n" + key + ':');
    if (at < 0)
        return 0;
    const qsizetype begin = at + key.size() + 2;
    return status.mid(begin, status.indexOf('\n', begin) - begin).trimmed().split(' ').value(0).toLongLong();
}

} // namespace

qint64 ProcessProbe::cpuNs() const {
    const QString tasks = QStringLiteral("/proc/%1/task").arg(m_pid);
    qint64 total = 0;
    for (const QString& thread : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        total += readProc(tasks + QLatin1Char('/') + thread + QStringLiteral("/schedstat"))
                     .split(' ')
                     .value(0)
                     .toLongLong();
    return total;
}

qint64 ProcessProbe::cpuTicks() const {
    // The fields after the command's closing parenthesis; utime and stime are the 14th and 15th
    // of the whole line, the 12th and 13th after it.
    const QByteArray stat = readProc(QStringLiteral("/proc/%1/stat").arg(m_pid));
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

std::map<QString, qint64> ProcessProbe::wakeUps() const {
    return switchesByThread(false);
}

std::map<QString, qint64> ProcessProbe::contextSwitches() const {
    return switchesByThread(true);
}

std::map<QString, qint64> ProcessProbe::switchesByThread(bool involuntaryToo) const {
    const QString tasks = QStringLiteral("/proc/%1/task").arg(m_pid);
    std::map<QString, qint64> byName;
    for (const QString& thread : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = tasks + QLatin1Char('/') + thread;
        const QString name = QString::fromUtf8(readProc(folder + QStringLiteral("/comm")).trimmed());
        const QByteArray status = readProc(folder + QStringLiteral("/status"));
        byName[name] += statusValue(status, "voluntary_ctxt_switches") +
                        (involuntaryToo ? statusValue(status, "nonvoluntary_ctxt_switches") : 0);
    }
    return byName;
}

double ProcessProbe::statusMiB(const char* key) const {
    return static_cast<double>(statusValue(readProc(QStringLiteral("/proc/%1/status").arg(m_pid)), key)) /
           1024.0;
}

double ProcessProbe::residentMiB() const {
    return statusMiB("VmRSS");
}

double ProcessProbe::peakResidentMiB() const {
    return statusMiB("VmHWM");
}

bool ProcessProbe::isRunnable() const {
    const QString tasks = QStringLiteral("/proc/%1/task").arg(m_pid);
    for (const QString& thread : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The state follows the command's closing parenthesis.
        const QByteArray stat = readProc(tasks + QLatin1Char('/') + thread + QStringLiteral("/stat"));
        if (stat.mid(stat.lastIndexOf(')') + 2, 1) == "R")
            return true;
    }
    return false;
}

bool ProcessProbe::holds(const QString& path) const {
    const QString fds = QStringLiteral("/proc/%1/fd").arg(m_pid);
    for (const QString& fd : QDir(fds).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        if (QFileInfo(fds + QLatin1Char('/') + fd).symLinkTarget() == path)
            return true;
    }
    return false;
}

std::optional<qint64> ProcessProbe::idleSince(const QElapsedTimer& clock, int quietMs,
                                              qint64 deadlineNs) const {
    const qint64 windowNs = qint64(quietMs) * 1000000;
    const qint64 allowedNs = windowNs / 50;
    // Samples of (time, CPU time) that reach back one window.
    std::deque<std::pair<qint64, qint64>> samples;
    while (clock.nsecsElapsed() < deadlineNs) {
        samples.emplace_back(clock.nsecsElapsed(), cpuNs());
        while (samples.size() > 2 && samples.back().first - samples[1].first >= windowNs)
            samples.pop_front();
        const auto& [firstAt, firstCpu] = samples.front();
        const auto& [lastAt, lastCpu] = samples.back();
        if (lastAt - firstAt >= windowNs && lastCpu - firstCpu < allowedNs && !isRunnable())
            return firstAt;
        QThread::usleep(1000);
    }
    return std::nullopt;
}
