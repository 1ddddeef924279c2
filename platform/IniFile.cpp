#include "platform/IniFile.h"

#include "platform/FileReplacement.h"
#include "platform/PlatformError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <cctype>
#include <charconv>
#include <limits>

namespace {

// Files that refused a write: one message says so, the later writes are skipped without another.
QSet<QString>& unwritableFiles() {
    static QSet<QString> files;
    return files;
}

struct Line {
    QByteArray text; // without its line end
    QByteArray end;  // "\r\n", "\n" or empty for a last line without one
};

QList<Line> splitLines(const QByteArray& content) {
    QList<Line> lines;
    qsizetype start = 0;
    while (start < content.size()) {
        const qsizetype newline = content.indexOf('\n', start);
        if (newline < 0) {
            lines.append({content.mid(start), {}});
            break;
        }
        const bool crlf = newline > start && content[newline - 1] == '\r';
        const qsizetype textEnd = crlf ? newline - 1 : newline;
        lines.append({content.mid(start, textEnd - start), crlf ? "\r\n" : "\n"});
        start = newline + 1;
    }
    return lines;
}

std::optional<QByteArray> sectionName(const QByteArray& line) {
    const QByteArray trimmed = line.trimmed();
    if (!trimmed.startsWith('['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(']');
    return (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
}

std::optional<QByteArray> keyName(const QByteArray& line) {
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return std::nullopt;
    return line.left(equals).trimmed();
}

bool sameName(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a key lives in the file: the index of its section header and of its own line, if present.
struct Location {
    std::optional<qsizetype> section;
    std::optional<qsizetype> key;
    qsizetype sectionEnd = 0; // one past the section's last non-blank line
};

Location locate(const QList<Line>& lines, const QByteArray& section, const QByteArray& key) {
    Location where;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i].text)) {
            if (where.section)
                break;
            if (sameName(*name, section)) {
                where.section = i;
                where.sectionEnd = i + 1;
            }
            continue;
        }
        if (!where.section)
            continue;
        if (!lines[i].text.trimmed().isEmpty())
            where.sectionEnd = i + 1;
        if (!where.key) {
            if (const auto name = keyName(lines[i].text); name && sameName(*name, key))
                where.key = i;
        }
    }
    return where;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path)) {}

QByteArray IniFile::readString(const QByteArray& section, const QByteArray& key,
                               const QByteArray& defaultValue) const {
    const QList<Line> lines = splitLines(readAll(m_path));
    const Location where = locate(lines, section, key);
    if (!where.key)
        return defaultValue;
    const QByteArray& text = lines[*where.key].text;
    return text.mid(text.indexOf('=') + 1).trimmed();
}

int IniFile::readInteger(const QByteArray& section, const QByteArray& key, int defaultValue) const {
    return parseInteger(readString(section, key)).value_or(defaultValue);
}

std::optional<int> IniFile::parseInteger(const QByteArray& text) {
    QByteArray digits = text.trimmed();
    const bool negative = digits.startsWith('-');
    if (negative || digits.startsWith('+'))
        digits.remove(0, 1);
    int base = 10;
    if (digits.startsWith('$')) {
        digits.remove(0, 1);
        base = 16;
    } else if (digits.startsWith("0x") || digits.startsWith("0X")) {
        digits.remove(0, 2);
        base = 16;
    }
    if (digits.isEmpty() || !std::isxdigit(static_cast<unsigned char>(digits[0])))
        return std::nullopt;
    long long magnitude = 0;
    const char* end = digits.constData() + digits.size();
    const auto [stop, error] = std::from_chars(digits.constData(), end, magnitude, base);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    const long long value = negative ? -magnitude : magnitude;
    // Hexadecimal spells the 32-bit pattern, so $FFFFFFFF is -1 as the INI layer always read it.
    if (base == 16 && !negative && value <= std::numeric_limits<quint32>::max())
        return static_cast<int>(static_cast<quint32>(value));
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

void IniFile::writeString(const QByteArray& section, const QByteArray& key, const QByteArray& value) {
    // The user has been told once that this file keeps nothing more this session.
    if (unwritableFiles().contains(m_path))
        return;
    const QByteArray original = readAll(m_path);
    QList<Line> lines = splitLines(original);
    const Location where = locate(lines, section, key);
    if (where.key) {
        Line& line = lines[*where.key];
        line.text = line.text.left(line.text.indexOf('=')).trimmed() + '=' + value;
    } else {
        if (!lines.isEmpty() && lines.last().end.isEmpty())
            lines.last().end = "\r\n";
        qsizetype at = lines.size();
        if (where.section) {
            at = where.sectionEnd;
        } else {
            lines.append({'[' + section + ']', "\r\n"});
            at = lines.size();
        }
        lines.insert(at, {key + '=' + value, "\r\n"});
    }

    QByteArray content;
    for (const Line& line : lines)
        content += line.text + line.end;
    // The panels write back every value they load; a file that would stay as it is is not
    // rewritten, which spares the disk a flush for each.
    if (content == original)
        return;

    if (const auto failure = FileReplacement::replace(m_path, content); failure.has_value()) {
        unwritableFiles().insert(m_path);
        throw PlatformError(QCoreApplication::translate(
                                "IniFile", "Unable to write to %1\nSettings will not be kept this session.")
                                .arg(QDir::toNativeSeparators(m_path)));
    }
}

void IniFile::writeInteger(const QByteArray& section, const QByteArray& key, int value) {
    writeString(section, key, QByteArray::number(value));
}
