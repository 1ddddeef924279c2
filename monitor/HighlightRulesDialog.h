#pragma once

#include "controls/HighlightRules.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

// Edits a panel's highlight rules: a table of rules (kind, pattern, colour as #rrggbb or a colour
// name, shown in that colour).
class HighlightRulesDialog : public QDialog {
    Q_OBJECT
public:
    HighlightRulesDialog(const QList<HighlightRule>& rules, QWidget* parent);

    // The rules as the table holds them; a row without a pattern or a colour is left out.
    [[nodiscard]] QList<HighlightRule> rules() const;

    [[nodiscard]] QTableWidget* table() const { return m_table; }
    [[nodiscard]] QPushButton* addButton() const { return m_add; }

private:
    void appendRow(const HighlightRule& rule);
    void showColour(int row);

    QTableWidget* m_table;
    QPushButton* m_add;
    QPushButton* m_remove;
};
