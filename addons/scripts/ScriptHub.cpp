#include "addons/scripts/ScriptHub.h"

#include "addons/scripts/SessionScriptPanel.h"
#include "platform/ErrorHandler.h"
#include "platform/PlatformError.h"
#include "scripting/ScriptRunner.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

ScriptHub::ScriptHub(QWidget* windowParent, ScriptPrompt prompt, QObject* parent)
    : QObject(parent)
    , m_windowParent(windowParent)
    , m_prompt(std::move(prompt)) {}

ScriptHub::~ScriptHub() {
    delete m_window;
}

void ScriptHub::setPanel(int index, SessionScriptPanel* panel) {
    m_panels[static_cast<std::size_t>(index)] = panel;
}

bool ScriptHub::isRunning() const {
    return m_runner && m_runner->isRunning();
}

void ScriptHub::chooseAndRun(QWidget* owner) {
    if (isRunning())
        throw PlatformError(tr("스크립트가 이미 실행 중입니다. 먼저 멈추십시오."));
    if (const std::optional<QString> path = m_prompt(owner, m_last))
        run(*path);
}

void ScriptHub::run(const QString& path) {
    if (isRunning())
        throw PlatformError(tr("스크립트가 이미 실행 중입니다. 먼저 멈추십시오."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError(tr("스크립트 \"%1\"을 읽을 수 없습니다: %2")
                                .arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray source = file.readAll();
    m_last = path;
    buildWindow();
    m_steps->clear();
    m_state->setText(tr("실행 중: %1").arg(QFileInfo(path).fileName()));
    m_stop->setEnabled(true);
    m_window->show();
    m_window->raise();

    if (m_runner)
        m_runner->deleteLater();
    m_runner = new ScriptRunner({m_panels[0], m_panels[1]}, this);
    for (int index = 0; index < 2; ++index)
        if (SessionScriptPanel* panel = m_panels[static_cast<std::size_t>(index)])
            panel->attach(*m_runner, index);
    connect(m_runner, &ScriptRunner::stepStarted, this, [this](int number, const QString& name) {
        m_state->setText(tr("단계 %1: %2").arg(number).arg(name));
    });
    connect(m_runner, &ScriptRunner::stepEnded, this, &ScriptHub::stepEnded);
    connect(m_runner, &ScriptRunner::logLine, this, [this](const QString& text) { m_steps->addItem(text); });
    connect(m_runner, &ScriptRunner::finished, this, &ScriptHub::runFinished);
    m_runner->start(source, QFileInfo(path).fileName());
}

void ScriptHub::buildWindow() {
    if (m_window)
        return;
    m_window = new QDialog(m_windowParent);
    m_window->setObjectName(QStringLiteral("ScriptWindow"));
    m_window->setWindowTitle(tr("스크립트"));
    m_steps = new QListWidget(m_window);
    m_steps->setObjectName(QStringLiteral("lstScriptSteps"));
    m_state = new QLabel(m_window);
    m_stop = new QPushButton(tr("멈춤"), m_window);
    m_stop->setObjectName(QStringLiteral("btnStopScript"));
    auto* layout = new QVBoxLayout(m_window);
    layout->addWidget(m_state);
    layout->addWidget(m_steps, 1);
    layout->addWidget(m_stop, 0, Qt::AlignRight);
    m_window->resize(480, 320);
    ErrorHandler::connect(m_stop, &QPushButton::clicked, this, [this] {
        if (isRunning())
            m_runner->stop();
    });
}

void ScriptHub::stepEnded(const StepResult& result) {
    const QString time = tr("%1 ms").arg(result.milliseconds, 0, 'f', 1);
    QString line = result.passed
                       ? tr("✓ %1 - %2 (%3)").arg(result.number).arg(result.name, time)
                       : tr("✗ %1 - %2 (%3): %4").arg(result.number).arg(result.name, time, result.why);
    if (!result.passed && !result.arrived.isEmpty())
        line += tr(" — 받은 것: %1").arg(result.arrived);
    m_steps->addItem(line);
    m_steps->scrollToBottom();
}

void ScriptHub::runFinished(int exitStatus, const QString& message) {
    m_stop->setEnabled(false);
    m_state->setText(exitStatus == 0   ? tr("모든 단계 통과")
                     : exitStatus == 1 ? tr("실패한 단계가 있습니다")
                                       : tr("실행할 수 없었습니다: %1").arg(message));
    Q_EMIT finished(exitStatus, message);
}
