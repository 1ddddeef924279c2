#pragma once

#include "ErrorRecorder.h"
#include "FormAccess.h"
#include "PtyPair.h"
#include "TempProgramFolder.h"
#include "monitor/monitor.h"
#include "platform/IniFile.h"
#include "ui_monitor.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QTest>
#include <QTimer>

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

    // Monitor A set to COM3 and COM3 mapped to the line, so that A opens it at start.
    void initOnCom3(const PtyPair& line) {
        writeIni("[comport0]\r\nPort num=3\r\n");
        mapPort(3, line);
        init();
    }

    [[nodiscard]] Ui::TfrmMonitor& a() { return FormAccess::form(panelA); }
    [[nodiscard]] Ui::TfrmMonitor& b() { return FormAccess::form(panelB); }
};

// Lets the event loop go idle once, as between two user commands: the actions' enabled states
// follow only then.
inline void idle() {
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
}

// Both panels in one shown and active top-level window, as the main window holds them: the send
// keys are shortcuts of that window.
class PanelWindow {
public:
    explicit PanelWindow(MonitorFixture& fixture)
        : m_fixture(fixture) {
        auto* row = new QHBoxLayout(&m_window);
        row->addWidget(&fixture.panelA);
        row->addWidget(&fixture.panelB);
        m_window.show();
        m_window.activateWindow();
    }
    ~PanelWindow() {
        // The fixture owns the panels.
        m_fixture.panelA.setParent(nullptr);
        m_fixture.panelB.setParent(nullptr);
    }
    PanelWindow(const PanelWindow&) = delete;
    PanelWindow& operator=(const PanelWindow&) = delete;

    [[nodiscard]] bool isActive() { return QTest::qWaitForWindowActive(&m_window); }
    [[nodiscard]] QWidget* widget() { return &m_window; }
    // A key as the user presses it, once the idle update has set the actions' enabled state.
    void press(Qt::Key key) {
        idle();
        QTest::keyClick(&m_window, key);
    }

private:
    MonitorFixture& m_fixture;
    QWidget m_window;
};
