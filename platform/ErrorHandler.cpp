#include "ErrorHandler.h"

#include <QMessageBox>
#include <QStringList>

namespace ErrorHandler {
namespace {

// The box runs its own event loop, in which timers go on: the same failure repeating meanwhile
// (an auto-send tick, say) is the one on screen, not a new box stacked on top of it.
void showMessageBox(const QString& text) {
    static QStringList onScreen;
    if (onScreen.contains(text))
        return;
    onScreen.append(text);
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
    onScreen.removeOne(text);
}

Sink& currentSink() {
    static Sink sink = showMessageBox;
    return sink;
}

} // namespace

void show(const QString& text) {
    currentSink()(text);
}

Sink setSink(Sink sink) {
    return std::exchange(currentSink(), std::move(sink));
}

} // namespace ErrorHandler

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    ErrorHandler::guard([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
