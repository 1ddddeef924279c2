#pragma once

#include "controls/TextFind.h"

#include <QFrame>

class QComboBox;
class QLabel;
class QLineEdit;

// The small bar a console's find opens over it: the pattern, its kind (text, hex bytes, regular
// expression), the count of matches and the steps to the next and the previous one.
class FindBar : public QFrame {
    Q_OBJECT
public:
    explicit FindBar(QWidget* view);

    // Shows the bar at the top right of the view, the pattern ready to type.
    void open();
    // The count shown: the current match (from 1) of how many; a pattern's error instead.
    void showCount(int current, int count);
    void showError(const QString& error);
    [[nodiscard]] FindQuery::Parsed query() const;

Q_SIGNALS:
    void queryChanged();
    void next();
    void previous();
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QComboBox* m_kind;
    QLineEdit* m_pattern;
    QLabel* m_count;
};
