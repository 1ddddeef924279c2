// Answer rules: the panel's answer tool, and its rules dialog bound to it.

#include "addons/answers/AnswerTool.h"
#include "monitor/AnswerRulesDialog.h"
#include "monitor/MonitorToolContext.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"

void TfrmMonitor::ConnectAnswerRules() {
    // In the caption's menu, which view A pops up too: a widget has one context menu.
    m_answerTool = new AnswerTool(
        *m_toolContext,
        [this](const QList<AnswerRule>& rules, bool on) {
            // Window-modal without a loop of its own: the rules change when the user confirms them.
            auto* dialog = new AnswerRulesDialog(rules, on, this);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            ErrorHandler::connect(dialog, &QDialog::accepted, this,
                                  [this, dialog] { SetAnswerRules(dialog->rules(), dialog->answersOn()); });
            dialog->open();
        },
        this);
}

const QList<AnswerRule>& TfrmMonitor::answerRules() const {
    return m_answerTool->rules();
}

bool TfrmMonitor::answersOn() const {
    return m_answerTool->answersOn();
}

void TfrmMonitor::SetAnswerRules(const QList<AnswerRule>& rules, bool on) {
    m_answerTool->setRules(rules, on);
}

void TfrmMonitor::EditAnswerRules() {
    m_answerTool->editRules();
}
