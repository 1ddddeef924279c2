#pragma once

#include "ChildProcess.h"
#include "VirtualDisplay.h"

#include <QTemporaryDir>

// Where the programs under measure paint: on the benchmark's virtual X display when there is one
// (painting reaches an X server, as on a desktop), else with Qt's offscreen platform (painting
// into memory only). Each gets a runtime folder of the benchmark's own, so a Kestrum running
// elsewhere on the machine is not taken for a first instance.
class Screen {
public:
    explicit Screen(const VirtualDisplay& display);

    [[nodiscard]] bool isVirtualDisplay() const { return !m_display.isEmpty(); }
    [[nodiscard]] ChildProcess::Environment environment() const;
    [[nodiscard]] QString description() const;

    // Starts a Qt program on this screen.
    [[nodiscard]] ChildProcess start(const QString& program, const QStringList& arguments = {}) const;

private:
    QByteArray m_display;
    QTemporaryDir m_runtime;
};
