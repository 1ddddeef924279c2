#pragma once

#include <QString>
#include <QTemporaryDir>
#include <functional>

// A FIFO (named pipe) for the tests of what must never wait on one. An open that waits for the
// FIFO's other end would hang the test for good, so while the work runs, a watchman opens that end
// once the deadline passes, which lets such an open go on; returnsAtOnce() then tells the test.
class FifoWatch {
public:
    FifoWatch();

    [[nodiscard]] bool isValid() const { return m_valid; }
    [[nodiscard]] QString path() const { return m_dir.filePath(QStringLiteral("fifo")); }

    // Runs the work; false when it had to be let go on by opening the FIFO's other end.
    [[nodiscard]] bool returnsAtOnce(const std::function<void()>& work, int deadlineMs = 3000) const;

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};
