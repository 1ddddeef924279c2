#pragma once

#include "monitor/AnswerRules.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTableWidget;

// Edits a panel's answer rules: a table of rules (on, pattern, delay in ms, reply) and the switch
// for the whole list. OK refuses a rule whose pattern is longer than a pattern may be.
class AnswerRulesDialog : public QDialog {
    Q_OBJECT
public:
    AnswerRulesDialog(const QList<AnswerRule>& rules, bool answersOn, QWidget* parent);

    // The rules as the table holds them now; a delay that is not a number reads as 0.
    [[nodiscard]] QList<AnswerRule> rules() const;
    [[nodiscard]] bool answersOn() const;

    [[nodiscard]] QTableWidget* table() const { return m_table; }
    [[nodiscard]] QPushButton* addButton() const { return m_add; }

private:
    // Closes with the rules unless a pattern is too long to watch; then names it and stays open.
    void acceptWatchable();
    void appendRow(const AnswerRule& rule);
    void removeCurrentRow();

    QCheckBox* m_answersOn;
    QTableWidget* m_table;
    QPushButton* m_add;
    QPushButton* m_remove;
};
