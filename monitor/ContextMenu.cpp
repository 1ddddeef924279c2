#include "monitor/ContextMenu.h"

#include "platform/ErrorHandler.h"

#include <QMenu>
#include <QWidget>

void attachContextMenu(QWidget* place, QMenu* menu) {
    place->setContextMenuPolicy(Qt::CustomContextMenu);
    ErrorHandler::connect(place, &QWidget::customContextMenuRequested, menu,
                          [place, menu](const QPoint& at) { menu->popup(place->mapToGlobal(at)); });
}
