#include "monitor/HighlightRulesDialog.h"

#include "monitor/HighlightRuleStore.h"
#include "platform/ErrorHandler.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum Column { Kind, Pattern, Colour, ColumnCount };

const QColor defaultColour(0xFF, 0x60, 0x60);

} // namespace

HighlightRulesDialog::HighlightRulesDialog(const QList<HighlightRule>& rules, QWidget* parent)
    : QDialog(parent)
    , m_table(new QTableWidget(0, ColumnCount, this))
    , m_add(new QPushButton(tr("추가"), this))
    , m_remove(new QPushButton(tr("삭제"), this)) {
    setObjectName(QStringLiteral("dlgHighlightRules"));
    setWindowTitle(tr("강조 규칙"));
    m_table->setHorizontalHeaderLabels({tr("종류"), tr("패턴"), tr("색")});
    m_table->horizontalHeader()->setSectionResizeMode(Pattern, QHeaderView::Stretch);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (const HighlightRule& rule : rules)
        appendRow(rule);

    auto* hint = new QLabel(tr("받은 글자 중 패턴에 맞는 부분을 그 색으로 보입니다(보기 A와 터미널). "
                               "색은 #rrggbb나 색 이름으로 적습니다."),
                            this);
    hint->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(m_add);
    rowButtons->addWidget(m_remove);
    rowButtons->addStretch();
    rowButtons->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(hint);
    layout->addLayout(rowButtons);
    resize(480, 300);

    ErrorHandler::connect(m_add, &QPushButton::clicked, this, [this] {
        appendRow({FindQuery::Kind::Text, {}, defaultColour});
    });
    ErrorHandler::connect(m_remove, &QPushButton::clicked, this, [this] {
        if (const int row = m_table->currentRow(); row >= 0)
            m_table->removeRow(row);
        m_add->setEnabled(m_table->rowCount() < HighlightRuleStore::maxRules);
    });
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == Colour)
            showColour(item->row());
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void HighlightRulesDialog::appendRow(const HighlightRule& rule) {
    if (m_table->rowCount() >= HighlightRuleStore::maxRules)
        return;
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto* kind = new QComboBox(m_table);
    kind->addItems({tr("텍스트"), tr("16진수"), tr("정규식")});
    kind->setCurrentIndex(int(rule.kind));
    m_table->setCellWidget(row, Kind, kind);
    m_table->setItem(row, Pattern, new QTableWidgetItem(rule.pattern));
    m_table->setItem(row, Colour,
                     new QTableWidgetItem(rule.colour.isValid() ? rule.colour.name() : QString()));
    showColour(row);
    m_table->setCurrentCell(row, Pattern);
    m_add->setEnabled(m_table->rowCount() < HighlightRuleStore::maxRules);
}

void HighlightRulesDialog::showColour(int row) {
    QTableWidgetItem* item = m_table->item(row, Colour);
    if (!item)
        return;
    const QColor colour(item->text().trimmed());
    const QSignalBlocker blocker(m_table);
    item->setBackground(colour.isValid() ? colour : QColor(Qt::white));
    item->setForeground(colour.isValid() && colour.lightness() < 128 ? Qt::white : Qt::black);
}

QList<HighlightRule> HighlightRulesDialog::rules() const {
    QList<HighlightRule> rules;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const auto* kind = qobject_cast<const QComboBox*>(m_table->cellWidget(row, Kind));
        const QTableWidgetItem* pattern = m_table->item(row, Pattern);
        const QTableWidgetItem* colour = m_table->item(row, Colour);
        const HighlightRule rule{FindQuery::Kind(kind ? kind->currentIndex() : 0),
                                 pattern ? pattern->text() : QString(),
                                 QColor(colour ? colour->text().trimmed() : QString())};
        if (!rule.pattern.isEmpty() && rule.colour.isValid())
            rules.append(rule);
    }
    return rules;
}
