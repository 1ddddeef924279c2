#include "monitor/RuleTableDialog.h"

#include "platform/ErrorHandler.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

RuleTableDialog::RuleTableDialog(const QString& switchCaption, const QStringList& columns,
                                 const QString& hint, int maxRows, QWidget* parent)
    : QDialog(parent)
    , m_maxRows(maxRows)
    , m_switch(switchCaption.isEmpty() ? nullptr : new QCheckBox(switchCaption, this))
    , m_table(new QTableWidget(0, int(columns.size()), this))
    , m_add(new QPushButton(tr("추가"), this))
    , m_remove(new QPushButton(tr("삭제"), this)) {
    m_table->setHorizontalHeaderLabels(columns);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto* hintLabel = new QLabel(hint, this);
    hintLabel->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(m_add);
    rowButtons->addWidget(m_remove);
    rowButtons->addStretch();
    rowButtons->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    if (m_switch)
        layout->addWidget(m_switch);
    layout->addWidget(m_table);
    layout->addWidget(hintLabel);
    layout->addLayout(rowButtons);

    ErrorHandler::connect(m_add, &QPushButton::clicked, this, [this] { appendNewRow(); });
    ErrorHandler::connect(m_remove, &QPushButton::clicked, this, &RuleTableDialog::removeCurrentRow);
    ErrorHandler::connect(buttons, &QDialogButtonBox::accepted, this, [this] { acceptRules(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void RuleTableDialog::acceptRules() {
    accept();
}

bool RuleTableDialog::isFull() const {
    return m_table->rowCount() >= m_maxRows;
}

int RuleTableDialog::insertLastRow() {
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    return row;
}

void RuleTableDialog::rowFilled(int row, int currentColumn) {
    m_table->setCurrentCell(row, currentColumn);
    m_add->setEnabled(!isFull());
}

void RuleTableDialog::removeCurrentRow() {
    if (const int row = m_table->currentRow(); row >= 0)
        m_table->removeRow(row);
    m_add->setEnabled(!isFull());
}
