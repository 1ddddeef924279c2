#pragma once

#include "platform/ProgramFolder.h"

#include <QString>

// The stored send texts: one file per panel identity and slot, code page 949, CR LF lines.
namespace SendItemFile {

// The largest file a slot loads: the editor takes some 40 to 60 ms per MiB, and a send text is a
// frame or a short script, not a file to send (the editor's "파일 보내기" sends those).
constexpr qint64 MaxBytes = 1024 * 1024;

[[nodiscard]] QString SendItemFileName(const ProgramFolder& folder, int identity, int slot);

// The editor text the file holds: empty for a missing file; a CR, LF, CR LF or LF CR in the
// file is one line break. Raises PlatformError when the file exists but cannot be read, or holds
// more than MaxBytes.
[[nodiscard]] QString load(const QString& path);

// Replaces the file with the editor text, whole or not at all; raises PlatformError when it
// cannot be written.
void save(const QString& path, const QString& text);

} // namespace SendItemFile
