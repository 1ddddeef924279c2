#include "Screen.h"

Screen::Screen(const VirtualDisplay& display)
    : m_display(display.name()) {}

ChildProcess::Environment Screen::environment() const {
    ChildProcess::Environment changes{{"XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit()},
                                      {"WAYLAND_DISPLAY", {}}};
    if (isVirtualDisplay()) {
        changes["DISPLAY"] = m_display;
        changes["QT_QPA_PLATFORM"] = "xcb";
    } else {
        changes["QT_QPA_PLATFORM"] = "offscreen";
    }
    return changes;
}

QString Screen::description() const {
    if (isVirtualDisplay())
        return QStringLiteral("on Xvfb (virtual X display %1, 1600x1000x24): painting reaches an X server")
            .arg(QString::fromLocal8Bit(m_display));
    return QStringLiteral("on Qt's offscreen platform (no Xvfb here): painting into memory only");
}

ChildProcess Screen::start(const QString& program, const QStringList& arguments) const {
    return ChildProcess::program(program, arguments, environment());
}
