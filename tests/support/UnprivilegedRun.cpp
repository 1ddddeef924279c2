/*
 * Runs the work in a forked child and brings its outcome back through a pipe as one tagged report.
 * The child drops root first; the parent reads to the end of the pipe, reaps the child and then
 * decodes the report. What the work changes in memory stays in the child.
 */
#include "UnprivilegedRun.h"

#include "platform/PlatformError.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t nobody = 65534;

bool dropPrivileges() {
    if (::geteuid() != 0)
        return true;
    // Groups go first and the user last, because a process that has given up root may no longer
    // change its groups.
    return ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
}

void writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return;
        done += n;
    }
}

} // namespace

UnprivilegedRun UnprivilegedRun::of(const std::function<void()>& work) {
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return {};
    }
    if (child == 0) {
        ::close(channel[0]);
        // First byte: S (could not drop privileges), N (no error) or E followed by the text.
        QByteArray report = "N";
        if (!dropPrivileges()) {
            report = "S";
        } else {
            try {
                work();
            } catch (const PlatformError& error) {
                report = "E" + error.text().toUtf8();
            }
        }
        writeAll(channel[1], report);
        ::_exit(0); // never back into the test runner's own state
    }
    ::close(channel[1]);
    QByteArray report;
    char buffer[4096];
    // Ends when the child's writing end closes, as the parent's own is closed already; reading
    // before waitpid keeps a long report from blocking the child.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, n);
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);

    UnprivilegedRun run;
    // An S or an empty report leaves ran false.
    run.ran = report.startsWith('N') || report.startsWith('E');
    if (report.startsWith('E'))
        run.error = QString::fromUtf8(report.mid(1));
    return run;
}
