#include "platform/NamedLock.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The user's runtime folder, or a private folder of the user's own under /tmp; empty when that
// folder exists but is not the user's (another user could then hold our lock).
QByteArray lockFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return runtime;
    const QByteArray folder =
        QFile::encodeName(QDir::tempPath()) + "/kestrum-" + QByteArray::number(::getuid());
    ::mkdir(folder.constData(), 0700);
    struct stat info {};
    if (::lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return {};
    return folder;
}

} // namespace

NamedLock::NamedLock(const QString& name) {
    const QByteArray folder = lockFolder();
    if (folder.isEmpty())
        return;
    const QByteArray path = folder + '/' + QFile::encodeName(name) + ".lock";
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return;
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_result = Result::Acquired;
        return;
    }
    m_result = errno == EWOULDBLOCK ? Result::HeldElsewhere : Result::Unavailable;
}

NamedLock::~NamedLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}
