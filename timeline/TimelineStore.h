#pragma once

#include "timeline/ByteArena.h"
#include "timeline/TimelineEntry.h"
#include "timeline/TimelineFilter.h"

#include <QByteArrayView>
#include <deque>
#include <vector>

// The entries of both panels in the order of their monotonic time, within a bound: beyond it the
// oldest go, and are counted. The two panels' entries come from separate reads, so one may come
// a little after a later one of the other panel: it is put in its place by time. Positions count
// from the oldest entry still kept; ids count from the first entry ever kept, so an id stays with
// its entry while older ones go (not while an entry is put before it: see insert).
class TimelineStore {
public:
    // Once the entries pass a bound by a hundredth, the oldest go down to the bound: a view's
    // bookkeeping of a drop costs about the same for one row as for thousands.
    struct Limits {
        qsizetype maxEntries = 1'000'000;
        // Bytes of entries and decoder lines together.
        qint64 maxBytes = 256 << 20;
    };

    // An entry as kept: its bytes and decoder line (UTF-8) point into the store, valid until the
    // next change.
    struct View {
        Timeline::Panel panel;
        Timeline::Direction direction;
        Timeline::Check check;
        bool cut;
        qint64 monotonicUs;
        qint64 wallUs;
        QByteArrayView bytes;
        QByteArrayView decodeUtf8;
    };

    TimelineStore()
        : TimelineStore(Limits{}) {}
    explicit TimelineStore(Limits limits);

    [[nodiscard]] const Limits& limits() const { return m_limits; }
    [[nodiscard]] qsizetype size() const { return qsizetype(m_records.size()); }
    [[nodiscard]] bool isEmpty() const { return m_records.empty(); }
    // Entries that went to keep the bound.
    [[nodiscard]] qint64 droppedCount() const { return m_dropped; }
    [[nodiscard]] qint64 idAt(qsizetype position) const { return m_dropped + position; }
    [[nodiscard]] qsizetype positionOf(qint64 id) const { return qsizetype(id - m_dropped); }

    [[nodiscard]] View view(qsizetype position) const;
    [[nodiscard]] TimelineEntry entry(qsizetype position) const;
    [[nodiscard]] bool admits(qsizetype position, const TimelineFilter& filter) const;
    // Positions of the entries the filter admits, oldest first.
    [[nodiscard]] std::vector<qsizetype> matching(const TimelineFilter& filter) const;

    // Where insert would put an entry of this time: after every entry not later than it.
    [[nodiscard]] qsizetype insertionPoint(qint64 monotonicUs) const;
    // Puts the entry at insertionPoint (the entries after it move one id on); returns its position.
    // The bound may be exceeded by it until dropOverflow.
    qsizetype insert(const TimelineEntry& entry);
    // How many of the oldest entries go now: none within a hundredth over the bounds, else down to them.
    [[nodiscard]] qsizetype overflow() const;
    void dropOldest(qsizetype count);

    // Memory the store holds for its entries (records and chunks), for the bench and the window.
    [[nodiscard]] qint64 heldBytes() const;

private:
    // 40 bytes an entry; its bytes and decoder line lie side by side in the arena.
    struct Record {
        qint64 monotonicUs;
        qint64 wallUs;
        ByteArena::Span span;
        quint32 bytesSize;
        Timeline::Panel panel;
        Timeline::Direction direction;
        Timeline::Check check;
        bool cut;
    };

    Limits m_limits;
    std::deque<Record> m_records;
    ByteArena m_arena;
    qint64 m_entryBytes = 0;
    qint64 m_dropped = 0;
};
