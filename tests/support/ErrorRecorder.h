#pragma once

#include "platform/ErrorHandler.h"

#include <QStringList>

// Stands in for the message box while it lives: every error shown is recorded instead.
class ErrorRecorder {
public:
    ErrorRecorder();
    ~ErrorRecorder();
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    [[nodiscard]] const QStringList& messages() const { return m_messages; }
    void clear() { m_messages.clear(); }

private:
    QStringList m_messages;
    ErrorHandler::Sink m_previous;
};
