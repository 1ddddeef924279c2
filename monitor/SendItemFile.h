#pragma once

#include "platform/ProgramFolder.h"

#include <QString>

// The stored send texts: one file per panel identity and slot, code page 949, CR LF lines.
namespace SendItemFile {

[[nodiscard]] QString SendItemFileName(const ProgramFolder& folder, int identity, int slot);

// The editor text the file holds: empty for a missing file; a CR, LF, CR LF or LF CR in the
// file is one line break. Raises PlatformError when the file exists but cannot be read.
[[nodiscard]] QString load(const QString& path);

// Replaces the file with the editor text; raises PlatformError when it cannot be written.
void save(const QString& path, const QString& text);

} // namespace SendItemFile
