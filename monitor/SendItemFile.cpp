#include "monitor/SendItemFile.h"

#include "platform/CodePage949.h"
#include "platform/PlatformError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace SendItemFile {

QString SendItemFileName(const ProgramFolder& folder, int identity, int slot) {
    return folder.filePath(QStringLiteral("SendItem%1%2.txt").arg(identity).arg(slot));
}

QString load(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError(QCoreApplication::translate("SendItemFile", "Cannot open file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray bytes = file.readAll();

    QByteArray lines;
    lines.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        if (byte != '\r' && byte != '\n') {
            lines.append(byte);
            continue;
        }
        // A CR LF or LF CR pair is one break, as is a lone CR or LF.
        const char partner = byte == '\r' ? '\n' : '\r';
        if (i + 1 < bytes.size() && bytes[i + 1] == partner)
            ++i;
        lines.append('\n');
    }
    return CodePage949::toUnicode(lines);
}

void save(const QString& path, const QString& text) {
    QByteArray bytes = CodePage949::fromUnicode(text);
    bytes.replace('\n', "\r\n");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw PlatformError(QCoreApplication::translate("SendItemFile", "Cannot create file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(path), file.errorString()));
}

} // namespace SendItemFile
