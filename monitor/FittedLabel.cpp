#include "monitor/FittedLabel.h"

#include <QLabel>

void showFitted(QLabel* label, const QStringList& lines, const QString& whole) {
    const QFontMetrics metrics(label->font());
    const int width = label->contentsRect().width();
    QStringList shown;
    for (const QString& line : lines)
        shown.append(metrics.elidedText(line, Qt::ElideMiddle, width));
    label->setText(shown.join(QLatin1Char('\n')));
    label->setToolTip(whole);
}
