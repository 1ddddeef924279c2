/*
 * Runs a modal save dialog and returns the chosen path; the format travels with it as the file's
 * suffix, which CaptureFile::formatFor reads later.
 */
#include "monitor/CaptureFileDialog.h"

#include "platform/ErrorHandler.h"

#include <QCoreApplication>
#include <QFileDialog>

std::optional<QString> askCaptureFile(QWidget* owner, const QString& folder) {
    QFileDialog dialog(owner, QCoreApplication::translate("CaptureFileDialog", "파일로 기록"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QString textLog = QCoreApplication::translate("CaptureFileDialog", "텍스트 기록 (*.log)");
    const QString raw = QCoreApplication::translate("CaptureFileDialog", "받은 바이트 그대로 (*.bin)");
    dialog.setNameFilters({textLog, raw});
    dialog.setDefaultSuffix(QStringLiteral("log"));
    // A name typed without a suffix gets the default one, so that has to follow the filter:
    // otherwise choosing raw would still end in ".log" and produce a text log.
    ErrorHandler::connect(
        &dialog, &QFileDialog::filterSelected, &dialog, [&dialog, raw](const QString& filter) {
            dialog.setDefaultSuffix(filter == raw ? QStringLiteral("bin") : QStringLiteral("log"));
        });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
