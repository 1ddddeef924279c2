#include "links/RecurringEntry.h"

void RecurringEntry::occur(ActivityLog& log, const QString& entry) {
    if (m_count++ > 0)
        return;
    m_entry = entry;
    log.add(entry);
}

void RecurringEntry::end(ActivityLog& log, const QString& closing) {
    if (m_count > 1)
        log.add(closing);
    m_count = 0;
    m_entry.clear();
}
