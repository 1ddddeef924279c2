#include "timelineview/TimelineColours.h"

#include "timeline/TimelineModel.h"

#include <QBrush>
#include <QColor>

namespace {

// By panel, then by direction (RX, TX).
const QColor Tints[2][2] = {{QColor(0xE8, 0xF1, 0xFF), QColor(0xC9, 0xDD, 0xFF)},
                            {QColor(0xFF, 0xF6, 0xE0), QColor(0xFF, 0xE4, 0xB0)}};
const QColor FailedCheck(0xC0, 0x00, 0x00);

} // namespace

QVariant TimelineColours::data(const QModelIndex& index, int role) const {
    if (role == Qt::BackgroundRole) {
        const int panel = QIdentityProxyModel::data(index, TimelineModel::PanelRole).toInt();
        const int direction = QIdentityProxyModel::data(index, TimelineModel::DirectionRole).toInt();
        return QBrush(Tints[panel & 1][direction & 1]);
    }
    if (role == Qt::ForegroundRole && index.column() == TimelineModel::LengthColumn &&
        QIdentityProxyModel::data(index, TimelineModel::CheckRole).toInt() == int(Timeline::Check::Bad))
        return QBrush(FailedCheck);
    return QIdentityProxyModel::data(index, role);
}
