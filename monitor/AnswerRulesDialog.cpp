#include "monitor/AnswerRulesDialog.h"

#include "platform/ErrorHandler.h"
#include "platform/PlatformError.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

enum Column { On, Pattern, Delay, Reply, ColumnCount };

QString cellText(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

AnswerRulesDialog::AnswerRulesDialog(const QList<AnswerRule>& rules, bool answersOn, QWidget* parent)
    : QDialog(parent)
    , m_answersOn(new QCheckBox(tr("자동 응답 사용"), this))
    , m_table(new QTableWidget(0, ColumnCount, this))
    , m_add(new QPushButton(tr("추가"), this))
    , m_remove(new QPushButton(tr("삭제"), this)) {
    setObjectName(QStringLiteral("dlgAnswerRules"));
    setWindowTitle(tr("응답 규칙"));
    m_answersOn->setChecked(answersOn);
    m_table->setHorizontalHeaderLabels({tr("사용"), tr("받은 패턴"), tr("지연(ms)"), tr("응답")});
    m_table->horizontalHeader()->setSectionResizeMode(Pattern, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(Reply, QHeaderView::Stretch);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (const AnswerRule& rule : rules)
        appendRow(rule);

    auto* hint = new QLabel(tr("패턴과 응답은 전송 편집기와 같은 표기(^M, ~0D, {02 03}, :c)를 씁니다. "
                               "응답 \"@n\"은 전송 항목 n을 프로토콜 슬롯으로 감싸 보냅니다."),
                            this);
    hint->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(m_add);
    rowButtons->addWidget(m_remove);
    rowButtons->addStretch();
    rowButtons->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_answersOn);
    layout->addWidget(m_table);
    layout->addWidget(hint);
    layout->addLayout(rowButtons);
    resize(560, 360);

    ErrorHandler::connect(m_add, &QPushButton::clicked, this, [this] { appendRow({}); });
    ErrorHandler::connect(m_remove, &QPushButton::clicked, this, &AnswerRulesDialog::removeCurrentRow);
    ErrorHandler::connect(buttons, &QDialogButtonBox::accepted, this, &AnswerRulesDialog::acceptWatchable);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_add->setEnabled(m_table->rowCount() < maxAnswerRules);
}

void AnswerRulesDialog::acceptWatchable() {
    if (const std::optional<OversizedPattern> oversized = firstOversizedPattern(rules())) {
        m_table->setCurrentCell(int(oversized->index), Pattern);
        throw PlatformError(
            tr("The pattern of rule %1 is %2 bytes long; a pattern may have at most %3 bytes.")
                .arg(oversized->index + 1)
                .arg(oversized->size)
                .arg(maxAnswerPatternSize));
    }
    accept();
}

void AnswerRulesDialog::appendRow(const AnswerRule& rule) {
    if (m_table->rowCount() >= maxAnswerRules)
        return;
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto* on = new QTableWidgetItem;
    on->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    on->setCheckState(rule.enabled ? Qt::Checked : Qt::Unchecked);
    m_table->setItem(row, On, on);
    m_table->setItem(row, Pattern, new QTableWidgetItem(rule.pattern));
    m_table->setItem(row, Delay, new QTableWidgetItem(QString::number(rule.delayMs)));
    m_table->setItem(row, Reply, new QTableWidgetItem(rule.reply));
    m_table->setCurrentCell(row, Pattern);
    m_add->setEnabled(m_table->rowCount() < maxAnswerRules);
}

void AnswerRulesDialog::removeCurrentRow() {
    if (const int row = m_table->currentRow(); row >= 0)
        m_table->removeRow(row);
    m_add->setEnabled(m_table->rowCount() < maxAnswerRules);
}

QList<AnswerRule> AnswerRulesDialog::rules() const {
    QList<AnswerRule> rules;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem* on = m_table->item(row, On);
        rules.append({on && on->checkState() == Qt::Checked, cellText(m_table, row, Pattern),
                      std::max(0, cellText(m_table, row, Delay).trimmed().toInt()),
                      cellText(m_table, row, Reply)});
    }
    return rules;
}

bool AnswerRulesDialog::answersOn() const {
    return m_answersOn->isChecked();
}
