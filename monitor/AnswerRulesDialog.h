#pragma once

#include "addons/answers/AnswerRules.h"
#include "monitor/RuleTableDialog.h"

// Edits a panel's answer rules: a table of rules (on, pattern, delay in ms, reply) and the switch
// for the whole list. OK refuses a rule whose pattern is longer than a pattern may be.
class AnswerRulesDialog : public RuleTableDialog {
    Q_OBJECT
public:
    AnswerRulesDialog(const QList<AnswerRule>& rules, bool answersOn, QWidget* parent);

    // The rules as the table holds them now; a delay that is not a number reads as 0.
    [[nodiscard]] QList<AnswerRule> rules() const;
    [[nodiscard]] bool answersOn() const;

private:
    void appendNewRow() override;
    // Closes with the rules unless a pattern is too long to watch; then names it and stays open.
    void acceptRules() override;
    void appendRule(const AnswerRule& rule);
};
