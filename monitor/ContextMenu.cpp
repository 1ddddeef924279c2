#include "monitor/ContextMenu.h"

#include "platform/ErrorHandler.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QWidget>

void attachContextMenu(QWidget* place, QMenu* menu) {
    place->setContextMenuPolicy(Qt::CustomContextMenu);
    ErrorHandler::connect(place, &QWidget::customContextMenuRequested, menu,
                          [place, menu](const QPoint& at) { menu->popup(place->mapToGlobal(at)); });
}

void extendEditorMenu(QPlainTextEdit* editor, QMenu* extra) {
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    ErrorHandler::connect(editor, &QWidget::customContextMenuRequested, extra, [editor, extra](QPoint at) {
        QMenu* menu = editor->createStandardContextMenu(at);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addSeparator();
        menu->addActions(extra->actions());
        menu->popup(editor->viewport()->mapToGlobal(at));
    });
}
