#include "platform/FileVersion.h"

QString versionText(const std::optional<FileVersion>& version) {
    if (!version)
        return {};
    return QStringLiteral("%1.%2 release %3").arg(version->major).arg(version->minor).arg(version->release);
}

QString versionNumbers(const FileVersion& version) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(version.major)
        .arg(version.minor)
        .arg(version.release)
        .arg(version.build);
}
