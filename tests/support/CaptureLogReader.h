#pragma once

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <optional>

// A text-log capture read back line by line: what each line says was carried.
struct CaptureLogLine {
    QByteArray stamp;
    QByteArray direction; // "RX" or "TX"
    QByteArray bytes;
    std::optional<double> responseMs;
};

// The lines of a text log, or nothing when a line does not read back.
inline std::optional<QList<CaptureLogLine>> readCaptureLog(const QByteArray& log) {
    static const QRegularExpression head(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}) (RX|TX) (\\d+) "));
    static const QRegularExpression tail(QStringLiteral("^ \\+(\\d+\\.\\d{3}) ms$"));
    if (!log.isEmpty() && !log.endsWith("\r\n"))
        return std::nullopt;
    QList<QByteArray> rows = log.split('\n');
    rows.removeLast();
    QList<CaptureLogLine> lines;
    for (const QByteArray& row : rows) {
        if (!row.endsWith('\r'))
            return std::nullopt;
        const QByteArray text = row.chopped(1);
        const QRegularExpressionMatch match = head.match(QString::fromLatin1(text));
        if (!match.hasMatch())
            return std::nullopt;
        CaptureLogLine line{match.captured(1).toLatin1(), match.captured(2).toLatin1(), {}, {}};
        const qsizetype count = match.captured(3).toLongLong();
        qsizetype at = match.capturedLength(0);
        while (line.bytes.size() < count && at < text.size()) {
            if (text[at] == '<') {
                bool ok = false;
                const int byte = text.mid(at + 1, 2).toInt(&ok, 16);
                if (!ok || text.mid(at + 3, 1) != ">")
                    return std::nullopt;
                line.bytes.append(static_cast<char>(byte));
                at += 4;
            } else {
                line.bytes.append(text[at++]);
            }
        }
        if (line.bytes.size() != count)
            return std::nullopt;
        const QByteArray rest = text.mid(at);
        if (!rest.isEmpty()) {
            const QRegularExpressionMatch response = tail.match(QString::fromLatin1(rest));
            if (!response.hasMatch())
                return std::nullopt;
            line.responseMs = response.captured(1).toDouble();
        }
        lines.append(line);
    }
    return lines;
}
