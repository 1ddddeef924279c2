#include "monitor/SaveDialogOnDemand.h"

#include <QFileDialog>

QFileDialog* SaveDialogOnDemand::get() const {
    if (m_dialog.isNull()) {
        m_dialog = new QFileDialog(m_owner);
        m_dialog->setObjectName(QStringLiteral("dlgSave"));
        m_dialog->setAcceptMode(QFileDialog::AcceptSave);
        m_dialog->setDefaultSuffix(QStringLiteral("txt"));
    }
    return m_dialog;
}
