#include "scripting/TapReport.h"

#include "scripting/ScriptRunner.h"

namespace {

// A '#' in a description would start a directive; a line break would end the line.
QString description(QString name) {
    name.replace(u'\\', QLatin1StringView("\\\\")).replace(u'#', QLatin1StringView("\\#"));
    name.replace(u'\n', u' ').replace(u'\r', u' ');
    return name;
}

QString diagnostic(const QString& label, QString text) {
    text.replace(u'\n', QLatin1StringView("\n#   "));
    return QStringLiteral("#   %1%2").arg(label, text);
}

} // namespace

QStringList TapReport::step(const StepResult& result) {
    ++m_steps;
    QStringList lines{QStringLiteral("%1 %2 - %3 (%4 ms)")
                          .arg(result.passed ? QLatin1StringView("ok") : QLatin1StringView("not ok"))
                          .arg(result.number)
                          .arg(description(result.name))
                          .arg(result.milliseconds, 0, 'f', 1)};
    if (result.passed)
        return lines;
    lines.append(diagnostic({}, result.why));
    if (!result.expected.isEmpty())
        lines.append(diagnostic(QStringLiteral("expected: "), result.expected));
    if (!result.arrived.isEmpty())
        lines.append(diagnostic(QStringLiteral("arrived:  "), result.arrived));
    return lines;
}

QStringList TapReport::end(int exitStatus, const QString& message) const {
    QStringList lines{QStringLiteral("1..%1").arg(m_steps)};
    if (exitStatus == ScriptRunner::ScriptError)
        lines.append(QStringLiteral("Bail out! %1").arg(QString(message).replace(u'\n', u' ')));
    return lines;
}
