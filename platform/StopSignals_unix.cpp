#include "platform/ErrorHandler.h"
#include "platform/StopSignals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array StoppingSignals{SIGTERM, SIGINT, SIGHUP};

// A signal handler may do little more than write to a descriptor: it writes the signal's number
// here and the event loop does the rest. Only a handler can reach it, so it lives at file scope.
volatile std::sig_atomic_t writeEnd = -1;
std::array<struct sigaction, StoppingSignals.size()> previousHandlers{};

void onStopSignal(int signalNumber) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

StopSignals::StopSignals(QObject* parent)
    : QObject(parent) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0)
        return; // the signals keep their default action: the program ends without saving
    m_readEnd = ends[0];
    writeEnd = ends[1];
    m_notifier = std::make_unique<QSocketNotifier>(m_readEnd, QSocketNotifier::Read);
    ErrorHandler::connect(m_notifier.get(), &QSocketNotifier::activated, this, &StopSignals::readPending);

    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < StoppingSignals.size(); ++i)
        ::sigaction(StoppingSignals[i], &action, &previousHandlers[i]);
}

StopSignals::~StopSignals() {
    if (m_readEnd < 0)
        return;
    for (std::size_t i = 0; i < StoppingSignals.size(); ++i)
        ::sigaction(StoppingSignals[i], &previousHandlers[i], nullptr);
    m_notifier.reset();
    const int end = writeEnd;
    writeEnd = -1;
    ::close(end);
    ::close(m_readEnd);
}

void StopSignals::readPending() {
    unsigned char byte = 0;
    while (::read(m_readEnd, &byte, 1) == 1)
        Q_EMIT received(byte);
}
