#pragma once

#include <QPointer>

class QFileDialog;
class QWidget;

// The panel's save dialog, built the first time it is asked for. A file dialog costs more to
// build than the rest of the panel (its icons, its file system model, the MIME database), and most
// sessions never save, so the window does not wait for it. It reads as the dialog itself: the
// panel's code and its tests use it as a QFileDialog*.
class SaveDialogOnDemand {
public:
    explicit SaveDialogOnDemand(QWidget* owner)
        : m_owner(owner) {}

    [[nodiscard]] QFileDialog* get() const;
    operator QFileDialog*() const { return get(); }
    QFileDialog* operator->() const { return get(); }
    [[nodiscard]] bool isBuilt() const { return !m_dialog.isNull(); }

private:
    QWidget* m_owner;
    // Owned by m_owner; built on first use.
    mutable QPointer<QFileDialog> m_dialog;
};
