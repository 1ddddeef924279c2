#pragma once

#include "IoTimeout.h"
#include "PtyPair.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

// What reaches the far end of a serial line: at least count bytes, or what came before the time
// ran out. The port writes from the event loop, so the loop runs while the test waits.
inline QByteArray receiveAtFarEnd(const PtyPair& line, qsizetype count, int timeoutMs = ioTimeout) {
    QByteArray got;
    const QDeadlineTimer deadline(timeoutMs);
    while (got.size() < count && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        got += line.read(10);
    }
    return got;
}
