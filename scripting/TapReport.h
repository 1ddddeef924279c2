#pragma once

#include "scripting/StepResult.h"

#include <QStringList>

// A run as Test Anything Protocol lines, each step as it ends: "ok 3 - name (12.4 ms)", or
// "not ok 4 - name (1000.3 ms)" with why, what was expected and what arrived on "#" lines below.
class TapReport {
public:
    [[nodiscard]] QStringList step(const StepResult& result);
    // The plan, after the steps; a script that could not run also bails out with why.
    [[nodiscard]] QStringList end(int exitStatus, const QString& message) const;

private:
    int m_steps = 0;
};
