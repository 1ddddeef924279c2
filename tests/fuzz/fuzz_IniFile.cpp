#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool sameName(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Names and values the file can hold on one line and give back as written: no line break, no
// blanks at either end (reading trims them), and nothing that ends a name early or starts a section.
bool fitsOneLine(const QByteArray& text) {
    return !text.contains('\n') && text == text.trimmed();
}
bool readsBack(const QByteArray& section, const QByteArray& key, const QByteArray& value) {
    return fitsOneLine(section) && !section.contains(']') && fitsOneLine(key) && !key.contains('=') &&
           !key.startsWith('[') && fitsOneLine(value);
}

// In memory where the system offers it: every write replaces the file through a synced sibling.
const QString& scratchPath() {
    static const QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                          ? QStringLiteral("/dev/shm/fuzz_IniFile-XXXXXX")
                                          : QDir::temp().filePath(QStringLiteral("fuzz_IniFile-XXXXXX")));
    static const QString path = folder.filePath(QStringLiteral("fuzz.ini"));
    return path;
}

} // namespace

// Any file content, then one write: the value written reads back the same, every other key keeps
// its value, and a number goes through its text and back unchanged. The input is five fields
// separated by NUL bytes (section, key, value, another section and key) and then the file content.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QByteArrayList fields;
    qsizetype at = 0;
    while (fields.size() < 5) {
        const qsizetype nul = input.indexOf('\0', at);
        if (nul < 0)
            return 0;
        fields.append(input.mid(at, nul - at));
        at = nul + 1;
    }
    const QByteArray& section = fields[0];
    const QByteArray& key = fields[1];
    const QByteArray& value = fields[2];
    const QByteArray& otherSection = fields[3];
    const QByteArray& otherKey = fields[4];
    const QByteArray content = input.mid(at);

    QFile file(scratchPath());
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    require(file.write(content) == content.size());
    file.close();

    IniFile ini(scratchPath());
    const QByteArray otherBefore = ini.readString(otherSection, otherKey, "\n");
    (void)ini.readInteger(section, key, 0);
    ini.writeString(section, key, value);
    if (!readsBack(section, key, value))
        return 0;
    require(ini.readString(section, key) == value);
    if (!sameName(section, otherSection) || !sameName(key, otherKey))
        require(ini.readString(otherSection, otherKey, "\n") == otherBefore);

    int number = 0;
    std::memcpy(&number, data, std::min(size, sizeof number));
    ini.writeInteger(section, key, number);
    require(ini.readInteger(section, key, number == 0 ? 1 : 0) == number);
    return 0;
}
