#include "monitor/AnswerRulesDialog.h"

#include "platform/PlatformError.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>

namespace {

enum Column { On, Pattern, Delay, Reply };

QString cellText(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

AnswerRulesDialog::AnswerRulesDialog(const QList<AnswerRule>& rules, bool answersOn, QWidget* parent)
    : RuleTableDialog(tr("자동 응답 사용"), {tr("사용"), tr("받은 패턴"), tr("지연(ms)"), tr("응답")},
                      tr("패턴과 응답은 전송 편집기와 같은 표기(^M, ~0D, {02 03}, :c)를 씁니다. "
                         "응답 \"@n\"은 전송 항목 n을 프로토콜 슬롯으로 감싸 보냅니다."),
                      maxAnswerRules, parent) {
    setObjectName(QStringLiteral("dlgAnswerRules"));
    setWindowTitle(tr("응답 규칙"));
    listSwitch()->setChecked(answersOn);
    table()->horizontalHeader()->setSectionResizeMode(Pattern, QHeaderView::Stretch);
    table()->horizontalHeader()->setSectionResizeMode(Reply, QHeaderView::Stretch);
    for (const AnswerRule& rule : rules)
        appendRule(rule);
    resize(560, 360);
}

void AnswerRulesDialog::acceptRules() {
    if (const std::optional<OversizedPattern> oversized = firstOversizedPattern(rules())) {
        table()->setCurrentCell(int(oversized->index), Pattern);
        throw PlatformError(
            tr("The pattern of rule %1 is %2 bytes long; a pattern may have at most %3 bytes.")
                .arg(oversized->index + 1)
                .arg(oversized->size)
                .arg(maxAnswerPatternSize));
    }
    accept();
}

void AnswerRulesDialog::appendNewRow() {
    appendRule({});
}

void AnswerRulesDialog::appendRule(const AnswerRule& rule) {
    appendRow(Pattern, [this, &rule](int row) {
        QTableWidget* rows = table();
        auto* on = new QTableWidgetItem;
        on->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        on->setCheckState(rule.enabled ? Qt::Checked : Qt::Unchecked);
        rows->setItem(row, On, on);
        rows->setItem(row, Pattern, new QTableWidgetItem(rule.pattern));
        rows->setItem(row, Delay, new QTableWidgetItem(QString::number(rule.delayMs)));
        rows->setItem(row, Reply, new QTableWidgetItem(rule.reply));
    });
}

QList<AnswerRule> AnswerRulesDialog::rules() const {
    const QTableWidget* rows = table();
    QList<AnswerRule> rules;
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QTableWidgetItem* on = rows->item(row, On);
        rules.append({on && on->checkState() == Qt::Checked, cellText(rows, row, Pattern),
                      std::max(0, cellText(rows, row, Delay).trimmed().toInt()), cellText(rows, row, Reply)});
    }
    return rules;
}

bool AnswerRulesDialog::answersOn() const {
    return listSwitch()->isChecked();
}
