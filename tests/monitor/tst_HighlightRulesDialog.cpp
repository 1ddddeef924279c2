#include "monitor/HighlightRulesDialog.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

class tst_HighlightRulesDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void editsTheRules();
};

void tst_HighlightRulesDialog::editsTheRules() {
    HighlightRulesDialog dialog({{FindQuery::Kind::Text, QStringLiteral("OK"), QColor(Qt::green)}}, nullptr);
    dialog.show();
    QTableWidget* table = dialog.table();
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 2)->background().color(), QColor(Qt::green));
    QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
    QCOMPARE(table->rowCount(), 2);
    // A new row without a pattern is no rule yet.
    QCOMPARE(dialog.rules().size(), 1);
    table->item(1, 1)->setText(QStringLiteral("0d 0a"));
    qobject_cast<QComboBox*>(table->cellWidget(1, 0))->setCurrentIndex(1);
    table->item(1, 2)->setText(QStringLiteral("#0000ff"));
    QCOMPARE(table->item(1, 2)->background().color(), QColor(Qt::blue));
    const QList<HighlightRule> expected{{FindQuery::Kind::Text, QStringLiteral("OK"), QColor(Qt::green)},
                                        {FindQuery::Kind::Bytes, QStringLiteral("0d 0a"), QColor(Qt::blue)}};
    QCOMPARE(dialog.rules(), expected);
    table->item(1, 2)->setText(QStringLiteral("not a colour"));
    QCOMPARE(dialog.rules().size(), 1);
}

QTEST_MAIN(tst_HighlightRulesDialog)
#include "tst_HighlightRulesDialog.moc"
