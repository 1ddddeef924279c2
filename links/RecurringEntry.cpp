#include "links/RecurringEntry.h"

void RecurringEntry::occur(ActivityLog& log, const QString& entry) {
    occur([&log](const QString& event) { log.add(event); }, entry);
}

void RecurringEntry::end(ActivityLog& log, const QString& closing) {
    end([&log](const QString& event) { log.add(event); }, closing);
}

void RecurringEntry::occur(const Log& log, const QString& entry) {
    if (m_count++ > 0)
        return;
    m_entry = entry;
    log(entry);
}

void RecurringEntry::end(const Log& log, const QString& closing) {
    if (m_count > 1)
        log(closing);
    m_count = 0;
    m_entry.clear();
}
