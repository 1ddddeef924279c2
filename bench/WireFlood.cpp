#include "WireFlood.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr char iac = '\xFF';
constexpr int commandEvery = 397;

QByteArray telnetCommand(int index) {
    static const std::array<QByteArray, 4> commands = {
        QByteArray("\xFF\xF1"),     // NOP
        QByteArray("\xFF\xF9"),     // Go Ahead
        QByteArray("\xFF\xFB\x03"), // WILL Suppress Go Ahead
        QByteArray("\xFF\xFD\x03"), // DO Suppress Go Ahead
    };
    return commands[static_cast<std::size_t>(index) % commands.size()];
}

} // namespace

QByteArray floodPattern(Wire link, qsizetype atLeast) {
    FloodSource source(Wire::Pty);
    QByteArray pattern;
    pattern.reserve(atLeast + atLeast / 64);
    char byte = 0;
    for (qsizetype data = 1; pattern.size() < atLeast || byte == '\r'; ++data) {
        source.fill(&byte, 1);
        pattern.append(byte);
        if (link == Wire::Pty)
            continue;
        if (byte == iac)
            pattern.append(iac);
        if (data % commandEvery == 0 && byte != '\r')
            pattern.append(telnetCommand(static_cast<int>(data / commandEvery)));
    }
    return pattern;
}

bool pushFlood(int fd, const QByteArray& pattern, qint64 total) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    qint64 written = 0;
    qsizetype at = 0;
    char answer[4096];
    while (written < total) {
        const auto size = static_cast<std::size_t>(std::min<qint64>(pattern.size() - at, total - written));
        const ssize_t n = ::write(fd, pattern.constData() + at, size);
        if (n > 0) {
            written += n;
            at = (at + n) % pattern.size();
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd ready{fd, POLLOUT | POLLIN, 0};
        if (::poll(&ready, 1, 1000) > 0 && (ready.revents & POLLIN) != 0 &&
            ::read(fd, answer, sizeof answer) < 0 && errno != EAGAIN)
            return false;
    }
    return true;
}
