#include "links/ModemLineWatch.h"

#include <chrono>
#include <csignal>
#include <pthread.h>
#include <system_error>

namespace {

// Breaks the watch thread's blocked wait; nothing else in the program uses it.
constexpr int WakeSignal = SIGUSR2;
// The signal may land just before the thread enters its wait, so it is sent again until the thread
// has ended, at this pace and for no longer than the deadline (the wait returns on the first signal
// it meets, so the deadline only matters for a thread that never gets the processor).
constexpr std::chrono::milliseconds WakeRepeat{1};
constexpr std::chrono::seconds StopDeadline{2};

void installWakeHandler() {
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0; // without SA_RESTART, so the blocked call returns EINTR
        return ::sigaction(WakeSignal, &action, nullptr) == 0;
    }();
    Q_UNUSED(installed);
}

void unblockWakeSignal() {
    sigset_t wake;
    sigemptyset(&wake);
    sigaddset(&wake, WakeSignal);
    ::pthread_sigmask(SIG_UNBLOCK, &wake, nullptr);
}

} // namespace

ModemLineWatch::~ModemLineWatch() {
    stop();
}

void ModemLineWatch::start(const SerialLineControl& lines) {
    stop();
    installWakeHandler();
    m_stopping = false;
    m_ended = false;
    try {
        m_thread = std::thread(&ModemLineWatch::run, this, std::cref(lines), ++m_runNumber);
    } catch (const std::system_error&) { // no thread to spare: the owner polls the lines instead
        Q_EMIT unsupported();
    }
}

void ModemLineWatch::stop() {
    if (!m_thread.joinable())
        return;
    m_stopping = true;
    const auto deadline = std::chrono::steady_clock::now() + StopDeadline;
    while (!m_ended && std::chrono::steady_clock::now() < deadline) {
        ::pthread_kill(m_thread.native_handle(), WakeSignal);
        std::this_thread::sleep_for(WakeRepeat);
    }
    m_thread.join();
    ++m_runNumber;
}

void ModemLineWatch::run(const SerialLineControl& lines, quint64 runNumber) {
    unblockWakeSignal();
    bool watching = true;
    while (watching && !m_stopping) {
        switch (lines.waitForLineChange()) {
        case SerialLineControl::LineWait::Changed:
            tell(&ModemLineWatch::changed, runNumber);
            break;
        case SerialLineControl::LineWait::Interrupted:
            break;
        case SerialLineControl::LineWait::Unsupported:
            tell(&ModemLineWatch::unsupported, runNumber);
            watching = false;
            break;
        case SerialLineControl::LineWait::Failed:
            watching = false;
            break;
        }
    }
    m_ended = true;
}

void ModemLineWatch::tell(void (ModemLineWatch::*signal)(), quint64 runNumber) {
    QMetaObject::invokeMethod(
        this,
        [this, signal, runNumber] {
            if (runNumber == m_runNumber)
                Q_EMIT(this->*signal)();
        },
        Qt::QueuedConnection);
}
