#pragma once

#include <QString>
#include <QStringList>

class QLabel;

// Shows lines on a label of fixed size, each shortened in its middle where it would not fit, with
// the whole text in the label's tool tip.
void showFitted(QLabel* label, const QStringList& lines, const QString& whole);
