#pragma once

#include <QMetaType>
#include <QString>

// One step as it ended: passed, or failed with why (naming file and line) and, for an expect that
// timed out, what it waited for and what had arrived.
struct StepResult {
    int number = 0; // from 1, in the order the steps started
    QString name;
    bool passed = false;
    QString why;
    QString expected;
    QString arrived;
    double milliseconds = 0;
};
Q_DECLARE_METATYPE(StepResult)
