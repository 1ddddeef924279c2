#include "scripting/ScriptRunner.h"

#include "scripting/QuotedBytes.h"
#include "scripting/ScriptArguments.h"
#include "scripting/ScriptState.h"

#include <QFileInfo>
#include <stdexcept>

ScriptRunner::ScriptRunner(std::array<ScriptPanel*, 2> panels, QObject* parent)
    : QObject(parent)
    , m_panels(panels) {
    qRegisterMetaType<StepResult>();
    for (QTimer* timer : {&m_resumeTimer, &m_waitTimer, &m_runTimer})
        timer->setSingleShot(true);
    m_resumeTimer.setInterval(0);
    // A coarse timer may fire up to 5 % early, and a deadline met early fails a device that was in time.
    m_waitTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_resumeTimer, &QTimer::timeout, this, &ScriptRunner::proceed);
    connect(&m_waitTimer, &QTimer::timeout, this, &ScriptRunner::waitExpired);
    connect(&m_runTimer, &QTimer::timeout, this, [this] { endFromOutside(timeLimitText()); });
}

// The state's finalizers may run script code as it closes; an ending run stops them in the hook.
ScriptRunner::~ScriptRunner() {
    m_ending = QStringLiteral("closing");
    m_state.reset();
}

void ScriptRunner::start(const QByteArray& source, const QString& fileName) {
    if (m_running)
        throw std::logic_error("ScriptRunner::start: a script is running");
    m_source = source;
    m_fileName = fileName;
    m_inputs = {};
    m_ending.clear();
    m_wait = Wait::None;
    m_outcome = {};
    m_steps = 0;
    m_failedSteps = 0;
    m_step.reset();
    m_failure = {};
    memory = LuaMemory{m_options.memoryLimit};
    m_running = true;
    m_resumeTimer.start();
}

void ScriptRunner::stop() {
    endFromOutside(QStringLiteral("stopped"));
}

// Inside the script the reason waits for the hook or the script's next wait.
void ScriptRunner::endFromOutside(const QString& reason) {
    if (!m_running)
        return;
    if (m_ending.isEmpty())
        m_ending = reason;
    if (!m_inside)
        end(ScriptError, m_ending);
}

QString ScriptRunner::memoryLimitText() const {
    return QStringLiteral("the script needed more than its memory limit of %1 MiB")
        .arg(m_options.memoryLimit >> 20);
}

QString ScriptRunner::timeLimitText() const {
    return QStringLiteral("the script ran longer than its time limit of %1 s")
        .arg(m_options.timeoutMs / 1000.0);
}

void ScriptRunner::proceed() {
    if (m_state) {
        resume();
        return;
    }
    try {
        m_state = std::make_unique<ScriptState>(static_cast<ScriptCalls&>(*this), m_options.allowShell);
    } catch (const std::exception& error) {
        end(ScriptError, QString::fromUtf8(error.what()));
        return;
    }
    if (const std::optional<QString> error = m_state->load(m_source, m_fileName)) {
        end(ScriptError, *error);
        return;
    }
    m_source.clear();
    m_runClock.start();
    if (m_options.timeoutMs > 0)
        m_runTimer.start(m_options.timeoutMs);
    resume();
}

void ScriptRunner::resume() {
    m_wait = Wait::None;
    m_sliceClock.start();
    m_inside = true;
    const ScriptState::Status status = m_state->resume();
    m_inside = false;
    if (memory.refused && m_ending.isEmpty())
        m_ending = memoryLimitText();
    if (!m_ending.isEmpty()) {
        end(ScriptError, m_ending);
        return;
    }
    switch (status) {
    case ScriptState::Status::Paused:
        if (m_wait == Wait::None || m_wait == Wait::Slice)
            m_resumeTimer.start();
        return;
    case ScriptState::Status::Finished:
        end(m_failedSteps > 0 ? StepFailed : Passed, {});
        return;
    case ScriptState::Status::Failed:
        scriptFailed(m_state->error());
        return;
    }
}

// A failed check or expect outside a step fails the run as a step of its own, named for the
// script; any other error is the script's fault.
void ScriptRunner::scriptFailed(const QString& error) {
    if (m_failure.message.isEmpty() || !error.endsWith(m_failure.message)) {
        end(ScriptError, error);
        return;
    }
    StepResult result;
    result.number = ++m_steps;
    result.name = QFileInfo(m_fileName).fileName();
    result.why = error;
    result.expected = m_failure.expected;
    result.arrived = m_failure.arrived;
    result.milliseconds = static_cast<double>(m_runClock.nsecsElapsed()) / 1e6;
    Q_EMIT stepEnded(result);
    end(StepFailed, error);
}

void ScriptRunner::end(int exitStatus, const QString& message) {
    m_resumeTimer.stop();
    m_waitTimer.stop();
    m_runTimer.stop();
    m_wait = Wait::None;
    m_pattern.reset();
    if (m_ending.isEmpty())
        m_ending = QStringLiteral("ended");
    m_state.reset();
    m_running = false;
    if (m_step) {
        StepResult result = *m_step;
        m_step.reset();
        result.why = message;
        result.milliseconds = static_cast<double>(m_stepClock.nsecsElapsed()) / 1e6;
        Q_EMIT stepEnded(result);
    }
    Q_EMIT finished(exitStatus, message);
}

// ---- the panels' reports ------------------------------------------------------------------------

void ScriptRunner::received(int panel, QByteArrayView bytes, qint64 monotonicUs) {
    if (!m_running || panel < 0 || panel >= static_cast<int>(m_inputs.size()) || bytes.isEmpty())
        return;
    PanelInput& input = m_inputs[panel];
    input.buffer.append(bytes);
    input.arrivals.push_back({input.buffer.size(), monotonicUs});
    if (input.buffer.size() > receiveKeep) {
        const qsizetype dropped = input.buffer.size() - receiveKeep;
        input.buffer.remove(0, dropped);
        while (!input.arrivals.empty() && input.arrivals.front().end <= dropped)
            input.arrivals.pop_front();
        for (Arrival& arrival : input.arrivals)
            arrival.end -= dropped;
        input.searched = std::max<qsizetype>(0, input.searched - dropped);
    }
    if (m_wait != Wait::Expect || m_waitPanel != panel || m_inside)
        return;
    if (const std::optional<ExpectPattern::Match> match = m_pattern->find(input.buffer, input.searched))
        wakeAfterWait(consume(input, *match));
    else
        input.searched = input.buffer.size();
}

void ScriptRunner::sent(int panel, qint64 monotonicUs) {
    if (panel >= 0 && panel < static_cast<int>(m_inputs.size()))
        m_inputs[panel].lastSendUs = monotonicUs;
}

void ScriptRunner::openFinished(int panel, const QString& failure) {
    if (m_inside) {
        m_openedEarly = failure;
        return;
    }
    if (m_wait != Wait::Open || m_waitPanel != panel)
        return;
    WaitOutcome outcome;
    if (!failure.isEmpty())
        outcome.failure = QStringLiteral("open: %1").arg(failure);
    wakeAfterWait(std::move(outcome));
}

void ScriptRunner::wakeAfterWait(WaitOutcome outcome) {
    m_waitTimer.stop();
    m_pattern.reset();
    m_wait = Wait::None;
    m_outcome = std::move(outcome);
    m_resumeTimer.start();
}

void ScriptRunner::waitExpired() {
    WaitOutcome outcome;
    if (m_wait == Wait::Expect)
        outcome = expectTimedOut();
    else if (m_wait == Wait::Open)
        outcome.failure = QStringLiteral("open: panel %1 did not open within %2 ms")
                              .arg(panelName(m_waitPanel))
                              .arg(m_waitTimer.interval());
    m_pattern.reset();
    m_wait = Wait::None;
    m_outcome = std::move(outcome);
    resume();
}

// The match and what came before it leave the buffer; its time is the read that completed it.
WaitOutcome ScriptRunner::consume(PanelInput& input, ExpectPattern::Match match) {
    const qsizetype end = match.start + match.length;
    WaitOutcome outcome;
    outcome.matched = input.buffer.mid(match.start, match.length);
    const auto completing = std::find_if(input.arrivals.begin(), input.arrivals.end(),
                                         [end](const Arrival& arrival) { return arrival.end >= end; });
    if (completing != input.arrivals.end() && input.lastSendUs)
        outcome.msSinceSend = static_cast<double>(completing->us - *input.lastSendUs) / 1000.0;
    input.buffer.remove(0, end);
    while (!input.arrivals.empty() && input.arrivals.front().end <= end)
        input.arrivals.pop_front();
    for (Arrival& arrival : input.arrivals)
        arrival.end -= end;
    input.searched = 0;
    return outcome;
}

// What arrived is reported once, then dropped, so the next expect waits for new bytes.
WaitOutcome ScriptRunner::expectTimedOut() {
    PanelInput& input = m_inputs[m_waitPanel];
    const QString arrived = input.buffer.isEmpty() ? QStringLiteral("nothing") : quotedBytes(input.buffer);
    m_failure = {QStringLiteral("expect %1 on %2: no match within %3 ms; arrived %4")
                     .arg(m_pattern->describe(), panelName(m_waitPanel))
                     .arg(m_waitTimer.interval())
                     .arg(arrived),
                 m_pattern->describe(), arrived};
    input.buffer.clear();
    input.arrivals.clear();
    input.searched = 0;
    WaitOutcome outcome;
    outcome.failure = m_failure.message;
    return outcome;
}

QString ScriptRunner::panelName(int index) const {
    return QString(QChar(u'A' + index));
}

// ---- what the script asks -----------------------------------------------------------------------

ScriptPanel& ScriptRunner::panel(int index) {
    if (index < 0 || index >= static_cast<int>(m_panels.size()) || !m_panels[index])
        throw ArgumentError(
            QStringLiteral("panel %1 is not part of this run").arg(panelName(index)).toStdString());
    return *m_panels[index];
}

bool ScriptRunner::expect(int panelIndex, ExpectPattern pattern, int timeoutMs) {
    static_cast<void>(panel(panelIndex));
    PanelInput& input = m_inputs[panelIndex];
    if (const std::optional<ExpectPattern::Match> match = pattern.find(input.buffer)) {
        m_outcome = consume(input, *match);
        return true;
    }
    m_wait = Wait::Expect;
    m_waitPanel = panelIndex;
    m_pattern = std::move(pattern);
    input.searched = input.buffer.size();
    m_waitTimer.start(timeoutMs);
    return false;
}

bool ScriptRunner::sleep(int milliseconds) {
    m_wait = Wait::Sleep;
    m_waitTimer.start(milliseconds);
    return false;
}

// A host may report the end of a pending open from inside open() already.
bool ScriptRunner::open(int panelIndex, const QString& device, int timeoutMs) {
    m_openedEarly.reset();
    if (panel(panelIndex).open(device) == ScriptPanel::OpenProgress::Open)
        return true;
    if (const std::optional<QString> failure = std::exchange(m_openedEarly, std::nullopt)) {
        if (!failure->isEmpty())
            throw std::runtime_error(QStringLiteral("open: %1").arg(*failure).toStdString());
        return true;
    }
    m_wait = Wait::Open;
    m_waitPanel = panelIndex;
    m_waitTimer.start(timeoutMs);
    return false;
}

WaitOutcome ScriptRunner::takeOutcome() {
    return std::exchange(m_outcome, {});
}

void ScriptRunner::beginStep(const QString& name) {
    if (m_step)
        throw ArgumentError(
            QStringLiteral("step: steps do not nest (inside \"%1\")").arg(m_step->name).toStdString());
    StepResult result;
    result.number = ++m_steps;
    result.name = name;
    m_step = result;
    m_failure = {};
    m_stepClock.start();
    Q_EMIT stepStarted(result.number, name);
}

void ScriptRunner::endStep(const std::optional<QString>& failure) {
    if (!m_step)
        return;
    StepResult result = *m_step;
    m_step.reset();
    result.milliseconds = static_cast<double>(m_stepClock.nsecsElapsed()) / 1e6;
    result.passed = !failure;
    if (failure) {
        result.why = *failure;
        if (!m_failure.message.isEmpty() && failure->endsWith(m_failure.message)) {
            result.expected = m_failure.expected;
            result.arrived = m_failure.arrived;
        }
        ++m_failedSteps;
    }
    m_failure = {};
    Q_EMIT stepEnded(result);
}

void ScriptRunner::recordFailure(const QString& message) {
    m_failure = {message, {}, {}};
}

void ScriptRunner::log(const QString& text) {
    Q_EMIT logLine(text);
}

bool ScriptRunner::pauseNow() {
    if (!m_ending.isEmpty())
        return true;
    if (memory.refused) {
        m_ending = memoryLimitText();
        return true;
    }
    if (m_options.timeoutMs > 0 && m_runClock.isValid() && m_runClock.elapsed() >= m_options.timeoutMs) {
        m_ending = timeLimitText();
        return true;
    }
    if (m_sliceClock.elapsed() < sliceMs)
        return false;
    m_wait = Wait::Slice;
    return true;
}
