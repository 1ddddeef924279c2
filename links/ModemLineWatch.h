#pragma once

#include "links/SerialLineControl.h"

#include <QObject>
#include <atomic>
#include <thread>

// Waits for the modem status lines of an open device on a thread of its own, so that nobody has to
// poll them: each change is told by changed() on the owner's thread. A device that cannot wait so
// is told once by unsupported(), and the watch ends. stop() breaks the blocked wait with a signal
// sent to the thread, so it returns promptly whatever the device does.
class ModemLineWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ModemLineWatch() override;

    // Watches `lines`, which must stay until stop(); a running watch is stopped first. Without a
    // thread to watch on, unsupported() is told at once.
    void start(const SerialLineControl& lines);
    // Nothing of the run it ends is told afterwards.
    void stop();
    [[nodiscard]] bool isRunning() const { return m_thread.joinable(); }

Q_SIGNALS:
    void changed();
    void unsupported();

private:
    void run(const SerialLineControl& lines, quint64 runNumber);
    // Emits `signal` on the owner's thread unless the run that asked for it has ended by then.
    void tell(void (ModemLineWatch::*signal)(), quint64 runNumber);

    std::thread m_thread;
    std::atomic<bool> m_stopping = false;
    std::atomic<bool> m_ended = false;
    quint64 m_runNumber = 0; // owner's thread only
};
