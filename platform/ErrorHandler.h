#pragma once

#include <QApplication>
#include <QString>
#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

// Where errors that nobody caught end up: a message box, and the program goes on.
namespace ErrorHandler {

using Sink = std::function<void(const QString&)>;

// Shows the text through the current sink (a message box unless a test swapped it).
void show(const QString& text);

// Replaces the sink; returns the previous one so a test can put it back.
Sink setSink(Sink sink);

// While one lives, errors are held back (each text once) instead of standing in front of a window
// that is still being built; they are shown once the event loop runs.
class Deferral {
public:
    Deferral();
    ~Deferral();
    Deferral(const Deferral&) = delete;
    Deferral& operator=(const Deferral&) = delete;
};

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

// A slot that shows the errors of its handler at once, so none travels back through Qt's signal
// delivery, which is not written for exceptions. Constrained, so Qt passes the handler only the
// leading signal arguments it takes.
template <typename Handler> class GuardedSlot {
public:
    explicit GuardedSlot(Handler handler)
        : m_handler(std::move(handler)) {}

    // clang-format 14 breaks requires clauses apart: the declarations that have one are laid out
    // by hand.
    // clang-format off
    template <typename... Args>
        requires std::invocable<Handler&, Args...>
    void operator()(Args&&... args) {
        guard([&] { std::invoke(m_handler, std::forward<Args>(args)...); });
    }
    // clang-format on

private:
    Handler m_handler;
};

// The one way a signal through which the user or a timer starts work reaches its handler: a
// callable, or a member function of the receiver.
// clang-format off
template <typename Sender, typename Signal, typename Handler>
    requires(!std::is_member_function_pointer_v<Handler>)
QMetaObject::Connection connect(const Sender* sender, Signal signal, const QObject* context, Handler handler) {
    return QObject::connect(sender, signal, context, GuardedSlot<Handler>(std::move(handler)));
}

template <typename Sender, typename Signal, typename Receiver, typename Slot>
    requires std::is_member_function_pointer_v<Slot>
QMetaObject::Connection connect(const Sender* sender, Signal signal, Receiver* receiver, Slot slot) {
    auto bound = [receiver, slot]<typename... Args>(Args&&... args)
        requires std::invocable<Slot, Receiver*, Args...>
    {
        std::invoke(slot, receiver, std::forward<Args>(args)...);
    };
    return QObject::connect(sender, signal, receiver, GuardedSlot<decltype(bound)>(std::move(bound)));
}
// clang-format on

} // namespace ErrorHandler

// The application object whose event delivery is guarded by the general error handler.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;
};
