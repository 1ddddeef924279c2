#pragma once

#include <QIdentityProxyModel>

// The timeline's rows coloured: a tint per panel, deeper for what was sent, and a failed check in
// red, so A and B, RX and TX tell apart at a glance as well as by their columns.
class TimelineColours : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
