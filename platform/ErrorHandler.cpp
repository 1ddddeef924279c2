#include "ErrorHandler.h"

#include <QMessageBox>

namespace ErrorHandler {
namespace {

void showMessageBox(const QString& text)
{
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
}

Sink& currentSink()
{
    static Sink sink = showMessageBox;
    return sink;
}

} // namespace

void show(const QString& text)
{
    currentSink()(text);
}

Sink setSink(Sink sink)
{
    return std::exchange(currentSink(), std::move(sink));
}

} // namespace ErrorHandler

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    ErrorHandler::guard([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
