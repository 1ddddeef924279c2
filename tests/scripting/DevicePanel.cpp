#include "DevicePanel.h"

#include "IoTimeout.h"
#include "codec/SendText.h"
#include "scripting/ScriptRunner.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <stdexcept>

DevicePanel::DevicePanel(ScriptRunner& runner, int index)
    : m_runner(runner)
    , m_index(index) {}

qint64 DevicePanel::nowUs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.nsecsElapsed() / 1000;
}

void DevicePanel::failNext(const QString& call, const QString& why) {
    m_failures.insert(call, why);
}

void DevicePanel::called(const QString& call, const QString& argument) {
    calls.append(argument.isEmpty() ? call : call + u' ' + argument);
    if (const QString why = m_failures.take(call); !why.isEmpty())
        throw std::runtime_error(why.toStdString());
}

void DevicePanel::transmit(const QByteArray& bytes) {
    m_runner.sent(m_index, nowUs());
    int dueMs = 0;
    for (const Piece& piece : m_answers.value(bytes)) {
        dueMs += piece.delayMs;
        QTimer::singleShot(dueMs, Qt::PreciseTimer, &m_runner,
                           [this, piece] { m_runner.received(m_index, piece.bytes, nowUs()); });
    }
}

void DevicePanel::sendText(const QString& escapeText) {
    called(QStringLiteral("send"), escapeText);
    SendCounters counters;
    transmit(ExpandSendText(escapeText.toUtf8(), counters));
}

void DevicePanel::sendBytes(const QByteArray& bytes) {
    called(QStringLiteral("send_bytes"), QString::fromLatin1(bytes.toHex(' ')));
    transmit(bytes);
}

void DevicePanel::sendFrame(const std::optional<QString>& escapeText) {
    called(QStringLiteral("send_frame"), escapeText.value_or(QStringLiteral("(editor)")));
}

void DevicePanel::sendItem(int number) {
    called(QStringLiteral("send_item"), QString::number(number));
}

void DevicePanel::setLine(const LineSettings& settings) {
    called(QStringLiteral("line"));
    line = settings;
}

void DevicePanel::setDtr(const LineLevel& level) {
    called(QStringLiteral("dtr"));
    dtr = level;
}

void DevicePanel::setRts(const LineLevel& level) {
    called(QStringLiteral("rts"));
    rts = level;
}

void DevicePanel::sendBreak(const std::optional<QString>& text) {
    called(QStringLiteral("brk"), text.value_or(QString()));
}

ScriptPanel::OpenProgress DevicePanel::open(const QString& device) {
    called(QStringLiteral("open"), device);
    if (onOpen)
        onOpen();
    return m_openPending ? OpenProgress::Pending : OpenProgress::Open;
}

void DevicePanel::close() {
    called(QStringLiteral("close"));
}

ScriptRun runScript(ScriptRunner& runner, const QByteArray& source, const QString& fileName) {
    ScriptRun run;
    const QMetaObject::Connection connections[] = {
        QObject::connect(&runner, &ScriptRunner::stepStarted,
                         [&run](int, const QString& name) { run.started.append(name); }),
        QObject::connect(&runner, &ScriptRunner::stepEnded,
                         [&run](const StepResult& step) { run.steps.append(step); }),
        QObject::connect(&runner, &ScriptRunner::logLine,
                         [&run](const QString& line) { run.log.append(line); }),
    };
    QSignalSpy finished(&runner, &ScriptRunner::finished);
    QElapsedTimer clock;
    clock.start();
    runner.start(source, fileName);
    if (finished.isEmpty())
        finished.wait(ioTimeout);
    run.elapsedMs = clock.elapsed();
    for (const QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
    if (!finished.isEmpty()) {
        run.status = finished.first().at(0).toInt();
        run.message = finished.first().at(1).toString();
    }
    return run;
}
