#include "scripting/ExpectPattern.h"

#include "scripting/QuotedBytes.h"
#include "scripting/ScriptArguments.h"

ExpectPattern ExpectPattern::bytes(QByteArray bytes) {
    if (bytes.isEmpty())
        throw ArgumentError("expect: the pattern is empty");
    ExpectPattern pattern;
    pattern.m_bytes = std::move(bytes);
    return pattern;
}

ExpectPattern ExpectPattern::regex(QByteArrayView pattern) {
    QRegularExpression expression(QString::fromLatin1(pattern));
    if (!expression.isValid()) {
        throw ArgumentError(QStringLiteral("re: %1 at position %2")
                                .arg(expression.errorString())
                                .arg(expression.patternErrorOffset() + 1)
                                .toStdString());
    }
    expression.optimize();
    ExpectPattern compiled;
    compiled.m_bytes = pattern.toByteArray();
    compiled.m_regex = std::move(expression);
    return compiled;
}

std::optional<ExpectPattern::Match> ExpectPattern::find(QByteArrayView buffer, qsizetype searchFrom) const {
    if (m_regex) {
        const QRegularExpressionMatch match = m_regex->match(QString::fromLatin1(buffer));
        if (!match.hasMatch())
            return std::nullopt;
        return Match{match.capturedStart(), match.capturedLength()};
    }
    const qsizetype from = std::max<qsizetype>(0, searchFrom - m_bytes.size() + 1);
    const qsizetype start = buffer.indexOf(m_bytes, from);
    if (start < 0)
        return std::nullopt;
    return Match{start, m_bytes.size()};
}

QString ExpectPattern::describe() const {
    return m_regex ? QStringLiteral("re") + quotedBytes(m_bytes) : quotedBytes(m_bytes);
}
