#pragma once

#include <QString>
#include <optional>

class QWidget;

// Asks where a capture goes and in which format (text log or raw bytes), starting in folder. An
// existing file is replaced only after the dialog's own confirmation. Nothing when cancelled.
[[nodiscard]] std::optional<QString> askCaptureFile(QWidget* owner, const QString& folder);
