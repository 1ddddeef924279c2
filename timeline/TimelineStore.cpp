#include "timeline/TimelineStore.h"

#include <algorithm>

TimelineStore::TimelineStore(Limits limits)
    : m_limits(limits) {}

TimelineStore::View TimelineStore::view(qsizetype position) const {
    const Record& record = m_records[size_t(position)];
    const char* data = m_arena.data(record.span);
    return View{record.panel,
                record.direction,
                record.check,
                record.cut,
                record.monotonicUs,
                record.wallUs,
                QByteArrayView(data, record.bytesSize),
                QByteArrayView(data + record.bytesSize, record.span.size - record.bytesSize)};
}

TimelineEntry TimelineStore::entry(qsizetype position) const {
    const View kept = view(position);
    return TimelineEntry{kept.panel,
                         kept.direction,
                         kept.monotonicUs,
                         kept.wallUs,
                         kept.bytes.toByteArray(),
                         kept.check,
                         kept.cut,
                         QString::fromUtf8(kept.decodeUtf8)};
}

bool TimelineStore::admits(qsizetype position, const TimelineFilter& filter) const {
    const Record& record = m_records[size_t(position)];
    if (!filter.admits(record.panel, record.direction))
        return false;
    if (filter.needle.isEmpty())
        return true;
    const View kept = view(position);
    return filter.admits(kept.panel, kept.direction, kept.bytes, kept.decodeUtf8);
}

std::vector<qsizetype> TimelineStore::matching(const TimelineFilter& filter) const {
    std::vector<qsizetype> positions;
    for (qsizetype position = 0; position < size(); ++position) {
        if (admits(position, filter))
            positions.push_back(position);
    }
    return positions;
}

qsizetype TimelineStore::insertionPoint(qint64 monotonicUs) const {
    // Nearly always the end: look there before searching.
    if (m_records.empty() || m_records.back().monotonicUs <= monotonicUs)
        return size();
    const auto after =
        std::upper_bound(m_records.begin(), m_records.end(), monotonicUs,
                         [](qint64 time, const Record& record) { return time < record.monotonicUs; });
    return qsizetype(after - m_records.begin());
}

qsizetype TimelineStore::insert(const TimelineEntry& entry) {
    const QByteArray decode = entry.decode.toUtf8();
    const qsizetype position = insertionPoint(entry.monotonicUs);
    const Record record{entry.monotonicUs,
                        entry.wallUs,
                        m_arena.append(entry.bytes, decode),
                        quint32(entry.bytes.size()),
                        entry.panel,
                        entry.direction,
                        entry.check,
                        entry.cut};
    m_records.insert(m_records.begin() + position, record);
    m_entryBytes += record.span.size;
    return position;
}

qsizetype TimelineStore::overflow() const {
    if (size() <= m_limits.maxEntries + m_limits.maxEntries / 100 &&
        m_entryBytes <= m_limits.maxBytes + m_limits.maxBytes / 100)
        return 0;
    qsizetype count = std::max<qsizetype>(0, size() - m_limits.maxEntries);
    qint64 bytes = m_entryBytes;
    for (qsizetype i = 0; i < count; ++i)
        bytes -= m_records[size_t(i)].span.size;
    // The latest entry stays even when it alone is over the bound of bytes.
    while (bytes > m_limits.maxBytes && count < size() - 1)
        bytes -= m_records[size_t(count++)].span.size;
    return count;
}

void TimelineStore::dropOldest(qsizetype count) {
    count = std::min(count, size());
    for (qsizetype i = 0; i < count; ++i) {
        const Record& record = m_records.front();
        m_entryBytes -= record.span.size;
        m_arena.release(record.span);
        m_records.pop_front();
    }
    m_dropped += count;
}

qint64 TimelineStore::heldBytes() const {
    return qint64(m_records.size()) * qint64(sizeof(Record)) + m_arena.reservedBytes();
}
