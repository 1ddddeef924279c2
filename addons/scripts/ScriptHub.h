#pragma once

#include "scripting/StepResult.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;
class ScriptRunner;
class SessionScriptPanel;

// Runs scripts in the window, over both panels' sessions as a headless run would, one at a time:
// a window of its own lists each step as it ends (passed, or failed with why, and its time), with
// a Stop; the views, capture and timeline show the traffic as usual.
class ScriptHub : public QObject {
    Q_OBJECT
public:
    // Asks for a script to run, offering the last one; nothing when cancelled.
    using ScriptPrompt = std::function<std::optional<QString>(QWidget* owner, const QString& last)>;

    ScriptHub(QWidget* windowParent, ScriptPrompt prompt, QObject* parent = nullptr);
    ~ScriptHub() override;

    // Panel 0 is A, 1 is B.
    void setPanel(int index, SessionScriptPanel* panel);
    void setPrompt(ScriptPrompt prompt) { m_prompt = std::move(prompt); }
    // Asks for a script and runs it; raises PlatformError when it cannot be read or one runs.
    void chooseAndRun(QWidget* owner);
    void run(const QString& path);
    [[nodiscard]] bool isRunning() const;
    [[nodiscard]] QDialog* window() const { return m_window; }
    [[nodiscard]] const QString& lastScript() const { return m_last; }

Q_SIGNALS:
    void finished(int exitStatus, const QString& message);

private:
    void buildWindow();
    void stepEnded(const StepResult& result);
    void runFinished(int exitStatus, const QString& message);

    QWidget* m_windowParent;
    ScriptPrompt m_prompt;
    std::array<SessionScriptPanel*, 2> m_panels{};
    ScriptRunner* m_runner = nullptr;
    QPointer<QDialog> m_window;
    QListWidget* m_steps = nullptr;
    QLabel* m_state = nullptr;
    QPushButton* m_stop = nullptr;
    QString m_last;
};
