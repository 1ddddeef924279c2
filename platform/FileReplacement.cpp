#include "platform/FileReplacement.h"

#include "platform/FileWrite.h"

#include <cerrno>
#include <unistd.h>

FileReplacement::FileReplacement(const QString& path)
    : m_file(path) {}

FileReplacement::~FileReplacement() = default;

bool FileReplacement::start() {
    // Unbuffered, so each write reaches the sibling file at once and its failure shows there.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_failure = m_file.errorString();
        return false;
    }
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool FileReplacement::commit() {
    if (!isOpen())
        return false;
    close();
    if (m_failure.isEmpty() && ::fsync(m_file.handle()) != 0)
        m_failure = FileWrite::reason(errno);
    if (!m_failure.isEmpty()) {
        m_file.cancelWriting();
        return false;
    }
    if (!m_file.commit()) {
        m_failure = m_file.errorString();
        return false;
    }
    return true;
}

std::optional<QString> FileReplacement::replace(const QString& path, QByteArrayView content) {
    FileReplacement file(path);
    if (file.start() && file.write(content.data(), content.size()) == content.size() && file.commit())
        return std::nullopt;
    return file.failure();
}

qint64 FileReplacement::readData(char*, qint64) {
    return -1;
}

qint64 FileReplacement::writeData(const char* data, qint64 size) {
    // After a failure nothing more is written, so the commit cannot replace the file.
    if (!m_failure.isEmpty())
        return -1;
    if (const int error = FileWrite::writeAll(m_file.handle(), QByteArrayView(data, size))) {
        m_failure = FileWrite::reason(error);
        return -1;
    }
    return size;
}
