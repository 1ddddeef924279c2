/*
 * Shares one 32-bit number between processes of the same user that open the same name. The
 * constructor opens and maps the object; value() and setValue() then work on the mapping, and a
 * null m_view marks a block that failed.
 */
#include "platform/SharedBlock.h"

#include <atomic>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr size_t blockSize = sizeof(std::uint32_t);
}

SharedBlock::SharedBlock(const QString& name) {
    const QByteArray objectName = QStringLiteral("/%1.%2").arg(name).arg(::getuid()).toLocal8Bit();
    const int fd = ::shm_open(objectName.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // A new object is empty; growing it to the block's size zero-fills it.
    struct stat info {};
    // Only an object that is too small is resized, so a value already stored survives.
    if (::fstat(fd, &info) == 0 && info.st_size < static_cast<off_t>(blockSize))
        (void)::ftruncate(fd, blockSize);
    void* view = ::mmap(nullptr, blockSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (view != MAP_FAILED)
        m_view = static_cast<std::uint32_t*>(view);
}

SharedBlock::~SharedBlock() {
    // Only the mapping goes; the named object and its value stay for the next process.
    if (m_view)
        ::munmap(m_view, blockSize);
}

std::uint32_t SharedBlock::value() const {
    return m_view ? std::atomic_ref(*m_view).load(std::memory_order_relaxed) : 0;
}

void SharedBlock::setValue(std::uint32_t value) {
    if (m_view)
        std::atomic_ref(*m_view).store(value, std::memory_order_relaxed);
}
