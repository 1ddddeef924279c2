#pragma once

#include <QString>
#include <QtGlobal>

// A port's activity log: one time-stamped line per event (open, close, failure), appended to a
// text file. The file never grows past its limit: when an entry would pass it, the older half of
// the file is dropped first. A log that cannot be written is skipped without a word, so logging
// never stands in the way of the port.
class ActivityLog {
public:
    static constexpr qint64 DefaultLimit = 100000;

    explicit ActivityLog(qint64 limitBytes = DefaultLimit);

    // An empty path switches the log off.
    void setPath(const QString& path) { m_path = path; }
    [[nodiscard]] const QString& path() const { return m_path; }

    void add(const QString& event);

private:
    qint64 m_limit;
    QString m_path;
};
