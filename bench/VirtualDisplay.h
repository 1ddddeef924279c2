#pragma once

#include "ChildProcess.h"

#include <QByteArray>
#include <memory>

// A virtual X display of the benchmark's own (Xvfb), so the programs it starts paint as on a
// desktop and nothing else on the machine shares their screen. Not running when Xvfb is missing.
class VirtualDisplay {
public:
    VirtualDisplay();

    [[nodiscard]] bool isRunning() const { return !m_name.isEmpty(); }
    // ":<number>", for DISPLAY.
    [[nodiscard]] const QByteArray& name() const { return m_name; }

private:
    std::unique_ptr<ChildProcess> m_server;
    QByteArray m_name;
};
