#pragma once

#include "ChildProcess.h"
#include "ProcessProbe.h"
#include "Screen.h"
#include "TempProgramFolder.h"

#include <functional>

// The built kestrum started as a user starts it, as a process of its own with --config-dir a
// fresh folder that holds the Kestrum.ini given; ended by SIGTERM, as a desktop session ends it.
class KestrumRun {
public:
    // program: another build of kestrum, to compare with (the one built beside by default).
    KestrumRun(const Screen& screen, const QByteArray& ini, const QString& program = {});

    [[nodiscard]] const ProcessProbe& probe() const { return m_probe; }
    // Waits (at most deadlineMs) until ready() holds and the program then rests for 300 ms, so
    // that what it does at start is not measured with what follows. False when it ended or the
    // time ran out.
    [[nodiscard]] bool waitUntilSettled(const std::function<bool()>& ready, int deadlineMs);

private:
    TempProgramFolder m_folder;
    ChildProcess m_process;
    ProcessProbe m_probe;
};
