#include "platform/FileOpen.h"

#include "platform/FileWrite.h"

#include <QCoreApplication>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<QString> refusal(const struct stat& status) {
    const mode_t type = status.st_mode;
    if (S_ISREG(type) || S_ISCHR(type))
        return std::nullopt;
    if (S_ISDIR(type))
        return QCoreApplication::translate("FileOpen", "it is a folder");
    if (S_ISFIFO(type))
        return QCoreApplication::translate("FileOpen", "it is a FIFO (named pipe), not a regular file");
    return QCoreApplication::translate("FileOpen", "it is not a regular file");
}

// A descriptor closed when it goes.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

namespace FileOpen {

std::optional<QString> open(QFile& file, QIODevice::OpenMode mode) {
    const QByteArray name = QFile::encodeName(file.fileName());
    // Refused before any open, which would wait on a FIFO.
    if (struct stat before{}; ::stat(name.constData(), &before) == 0) {
        if (auto refused = refusal(before))
            return refused;
    }
    // A look that cannot wait: what the path leads to now, made if it is to be written and is not
    // there yet, so that the open below finds a regular file.
    const bool writing = mode.testFlag(QIODevice::WriteOnly);
    Q_ASSERT(writing != mode.testFlag(QIODevice::ReadOnly));
    const Descriptor probe{
        ::open(name.constData(),
               (writing ? O_WRONLY | O_CREAT : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666)};
    struct stat probed {};
    if (probe.fd < 0 || ::fstat(probe.fd, &probed) != 0)
        return FileWrite::reason(errno);
    if (auto refused = refusal(probed))
        return refused;
    // A terminal's open can wait for its carrier, and its reads for a keystroke: the panel's own
    // serial link is the way to one.
    if (::isatty(probe.fd))
        return QCoreApplication::translate("FileOpen", "it is a terminal, not a regular file");
    if (!file.open(mode))
        return file.errorString();
    // The same file the look saw, not one put in its place meanwhile.
    if (struct stat opened{}; ::fstat(file.handle(), &opened) != 0 || opened.st_dev != probed.st_dev ||
                              opened.st_ino != probed.st_ino) {
        file.close();
        return QCoreApplication::translate("FileOpen", "it was replaced while it was being opened");
    }
    return std::nullopt;
}

} // namespace FileOpen
