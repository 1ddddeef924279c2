#pragma once

#include <QByteArray>
#include <QtGlobal>

class Link;

// When the first byte of a block was read from the device or socket: on the monotonic clock for
// gaps and response times, and on the wall clock for time stamps and exported captures. Taken at
// the read itself, so however the link batches blocks later, a time never moves.
struct ReadTime {
    qint64 monotonicUs = 0;
    qint64 wallUs = 0; // since the Unix epoch

    [[nodiscard]] static ReadTime now();
};

// One block of received bytes, as a link hands it to whoever listens.
struct RxBlock {
    QByteArray bytes;
    ReadTime time;
    const Link* link = nullptr;
};
