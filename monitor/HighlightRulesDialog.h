#pragma once

#include "controls/HighlightRules.h"
#include "monitor/RuleTableDialog.h"

// Edits a panel's highlight rules: a table of rules (kind, pattern, colour as #rrggbb or a colour
// name, shown in that colour).
class HighlightRulesDialog : public RuleTableDialog {
    Q_OBJECT
public:
    HighlightRulesDialog(const QList<HighlightRule>& rules, QWidget* parent);

    // The rules as the table holds them; a row without a pattern or a colour is left out.
    [[nodiscard]] QList<HighlightRule> rules() const;

private:
    void appendNewRow() override;
    void appendRule(const HighlightRule& rule);
    void showColour(int row);
};
