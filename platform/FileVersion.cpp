#include "FileVersion.h"

QString versionText(const std::optional<FileVersion>& version) {
    if (!version)
        return {};
    return QStringLiteral("%1.%2 release %3").arg(version->major).arg(version->minor).arg(version->release);
}
