#pragma once

#include "PtyPair.h"

#include <QSocketNotifier>
#include <unistd.h>

// A serial cable between two ports: whatever one pseudo-terminal's master end receives is written
// to the other's, and kept for the test to look at.
class PtyBridge {
public:
    PtyBridge(const PtyPair& left, const PtyPair& right)
        : m_fromLeft(left.masterFd(), QSocketNotifier::Read)
        , m_fromRight(right.masterFd(), QSocketNotifier::Read) {
        QObject::connect(&m_fromLeft, &QSocketNotifier::activated,
                         [&] { carry(left, right, m_leftToRight); });
        QObject::connect(&m_fromRight, &QSocketNotifier::activated,
                         [&] { carry(right, left, m_rightToLeft); });
    }

    // What went from the left port's program to the right one, and the other way.
    [[nodiscard]] const QByteArray& leftToRight() const { return m_leftToRight; }
    [[nodiscard]] const QByteArray& rightToLeft() const { return m_rightToLeft; }

private:
    static void carry(const PtyPair& from, const PtyPair& to, QByteArray& seen) {
        const QByteArray bytes = from.read(1);
        seen += bytes;
        to.write(bytes);
    }

    QSocketNotifier m_fromLeft;
    QSocketNotifier m_fromRight;
    QByteArray m_leftToRight;
    QByteArray m_rightToLeft;
};
