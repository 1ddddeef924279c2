#include "platform/ErrorHandler.h"

#include <QMessageBox>
#include <QStringList>
#include <QTimer>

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

struct HeldBack {
    int deferrals = 0;
    QStringList texts;
};

HeldBack& heldBack() {
    static HeldBack held;
    return held;
}

} // namespace

void show(const QString& text) {
    HeldBack& held = heldBack();
    if (held.deferrals > 0) {
        if (!held.texts.contains(text))
            held.texts.append(text);
        return;
    }
    currentSink()(text);
}

Deferral::Deferral() {
    ++heldBack().deferrals;
}

Deferral::~Deferral() {
    HeldBack& held = heldBack();
    if (--held.deferrals > 0 || held.texts.isEmpty())
        return;
    QTimer::singleShot(0, [texts = std::exchange(held.texts, {})] {
        for (const QString& text : texts)
            show(text);
    });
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
