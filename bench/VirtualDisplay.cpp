#include "VirtualDisplay.h"

#include <QStandardPaths>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int startDeadlineMs = 10000;

} // namespace

VirtualDisplay::VirtualDisplay() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return;
    // Xvfb picks a free display number itself and writes it to the descriptor -displayfd names
    // (the pipe's end, passed as descriptor 3).
    int pipe[2];
    if (::pipe(pipe) != 0)
        return;
    m_server = std::make_unique<ChildProcess>(ChildProcess::program(
        xvfb,
        {QStringLiteral("-displayfd"), QStringLiteral("3"), QStringLiteral("-screen"), QStringLiteral("0"),
         QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")},
        {}, pipe[1]));
    ::close(pipe[1]);
    QByteArray number;
    pollfd ready{pipe[0], POLLIN, 0};
    char byte = 0;
    while (!number.endsWith('\n') && ::poll(&ready, 1, startDeadlineMs) > 0 && ::read(pipe[0], &byte, 1) == 1)
        number.append(byte);
    ::close(pipe[0]);
    if (number.endsWith('\n'))
        m_name = ':' + number.trimmed();
    else
        m_server.reset();
}
