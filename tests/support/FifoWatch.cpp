#include "FifoWatch.h"

#include <QFile>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

FifoWatch::FifoWatch()
    : m_valid(::mkfifo(QFile::encodeName(path()).constData(), 0600) == 0) {}

bool FifoWatch::returnsAtOnce(const std::function<void()>& work, int deadlineMs) const {
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    bool rescued = false;
    const QByteArray name = QFile::encodeName(path());
    std::thread watchman([&] {
        std::unique_lock lock(mutex);
        if (doneChanged.wait_for(lock, std::chrono::milliseconds(deadlineMs), [&] { return done; }))
            return;
        rescued = true;
        // Either end the work may wait for: a reader lets a writer go on, a writer a reader. The
        // open that waited goes on once its partner came, even one that left again, so both go at
        // once and a read that follows meets the end of the data instead of waiting too.
        for (const int fd : {::open(name.constData(), O_RDONLY | O_NONBLOCK),
                             ::open(name.constData(), O_WRONLY | O_NONBLOCK)})
            if (fd >= 0)
                ::close(fd);
    });
    const auto finish = [&] {
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        doneChanged.notify_all();
        watchman.join();
    };
    try {
        work();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return !rescued;
}
