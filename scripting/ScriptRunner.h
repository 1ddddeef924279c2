#pragma once

#include "scripting/ScriptCalls.h"
#include "scripting/StepResult.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <deque>
#include <memory>
#include <optional>

class ScriptState;

// Runs one Lua script at a time against up to two panels (A, B). The script runs as a coroutine
// resumed from the event loop: expect, sleep and a pending open yield, and the runner resumes the
// script when the bytes have come or the wait's timer fires; a script that computes gives way
// every sliceMs. So the runner never nests an event loop, and the window stays live.
//
// Limits: a memory cap on the Lua state, a time limit on the whole run, and stop(); each ends the
// run with status 2 and says why. finished comes once per start, from the event loop or from
// inside stop(). A slot must not delete the runner (deleteLater it).
class ScriptRunner : public QObject, private ScriptCalls {
    Q_OBJECT
public:
    enum ExitStatus { Passed = 0, StepFailed = 1, ScriptError = 2 };

    struct Options {
        std::size_t memoryLimit = std::size_t{64} << 20;
        int timeoutMs = 0; // the whole run; 0: none
        int defaultExpectMs = 1000;
        bool allowShell = false; // io, os, require and binary chunks too
    };

    // What an expect searches is kept from the last match on, at most this much of it.
    static constexpr qsizetype receiveKeep = qsizetype{1} << 20;
    static constexpr int sliceMs = 10;

    // panels[0] is A, panels[1] B; null where the run has no such panel. They must outlive the run.
    explicit ScriptRunner(std::array<ScriptPanel*, 2> panels, QObject* parent = nullptr);
    ~ScriptRunner() override;

    void setOptions(const Options& options) { m_options = options; }
    [[nodiscard]] const Options& options() const { return m_options; }

    // Starts source from the event loop and returns at once; fileName names it in messages.
    // Raises std::logic_error while a run is under way.
    void start(const QByteArray& source, const QString& fileName);
    // Ends the run: at once while the script waits, otherwise at its next instructions.
    void stop();
    [[nodiscard]] bool isRunning() const { return m_running; }

    // The host's reports from its panels (index 0 is A): bytes read with the monotonic time of
    // the read in microseconds, the time of a send on the same clock, and the end of an open()
    // that returned Pending (an empty failure: it opened).
    void received(int panel, QByteArrayView bytes, qint64 monotonicUs);
    void sent(int panel, qint64 monotonicUs);
    void openFinished(int panel, const QString& failure);

Q_SIGNALS:
    void stepStarted(int number, const QString& name);
    void stepEnded(const StepResult& result);
    void logLine(const QString& text);
    // exitStatus is an ExitStatus; message says why a run failed (naming file and line where the
    // script is at fault).
    void finished(int exitStatus, const QString& message);

private:
    enum class Wait { None, Slice, Expect, Sleep, Open };
    struct Arrival {
        qsizetype end; // offset in the buffer after the block
        qint64 us;
    };
    struct PanelInput {
        QByteArray buffer;
        std::deque<Arrival> arrivals;
        qsizetype searched = 0;
        std::optional<qint64> lastSendUs;
    };
    struct Failure {
        QString message;
        QString expected;
        QString arrived;
    };

    // ScriptCalls
    ScriptPanel& panel(int index) override;
    bool expect(int panel, ExpectPattern pattern, int timeoutMs) override;
    bool sleep(int milliseconds) override;
    bool open(int panel, const QString& device, int timeoutMs) override;
    WaitOutcome takeOutcome() override;
    [[nodiscard]] int defaultExpectMs() const override { return m_options.defaultExpectMs; }
    void beginStep(const QString& name) override;
    void endStep(const std::optional<QString>& failure) override;
    void recordFailure(const QString& message) override;
    void log(const QString& text) override;
    [[nodiscard]] bool pauseNow() override;
    [[nodiscard]] bool ending() const override { return !m_ending.isEmpty(); }

    void endFromOutside(const QString& reason);
    [[nodiscard]] QString memoryLimitText() const;
    [[nodiscard]] QString timeLimitText() const;
    void proceed();
    void resume();
    void waitExpired();
    void scriptFailed(const QString& error);
    void end(int exitStatus, const QString& message);
    void wakeAfterWait(WaitOutcome outcome);
    [[nodiscard]] WaitOutcome consume(PanelInput& input, ExpectPattern::Match match);
    [[nodiscard]] WaitOutcome expectTimedOut();
    [[nodiscard]] QString panelName(int index) const;

    std::array<ScriptPanel*, 2> m_panels;
    std::array<PanelInput, 2> m_inputs;
    Options m_options;
    std::unique_ptr<ScriptState> m_state;
    QByteArray m_source;
    QString m_fileName;
    bool m_running = false;
    bool m_inside = false;
    QString m_ending;

    QTimer m_resumeTimer;
    QTimer m_waitTimer;
    QTimer m_runTimer;
    QElapsedTimer m_runClock;
    QElapsedTimer m_sliceClock;

    Wait m_wait = Wait::None;
    int m_waitPanel = 0;
    std::optional<ExpectPattern> m_pattern;
    WaitOutcome m_outcome;
    std::optional<QString> m_openedEarly;

    int m_steps = 0;
    int m_failedSteps = 0;
    std::optional<StepResult> m_step;
    QElapsedTimer m_stepClock;
    Failure m_failure;
};
