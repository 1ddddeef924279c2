#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <optional>
#include <set>

struct xcb_connection_t;

// Watches an X display from outside, as the user's eye: when a program's top-level window is
// mapped and when the first picture lands in it (the DAMAGE extension reports the drawing of
// every window it is asked about, without touching the program).
class WindowWatch {
public:
    explicit WindowWatch(const QByteArray& display);
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    [[nodiscard]] bool isValid() const { return m_connection != nullptr; }

    // Times on clock (ns) of the next top-level window's map and of the first drawing in it.
    struct Shown {
        qint64 mappedNs = 0;
        qint64 paintedNs = 0;
    };
    // Drops what the display reported up to now (the windows of a program that went before).
    void forgetPast();
    // Waits until a window is mapped and drawn in, at most until clock passes deadlineNs.
    [[nodiscard]] std::optional<Shown> waitForShown(const QElapsedTimer& clock, qint64 deadlineNs);

private:
    void watchDrawing(unsigned window);

    xcb_connection_t* m_connection = nullptr;
    unsigned m_root = 0;
    int m_damageEvent = 0;
};
