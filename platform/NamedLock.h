#pragma once

#include <QString>
#include <memory>

// A lock named per user that the system releases when the holder dies, however it dies.
class NamedLock {
public:
    enum class Result { Acquired, HeldElsewhere, Unavailable };

    explicit NamedLock(const QString& name);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    [[nodiscard]] Result result() const { return m_result; }

private:
    int m_fd = -1;
    Result m_result = Result::Unavailable;
};
