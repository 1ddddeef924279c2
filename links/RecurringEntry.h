#pragma once

#include "links/ActivityLog.h"

#include <QString>
#include <functional>

// A condition that recurs while it lasts (a flood of matches that are dropped, an open that keeps
// failing the same way while a device is waited for): its entry goes to the log once, when it
// starts, and one closing entry with the count when it ends, instead of an entry per occurrence.
class RecurringEntry {
public:
    // Writes the entry when the condition starts, and counts it while it lasts.
    void occur(ActivityLog& log, const QString& entry);
    // Ends the condition; the closing entry is written when it recurred (once, its entry says all).
    void end(ActivityLog& log, const QString& closing);
    // The same, for a log reached through a function (a tool's context).
    using Log = std::function<void(const QString&)>;
    void occur(const Log& log, const QString& entry);
    void end(const Log& log, const QString& closing);

    [[nodiscard]] bool isOn() const { return m_count > 0; }
    [[nodiscard]] const QString& entry() const { return m_entry; }
    [[nodiscard]] qint64 count() const { return m_count; }

private:
    QString m_entry;
    qint64 m_count = 0;
};
