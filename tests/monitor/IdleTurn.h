#pragma once

#include <QEventLoop>
#include <QTimer>

// One pass of the event loop that waits, so the idle update of the actions runs.
inline void runIdle() {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}
