#include "scripting/JUnitReport.h"

#include "scripting/ScriptRunner.h"

#include <QXmlStreamWriter>
#include <algorithm>

namespace {

QString seconds(double milliseconds) {
    return QString::number(milliseconds / 1000.0, 'f', 4);
}

} // namespace

JUnitReport::JUnitReport(QString suiteName)
    : m_suiteName(std::move(suiteName)) {}

void JUnitReport::add(const StepResult& result) {
    m_steps.append(result);
}

void JUnitReport::end(int exitStatus, const QString& message) {
    if (exitStatus == ScriptRunner::ScriptError)
        m_scriptError = message;
}

QByteArray JUnitReport::xml() const {
    const auto failures =
        std::count_if(m_steps.begin(), m_steps.end(), [](const StepResult& r) { return !r.passed; });
    double total = 0;
    for (const StepResult& step : m_steps)
        total += step.milliseconds;
    const bool scriptFailed = !m_scriptError.isEmpty();
    const QString tests = QString::number(m_steps.size() + (scriptFailed ? 1 : 0));
    const QString failureCount = QString::number(failures);
    const QString errors = scriptFailed ? QStringLiteral("1") : QStringLiteral("0");

    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("testsuites"));
    for (const auto& [name, value] : {std::pair{QStringLiteral("tests"), tests},
                                      {QStringLiteral("failures"), failureCount},
                                      {QStringLiteral("errors"), errors},
                                      {QStringLiteral("time"), seconds(total)}})
        writer.writeAttribute(name, value);
    writer.writeStartElement(QStringLiteral("testsuite"));
    writer.writeAttribute(QStringLiteral("name"), m_suiteName);
    writer.writeAttribute(QStringLiteral("tests"), tests);
    writer.writeAttribute(QStringLiteral("failures"), failureCount);
    writer.writeAttribute(QStringLiteral("errors"), errors);
    writer.writeAttribute(QStringLiteral("time"), seconds(total));
    for (const StepResult& step : m_steps) {
        writer.writeStartElement(QStringLiteral("testcase"));
        writer.writeAttribute(QStringLiteral("name"), step.name);
        writer.writeAttribute(QStringLiteral("classname"), m_suiteName);
        writer.writeAttribute(QStringLiteral("time"), seconds(step.milliseconds));
        if (!step.passed) {
            writer.writeStartElement(QStringLiteral("failure"));
            writer.writeAttribute(QStringLiteral("message"), step.why);
            QStringList detail;
            if (!step.expected.isEmpty())
                detail.append(QStringLiteral("expected: %1").arg(step.expected));
            if (!step.arrived.isEmpty())
                detail.append(QStringLiteral("arrived:  %1").arg(step.arrived));
            writer.writeCharacters(detail.isEmpty() ? step.why : detail.join(u'\n'));
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
    if (scriptFailed) {
        writer.writeStartElement(QStringLiteral("testcase"));
        writer.writeAttribute(QStringLiteral("name"), m_suiteName);
        writer.writeAttribute(QStringLiteral("classname"), m_suiteName);
        writer.writeStartElement(QStringLiteral("error"));
        writer.writeAttribute(QStringLiteral("message"), m_scriptError);
        writer.writeCharacters(m_scriptError);
        writer.writeEndElement();
        writer.writeEndElement();
    }
    writer.writeEndDocument();
    return xml;
}
