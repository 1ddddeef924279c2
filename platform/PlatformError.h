#pragma once

#include <QString>
#include <stdexcept>

// The one error type the platform layer raises: its text is what the user reads.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const QString& message)
        : std::runtime_error(message.toStdString()) {}

    [[nodiscard]] QString text() const { return QString::fromStdString(what()); }
};
