#include "monitor/HighlightRulesDialog.h"

#include "monitor/HighlightRuleStore.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>

namespace {

enum Column { Kind, Pattern, Colour };

const QColor defaultColour(0xFF, 0x60, 0x60);

} // namespace

HighlightRulesDialog::HighlightRulesDialog(const QList<HighlightRule>& rules, QWidget* parent)
    : RuleTableDialog({}, {tr("종류"), tr("패턴"), tr("색")},
                      tr("받은 글자 중 패턴에 맞는 부분을 그 색으로 보입니다(보기 A와 터미널). "
                         "색은 #rrggbb나 색 이름으로 적습니다."),
                      HighlightRuleStore::maxRules, parent) {
    setObjectName(QStringLiteral("dlgHighlightRules"));
    setWindowTitle(tr("강조 규칙"));
    table()->horizontalHeader()->setSectionResizeMode(Pattern, QHeaderView::Stretch);
    for (const HighlightRule& rule : rules)
        appendRule(rule);
    resize(480, 300);

    connect(table(), &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == Colour)
            showColour(item->row());
    });
}

void HighlightRulesDialog::appendNewRow() {
    appendRule({FindQuery::Kind::Text, {}, defaultColour});
}

void HighlightRulesDialog::appendRule(const HighlightRule& rule) {
    appendRow(Pattern, [this, &rule](int row) {
        QTableWidget* rows = table();
        auto* kind = new QComboBox(rows);
        kind->addItems({tr("텍스트"), tr("16진수"), tr("정규식")});
        kind->setCurrentIndex(int(rule.kind));
        rows->setCellWidget(row, Kind, kind);
        rows->setItem(row, Pattern, new QTableWidgetItem(rule.pattern));
        rows->setItem(row, Colour,
                      new QTableWidgetItem(rule.colour.isValid() ? rule.colour.name() : QString()));
        showColour(row);
    });
}

void HighlightRulesDialog::showColour(int row) {
    QTableWidgetItem* item = table()->item(row, Colour);
    if (!item)
        return;
    const QColor colour(item->text().trimmed());
    const QSignalBlocker blocker(table());
    item->setBackground(colour.isValid() ? colour : QColor(Qt::white));
    item->setForeground(colour.isValid() && colour.lightness() < 128 ? Qt::white : Qt::black);
}

QList<HighlightRule> HighlightRulesDialog::rules() const {
    const QTableWidget* rows = table();
    QList<HighlightRule> rules;
    for (int row = 0; row < rows->rowCount(); ++row) {
        const auto* kind = qobject_cast<const QComboBox*>(rows->cellWidget(row, Kind));
        const QTableWidgetItem* pattern = rows->item(row, Pattern);
        const QTableWidgetItem* colour = rows->item(row, Colour);
        const HighlightRule rule{FindQuery::Kind(kind ? kind->currentIndex() : 0),
                                 pattern ? pattern->text() : QString(),
                                 QColor(colour ? colour->text().trimmed() : QString())};
        if (!rule.pattern.isEmpty() && rule.colour.isValid())
            rules.append(rule);
    }
    return rules;
}
