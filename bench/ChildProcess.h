#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <sys/types.h>

// A process the benchmark starts and owns: a program by exec, or a task of its own in a fork.
// One that still runs when its owner goes is ended (SIGTERM, then SIGKILL after 5 s).
class ChildProcess {
public:
    // Names to set in the child's environment; an empty value removes the name.
    using Environment = std::map<QByteArray, QByteArray>;

    // The program gets no descriptor of ours but the standard three and, when given, passedFd as
    // descriptor 3.
    static ChildProcess program(const QString& path, const QStringList& arguments,
                                const Environment& changes = {}, int passedFd = -1);
    // The task runs in a fork of this process; its return value is the exit code.
    static ChildProcess task(const std::function<int()>& work);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    [[nodiscard]] pid_t pid() const { return m_pid; }
    [[nodiscard]] bool isRunning();
    // Waits at most timeoutMs for the end; the exit code, or nothing when it still runs or a
    // signal ended it.
    std::optional<int> wait(int timeoutMs);
    // SIGTERM, as a desktop session ends a program, then SIGKILL when it is not gone within 5 s.
    void terminate();

private:
    explicit ChildProcess(pid_t pid);

    pid_t m_pid = -1;
    int m_pidFd = -1;
    std::optional<int> m_status; // the wait status, once it ended
};
