#pragma once

#include "scripting/ExpectPattern.h"
#include "scripting/LuaMemory.h"
#include "scripting/ScriptPanel.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>
#include <string>

// A failed check or expect: a test that failed, not a script that could not run.
class ScriptFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a wait ended, as the waiting call hands it back to the script.
struct WaitOutcome {
    QString failure;                   // empty: the wait was met
    std::optional<QByteArray> matched; // expect: the bytes that matched
    std::optional<double> msSinceSend; // and the time since the panel's last send, when known
};

// What the script's Lua functions ask of the run they belong to (ScriptRunner). Calls raise
// std::exception with the text the script's error shows.
class ScriptCalls {
public:
    ScriptCalls() = default;
    ScriptCalls(const ScriptCalls&) = delete;
    ScriptCalls& operator=(const ScriptCalls&) = delete;

    // The panel by its index from 0 (A); raises when the run has no such panel.
    virtual ScriptPanel& panel(int index) = 0;
    // Each returns true when the call is done now, false when the script must wait for
    // takeOutcome.
    virtual bool expect(int panel, ExpectPattern pattern, int timeoutMs) = 0;
    virtual bool sleep(int milliseconds) = 0;
    virtual bool open(int panel, const QString& device, int timeoutMs) = 0;
    virtual WaitOutcome takeOutcome() = 0;
    [[nodiscard]] virtual int defaultExpectMs() const = 0;

    virtual void beginStep(const QString& name) = 0;
    // failure: the step's error text, none when it passed.
    virtual void endStep(const std::optional<QString>& failure) = 0;
    // A failed check, recorded before it is raised, so the report can tell it from a script error.
    virtual void recordFailure(const QString& message) = 0;
    virtual void log(const QString& text) = 0;

    // Asked by the instruction hook: whether the script should give way now (to the event loop,
    // or because the run is being ended).
    [[nodiscard]] virtual bool pauseNow() = 0;
    [[nodiscard]] virtual bool ending() const = 0;

    LuaMemory memory;
    // The text of the error our function is about to raise, kept here rather than on a stack that
    // Lua's error unwinds without destructors.
    std::string raised;
    // The status Lua hands a continuation: after a step's function, how that function ended.
    int continuedStatus = 0;

protected:
    ~ScriptCalls() = default;
};
