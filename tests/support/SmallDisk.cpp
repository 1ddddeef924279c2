#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const QString fillerName = QStringLiteral("filler");

} // namespace

SmallDisk::SmallDisk() {
    if (::geteuid() != 0) {
        m_skipReason = QStringLiteral("a small tmpfs to fill needs root to mount it");
        return;
    }
    const QByteArray at = QFile::encodeName(m_dir.path());
    if (::mount("kestrum-test", at.constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                "size=1m,mode=0755") != 0) {
        m_skipReason = QStringLiteral("cannot mount a small tmpfs: %1")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk() {
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QString SmallDisk::filePath(const QString& name) const {
    return m_dir.filePath(name);
}

void SmallDisk::write(const QString& name, const QByteArray& content) const {
    QFile file(filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

QByteArray SmallDisk::read(const QString& name) const {
    QFile file(filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList SmallDisk::names() const {
    QStringList names = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    names.removeOne(fillerName);
    names.sort();
    return names;
}

void SmallDisk::fill(qint64 freeBytes) const {
    const int fd =
        ::open(QFile::encodeName(filePath(fillerName)).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), static_cast<size_t>(block.size())) > 0) {
    }
    // tmpfs counts whole pages: a shorter filler gives back exactly that many.
    const off_t size = ::lseek(fd, 0, SEEK_END);
    const off_t pages = (freeBytes + 4095) / 4096;
    if (pages > 0)
        (void)::ftruncate(fd, std::max<off_t>(0, size - pages * 4096));
    ::close(fd);
}
