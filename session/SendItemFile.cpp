#include "session/SendItemFile.h"

#include "platform/CodePage949.h"
#include "platform/FileOpen.h"
#include "platform/FileReplacement.h"
#include "platform/PlatformError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace SendItemFile {

QString SendItemFileName(const ProgramFolder& folder, int identity, int slot) {
    return folder.filePath(QStringLiteral("SendItem%1%2.txt").arg(identity).arg(slot));
}

QString load(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return {};
    if (const auto refused = FileOpen::open(file, QIODevice::ReadOnly))
        throw PlatformError(QCoreApplication::translate("SendItemFile", "Cannot open file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(path), *refused));
    // Read up to one byte past the bound, so a device that never ends is bounded too.
    const QByteArray bytes = file.read(MaxBytes + 1);
    if (bytes.size() > MaxBytes)
        throw PlatformError(
            QCoreApplication::translate("SendItemFile",
                                        "The send text \"%1\" is larger than %2 bytes; it was not loaded.")
                .arg(QDir::toNativeSeparators(path))
                .arg(MaxBytes));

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
    if (const auto failure = FileReplacement::replace(path, bytes))
        throw PlatformError(QCoreApplication::translate("SendItemFile", "Cannot create file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(path), *failure));
}

} // namespace SendItemFile
