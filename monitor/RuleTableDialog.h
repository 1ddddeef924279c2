#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTableWidget;

// The frame of a rule list's editor: a switch for the whole list if it has one, a table of rules, a
// hint below it, Add and Delete beside OK and Cancel. Subclasses fill the rows and read them back.
class RuleTableDialog : public QDialog {
    Q_OBJECT
public:
    [[nodiscard]] QTableWidget* table() const { return m_table; }
    [[nodiscard]] QPushButton* addButton() const { return m_add; }

protected:
    // No switch when switchCaption is empty.
    RuleTableDialog(const QString& switchCaption, const QStringList& columns, const QString& hint,
                    int maxRows, QWidget* parent);

    [[nodiscard]] QCheckBox* listSwitch() const { return m_switch; }
    // Inserts a last row, lets fill() set its cells and makes it current at currentColumn;
    // nothing when the table holds maxRows already.
    template <typename Fill> void appendRow(int currentColumn, Fill fill) {
        if (isFull())
            return;
        const int row = insertLastRow();
        fill(row);
        rowFilled(row, currentColumn);
    }

private:
    // The Add button's row, as a subclass's empty rule.
    virtual void appendNewRow() = 0;
    // OK; closes by default.
    virtual void acceptRules();

    [[nodiscard]] bool isFull() const;
    [[nodiscard]] int insertLastRow();
    void rowFilled(int row, int currentColumn);
    void removeCurrentRow();

    const int m_maxRows;
    QCheckBox* m_switch;
    QTableWidget* m_table;
    QPushButton* m_add;
    QPushButton* m_remove;
};
