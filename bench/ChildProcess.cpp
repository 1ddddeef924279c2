/*
 * Starts child processes for the benchmarks, either another program or a function run in a fork,
 * and makes sure they end. Both factories fork through forkOrExit and wrap the pid in an object
 * that also holds a pidfd, which lets a wait have a timeout. wait() is the one place that reaps
 * the child and stores its status; isRunning() and terminate() build on it.
 */
#include "ChildProcess.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <linux/close_range.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

// Everything exec needs is made before the fork: the child of a process with threads may only
// call what is safe after a fork.
std::vector<std::string> environmentWith(const ChildProcess::Environment& changes) {
    std::map<std::string, std::string> names;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos)
            names[text.substr(0, equals)] = text.substr(equals + 1);
    }
    // Changes are laid over the inherited variables; an empty value removes the name instead of
    // setting it to nothing.
    for (const auto& [name, value] : changes) {
        if (value.isEmpty())
            names.erase(name.toStdString());
        else
            names[name.toStdString()] = value.toStdString();
    }
    std::vector<std::string> entries;
    for (const auto& [name, value] : names)
        entries.push_back(name + '=' + value);
    return entries;
}

// The pointers lead into the given strings, which must stay alive and unchanged until exec. The
// closing null marks the end of the array for execve.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

pid_t forkOrExit() {
    // Empties the stdio buffers first, or the child could write the parent's pending output a
    // second time.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    // A benchmark that dies takes its children along instead of leaving a flood running.
    if (pid == 0)
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    return pid;
}

} // namespace

ChildProcess ChildProcess::program(const QString& path, const QStringList& arguments,
                                   const Environment& changes, int passedFd) {
    // The path doubles as argv[0]. execve does not search PATH, so it must lead to the file
    // itself.
    std::vector<std::string> argumentTexts{path.toStdString()};
    for (const QString& argument : arguments)
        argumentTexts.push_back(argument.toStdString());
    std::vector<std::string> environmentTexts = environmentWith(changes);
    const std::vector<char*> argv = pointersTo(argumentTexts);
    const std::vector<char*> envp = pointersTo(environmentTexts);
    const pid_t pid = forkOrExit();
    if (pid == 0) {
        // The passed descriptor becomes number 3 in the new program; everything above the kept
        // ones is closed by the exec. Code 127 reports that the exec failed.
        if (passedFd >= 0)
            ::dup2(passedFd, 3);
        ::close_range(passedFd >= 0 ? 4 : 3, ~0U, CLOSE_RANGE_CLOEXEC);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return ChildProcess(pid);
}

ChildProcess ChildProcess::task(const std::function<int()>& work) {
    const pid_t pid = forkOrExit();
    // _exit skips the exit handlers and buffers inherited from the parent, so work() must flush
    // what it prints through stdio.
    if (pid == 0)
        ::_exit(work());
    return ChildProcess(pid);
}

ChildProcess::ChildProcess(pid_t pid)
    : m_pid(pid)
    , m_pidFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))) {
    if (m_pidFd < 0) {
        std::perror("pidfd_open");
        std::exit(1);
    }
}

// The source is left with -1 in both fields, so its destructor neither signals nor closes
// anything.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1))
    , m_pidFd(std::exchange(other.m_pidFd, -1))
    , m_status(other.m_status) {}

ChildProcess::~ChildProcess() {
    if (m_pid > 0)
        terminate();
    if (m_pidFd >= 0)
        ::close(m_pidFd);
}

bool ChildProcess::isRunning() {
    wait(0);
    return m_pid > 0 && !m_status;
}

// The pidfd becomes readable when the child ends; a timeout of 0 only looks, and -1 waits without
// limit. An empty result means either still running or ended by a signal, which isRunning() tells
// apart. Once stored, the status answers all later calls.
std::optional<int> ChildProcess::wait(int timeoutMs) {
    if (!m_status) {
        pollfd ended{m_pidFd, POLLIN, 0};
        if (::poll(&ended, 1, timeoutMs) > 0) {
            int status = 0;
            if (::waitpid(m_pid, &status, 0) == m_pid)
                m_status = status;
        }
    }
    if (m_status && WIFEXITED(*m_status))
        return WEXITSTATUS(*m_status);
    return std::nullopt;
}

void ChildProcess::terminate() {
    // A child already reaped must not be signalled, because its pid may by then belong to another
    // process.
    if (!isRunning())
        return;
    ::kill(m_pid, SIGTERM);
    // Five seconds to end in its own way; SIGKILL cannot be caught, so the unlimited wait after it
    // is acceptable.
    wait(5000);
    if (isRunning()) {
        ::kill(m_pid, SIGKILL);
        wait(-1);
    }
}
