#pragma once

#include "scripting/StepResult.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A run as a JUnit XML report, the form CI systems read: one test suite named for the script, one
// test case per step, and for a script that could not run one more case with its error.
class JUnitReport {
public:
    explicit JUnitReport(QString suiteName);

    void add(const StepResult& result);
    void end(int exitStatus, const QString& message);
    [[nodiscard]] QByteArray xml() const;

private:
    QString m_suiteName;
    QList<StepResult> m_steps;
    QString m_scriptError;
};
