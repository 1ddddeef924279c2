#pragma once

#include "ErrorRecorder.h"
#include "IniFile.h"
#include "PtyPair.h"
#include "TempProgramFolder.h"
#include "monitor.h"
#include "ui_monitor.h"

// Monitor A and Monitor B in a fresh program folder, as the main window sets them up, with the
// error message box swapped for a recorder. Serial ports are pseudo-terminals mapped to COM
// numbers through the [Ports] section.
class MonitorFixture {
public:
    TempProgramFolder folder;
    ErrorRecorder errors;
    TfrmMonitor panelA;
    TfrmMonitor panelB;

    MonitorFixture() {
        panelA.setTag(0);
        panelB.setTag(1);
    }

    void writeIni(const QByteArray& content) { folder.write(QStringLiteral("Kestrum.ini"), content); }
    [[nodiscard]] IniFile ini() const { return IniFile(folder.iniPath()); }

    void mapPort(int number, const PtyPair& line) {
        ini().writeString("Ports", "COM" + QByteArray::number(number), line.slavePath().toLocal8Bit());
    }

    void init() {
        panelA.InitMonitor(ProgramFolder(folder.path()), &panelB);
        panelB.InitMonitor(ProgramFolder(folder.path()), &panelA);
    }

    [[nodiscard]] Ui::TfrmMonitor& a() { return *panelA.controls(); }
    [[nodiscard]] Ui::TfrmMonitor& b() { return *panelB.controls(); }
};
