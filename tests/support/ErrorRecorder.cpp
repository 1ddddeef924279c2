/*
 * Swaps in a sink that records error texts, then restores the earlier one.
 */
#include "ErrorRecorder.h"

ErrorRecorder::ErrorRecorder()
    : m_previous(ErrorHandler::setSink([this](const QString& text) { m_messages.append(text); })) {}

ErrorRecorder::~ErrorRecorder() {
    ErrorHandler::setSink(std::move(m_previous));
}
