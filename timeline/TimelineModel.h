#pragma once

#include "timeline/TimelineEntry.h"
#include "timeline/TimelineFilter.h"
#include "timeline/TimelineStore.h"

#include <QAbstractTableModel>
#include <deque>
#include <vector>

// The timeline as a table: the store's entries the filter admits, one row each, oldest first.
// Δt is the time since the row above, so a request and its answer show their time apart.
class TimelineModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        TimeColumn,
        DeltaColumn,
        PanelColumn,
        DirectionColumn,
        LengthColumn,
        HexColumn,
        TextColumn,
        DecodeColumn,
        ColumnCount
    };
    // What a view needs to tell rows apart: Timeline::Panel, Timeline::Direction, Timeline::Check as int.
    enum Role { PanelRole = Qt::UserRole, DirectionRole, CheckRole };

    explicit TimelineModel(TimelineStore::Limits limits = {}, QObject* parent = nullptr);

    // Keeps the entry in its place by time; the oldest go beyond the bound. Its row comes at the
    // next flush, which the event loop runs after the work that added it, so a flood of entries
    // costs a view one change per turn and not one per entry.
    void add(const TimelineEntry& entry);
    // The rows of the entries added since the last flush, at once.
    void flush();
    // Flushes first.
    void setFilter(const TimelineFilter& filter);
    [[nodiscard]] const TimelineFilter& filter() const { return m_filter; }
    [[nodiscard]] const TimelineStore& store() const { return m_store; }
    // The store position of a row.
    [[nodiscard]] qsizetype storePosition(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

    // Bytes shown in a hex or text cell before "…".
    static constexpr qsizetype CellBytes = 64;

Q_SIGNALS:
    // Entries went to keep the bound; the total so far.
    void dropped(qint64 total);

private:
    [[nodiscard]] bool showsAll() const { return m_filter.showsEverything(); }
    [[nodiscard]] int rowOfId(qint64 id) const;
    [[nodiscard]] QVariant display(int row, int column) const;
    void deltaChanged(int row);
    // Entries [first, last) of the pending ones, in time order, all going to this store position.
    void insertRun(qsizetype position, size_t first, size_t last);
    void dropOverflow();

    TimelineStore m_store;
    std::vector<TimelineEntry> m_pending;
    TimelineFilter m_filter;
    // The ids of the rows while the filter leaves some out.
    std::deque<qint64> m_ids;
};
