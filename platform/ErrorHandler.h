#pragma once

#include <QApplication>
#include <QString>
#include <functional>
#include <utility>

// Where errors that nobody caught end up: a message box, and the program goes on.
namespace ErrorHandler {

using Sink = std::function<void(const QString&)>;

// Shows the text through the current sink (a message box unless a test swapped it).
void show(const QString& text);

// Replaces the sink; returns the previous one so a test can put it back.
Sink setSink(Sink sink);

// Runs work, showing any error it raises; returns false when it raised one.
template <typename Work> bool guard(Work&& work) {
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const std::exception& error) {
        show(QString::fromStdString(error.what()));
    }
    return false;
}

} // namespace ErrorHandler

// The application object whose event delivery is guarded by the general error handler.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;
};
