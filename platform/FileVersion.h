#pragma once

#include <QString>
#include <optional>

// The four numbers of a program's file version, as major.minor.release.build.
struct FileVersion {
    int major = 0;
    int minor = 0;
    int release = 0;
    int build = 0;
};

// "major.minor release r", or empty text when there is no version data.
[[nodiscard]] QString versionText(const std::optional<FileVersion>& version);
// All four numbers, "major.minor.release.build".
[[nodiscard]] QString versionNumbers(const FileVersion& version);
