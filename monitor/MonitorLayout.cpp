#include "monitor/MonitorLayout.h"

#include "controls/GradiButtonBase.h"
#include "controls/ImageList.h"
#include "controls/PixelFonts.h"
#include "controls/ksGradiClrs.h"
#include "monitor/ContextMenu.h"
#include "ui_monitor.h"

#include <QComboBox>
#include <QMenu>
#include <QStyledItemDelegate>
#include <stdexcept>

namespace MonitorLayout {

namespace {

// The object the property names: a direct child of the nearest ancestor that has one by that
// name, so each of two panels in one window finds its own. A control without the property has
// none; a name that leads nowhere is a fault of the program, reported before the window shows.
template <typename T> T* named(const QWidget* control, const char* property) {
    const QString name = control->property(property).toString();
    if (name.isEmpty())
        return nullptr;
    for (const QObject* owner = control->parent(); owner; owner = owner->parent()) {
        if (T* found = owner->findChild<T*>(name, Qt::FindDirectChildrenOnly))
            return found;
    }
    throw std::logic_error(QStringLiteral("The form names \"%1\" as the %2 of %3, but no such %4 exists.")
                               .arg(name, QString::fromLatin1(property), control->objectName(),
                                    QString::fromLatin1(T::staticMetaObject.className()))
                               .toStdString());
}

// List entries of one fixed height, as a pick list's "itemHeight" asks.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    FixedHeightDelegate(int height, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_height(height) {}

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_height};
    }

private:
    int m_height;
};

} // namespace

void finish(QWidget* panel) {
    PixelFonts::apply(panel);
    for (QComboBox* list : panel->findChildren<QComboBox*>()) {
        if (const int height = list->property("itemHeight").toInt(); height > 0)
            list->setItemDelegate(new FixedHeightDelegate(height, list));
    }
    for (GradiButtonBase* button : panel->findChildren<GradiButtonBase*>()) {
        button->setColors(named<TksGradiColors>(button, "colors"));
        button->setImages(named<ImageList>(button, "images"));
    }
    // The left button's menu is the panel's business; the right button opens it here.
    for (QLabel* label : panel->findChildren<QLabel*>()) {
        QMenu* menu = popupMenuOf(label);
        if (!menu)
            continue;
        attachContextMenu(label, menu);
    }
}

QMenu* popupMenuOf(const QWidget* control) {
    return named<QMenu>(control, "popupMenu");
}

void setViewColumnRight(Ui::TfrmMonitor& ui, bool right) {
    ui.layUpper->removeWidget(ui.pnlMonitorBody);
    ui.layUpper->insertWidget(right ? 1 : 0, ui.pnlMonitorBody);
}

} // namespace MonitorLayout
