#include "KestrumRun.h"

#include <QThread>

namespace {

ChildProcess startIn(const TempProgramFolder& folder, const Screen& screen, const QByteArray& ini,
                     const QString& program) {
    folder.write(QStringLiteral("Kestrum.ini"), ini);
    return screen.start(program.isEmpty() ? QStringLiteral(KESTRUM_EXECUTABLE) : program,
                        {QStringLiteral("--config-dir"), folder.path()});
}

} // namespace

KestrumRun::KestrumRun(const Screen& screen, const QByteArray& ini, const QString& program)
    : m_process(startIn(m_folder, screen, ini, program))
    , m_probe(m_process.pid()) {}

bool KestrumRun::waitUntilSettled(const std::function<bool()>& ready, int deadlineMs) {
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (!m_process.isRunning() || clock.elapsed() > deadlineMs)
            return false;
        QThread::msleep(10);
    }
    return m_probe.idleSince(clock, 300, qint64(deadlineMs) * 1000000).has_value() && m_process.isRunning();
}
