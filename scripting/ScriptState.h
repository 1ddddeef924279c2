#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

struct lua_State;
class ScriptCalls;

// The Lua state one run of a script lives in: the safe libraries (string, table, math, utf8 and the
// base library without dofile, loadfile and binary chunks; with allowShell every standard
// library), the script API, and the script as a coroutine the run resumes, so a call that waits
// yields rather than blocks.
class ScriptState {
public:
    enum class Status { Paused, Finished, Failed };

    // Raises std::runtime_error when there is no memory to set up in.
    ScriptState(ScriptCalls& calls, bool allowShell);
    ~ScriptState();
    ScriptState(const ScriptState&) = delete;
    ScriptState& operator=(const ScriptState&) = delete;

    // The script as the body the first resume runs; its compile error (naming file and line).
    [[nodiscard]] std::optional<QString> load(QByteArrayView source, const QString& fileName);
    // Runs until the script waits or gives way (Paused), ends, or fails with error().
    Status resume();
    [[nodiscard]] QString error() const { return m_error; }

    static constexpr int hookInstructions = 1000;

private:
    [[nodiscard]] QString errorOnTop();

    ScriptCalls& m_calls;
    lua_State* m_main = nullptr;
    lua_State* m_script = nullptr;
    QString m_error;
};
