#include "timeline/TimelineModel.h"

#include "timeline/TimelineCells.h"

#include <algorithm>

TimelineModel::TimelineModel(TimelineStore::Limits limits, QObject* parent)
    : QAbstractTableModel(parent)
    , m_store(limits) {}

void TimelineModel::add(const TimelineEntry& entry) {
    if (m_pending.empty())
        QMetaObject::invokeMethod(this, &TimelineModel::flush, Qt::QueuedConnection);
    m_pending.push_back(entry);
}

void TimelineModel::flush() {
    if (m_pending.empty())
        return;
    std::stable_sort(m_pending.begin(), m_pending.end(), [](const TimelineEntry& a, const TimelineEntry& b) {
        return a.monotonicUs < b.monotonicUs;
    });
    // A run is what goes between two kept entries: nearly always one run, at the end.
    for (size_t first = 0; first < m_pending.size();) {
        const qsizetype position = m_store.insertionPoint(m_pending[first].monotonicUs);
        size_t last = first + 1;
        if (position < m_store.size()) {
            const qint64 next = m_store.view(position).monotonicUs;
            while (last < m_pending.size() && m_pending[last].monotonicUs < next)
                ++last;
        } else {
            last = m_pending.size();
        }
        insertRun(position, first, last);
        first = last;
    }
    m_pending.clear();
    dropOverflow();
}

void TimelineModel::insertRun(qsizetype position, size_t first, size_t last) {
    const auto count = qsizetype(last - first);
    if (showsAll()) {
        beginInsertRows({}, int(position), int(position + count - 1));
        for (size_t i = first; i < last; ++i)
            m_store.insert(m_pending[i]);
        endInsertRows();
        deltaChanged(int(position + count));
        return;
    }
    // The entries from this id on move on by the run.
    const qint64 id = m_store.idAt(position);
    const int row = rowOfId(id);
    std::vector<qint64> admitted;
    for (size_t i = first; i < last; ++i) {
        const TimelineEntry& entry = m_pending[i];
        if (m_filter.admits(entry.panel, entry.direction, entry.bytes, QByteArrayView(entry.decode.toUtf8())))
            admitted.push_back(id + qint64(i - first));
    }
    const int rows = int(admitted.size());
    if (rows > 0)
        beginInsertRows({}, row, row + rows - 1);
    for (size_t i = first; i < last; ++i)
        m_store.insert(m_pending[i]);
    std::for_each(m_ids.begin() + row, m_ids.end(), [count](qint64& later) { later += count; });
    if (rows > 0) {
        m_ids.insert(m_ids.begin() + row, admitted.begin(), admitted.end());
        endInsertRows();
        deltaChanged(row + rows);
    }
}

void TimelineModel::dropOverflow() {
    const qsizetype count = m_store.overflow();
    if (count == 0)
        return;
    const int rows = showsAll() ? int(count) : rowOfId(m_store.idAt(count));
    if (rows > 0)
        beginRemoveRows({}, 0, rows - 1);
    m_store.dropOldest(count);
    if (rows > 0) {
        if (!showsAll())
            m_ids.erase(m_ids.begin(), m_ids.begin() + rows);
        endRemoveRows();
        deltaChanged(0);
    }
    Q_EMIT dropped(m_store.droppedCount());
}

void TimelineModel::setFilter(const TimelineFilter& filter) {
    flush();
    if (filter == m_filter)
        return;
    beginResetModel();
    m_filter = filter;
    m_ids.clear();
    if (!showsAll()) {
        for (const qsizetype position : m_store.matching(m_filter))
            m_ids.push_back(m_store.idAt(position));
    }
    endResetModel();
}

qsizetype TimelineModel::storePosition(int row) const {
    return showsAll() ? row : m_store.positionOf(m_ids[size_t(row)]);
}

int TimelineModel::rowOfId(qint64 id) const {
    return int(std::lower_bound(m_ids.begin(), m_ids.end(), id) - m_ids.begin());
}

void TimelineModel::deltaChanged(int row) {
    if (row < rowCount())
        Q_EMIT dataChanged(index(row, DeltaColumn), index(row, DeltaColumn), {Qt::DisplayRole});
}

int TimelineModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return int(showsAll() ? m_store.size() : qsizetype(m_ids.size()));
}

int TimelineModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TimelineModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return display(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return index.column() == LengthColumn || index.column() == DeltaColumn
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant();
    case PanelRole:
        return int(m_store.view(storePosition(index.row())).panel);
    case DirectionRole:
        return int(m_store.view(storePosition(index.row())).direction);
    case CheckRole:
        return int(m_store.view(storePosition(index.row())).check);
    default:
        return {};
    }
}

QVariant TimelineModel::display(int row, int column) const {
    const TimelineStore::View entry = m_store.view(storePosition(row));
    switch (column) {
    case TimeColumn:
        return TimelineCells::timeOfDay(entry.wallUs);
    case DeltaColumn:
        if (row == 0)
            return QString();
        return TimelineCells::seconds(entry.monotonicUs - m_store.view(storePosition(row - 1)).monotonicUs);
    case PanelColumn:
        return entry.panel == Timeline::Panel::A ? QStringLiteral("A") : QStringLiteral("B");
    case DirectionColumn:
        return entry.direction == Timeline::Direction::Rx ? QStringLiteral("RX") : QStringLiteral("TX");
    case LengthColumn: {
        QString length = QString::number(entry.bytes.size());
        if (entry.check != Timeline::Check::None)
            length += entry.check == Timeline::Check::Ok ? QStringLiteral(" ✓") : QStringLiteral(" ✗");
        if (entry.cut)
            length += QStringLiteral(" ✂");
        return length;
    }
    case HexColumn:
        return TimelineCells::hex(entry.bytes, CellBytes);
    case TextColumn:
        return TimelineCells::printable(entry.bytes, CellBytes);
    case DecodeColumn:
        return QString::fromUtf8(entry.decodeUtf8);
    default:
        return {};
    }
}

QVariant TimelineModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case TimeColumn:
        return tr("시각");
    case DeltaColumn:
        return tr("Δt(초)");
    case PanelColumn:
        return tr("패널");
    case DirectionColumn:
        return tr("방향");
    case LengthColumn:
        return tr("길이");
    case HexColumn:
        return tr("HEX");
    case TextColumn:
        return tr("텍스트");
    case DecodeColumn:
        return tr("해석");
    default:
        return {};
    }
}
