#pragma once

#include <QString>
#include <array>

// A script run with no window and no display: both panels' sessions as the window makes them,
// from the same settings; each step reported as it ends in TAP on standard output and, when asked,
// in a JUnit XML file. The exit code: 0 every step passed, 1 a step failed, 2 the script or a port
// could not run.
struct HeadlessRun {
    QString script;
    QString programFolder;
    std::array<QString, 2> ports; // what each panel opens first; empty: what its settings open
    int baud = 0;                 // 0: each panel's own
    QString junitFile;
    int timeoutSeconds = 0;
    bool allowShell = false;

    // Needs a QCoreApplication; runs its event loop until the script ends.
    [[nodiscard]] int exec() const;
};
