#include "platform/FileWrite.h"

#include <QCoreApplication>
#include <cerrno>
#include <unistd.h>

namespace FileWrite {

int writeAll(int fd, QByteArrayView bytes) {
    const char* next = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO; // a device that takes nothing would hold this loop for good
        // A full disk first takes what fits; the next write names the reason.
        next += written;
        left -= written;
    }
    return 0;
}

QString reason(int error) {
    switch (error) {
    case ENOSPC:
        return QCoreApplication::translate("FileWrite", "no space left on the device");
    case EDQUOT:
        return QCoreApplication::translate("FileWrite", "the disk quota is used up");
    default:
        return qt_error_string(error);
    }
}

} // namespace FileWrite
