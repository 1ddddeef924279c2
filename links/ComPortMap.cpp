#include "links/ComPortMap.h"

#include "platform/IniFile.h"
#include "platform/PlatformError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace {

const QByteArray Section = "Ports";

QByteArray keyOf(int number) {
    return "COM" + QByteArray::number(number);
}

// Two names of one device: a by-id link and the node it points at count as the same.
bool sameDevice(const QString& a, const QString& b) {
    if (a == b)
        return true;
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

} // namespace

ComPortMap::ComPortMap(QString iniPath, QString adapterFolder)
    : m_iniPath(std::move(iniPath))
    , m_adapterFolder(std::move(adapterFolder)) {}

QString ComPortMap::devicePath(int number) const {
    if (number < FirstNumber || number > LastNumber)
        return {};
    return deviceOf(entriesWithNewAdapters(), number);
}

QStringList ComPortMap::devicePaths() const {
    const Entries entries = entriesWithNewAdapters();
    QStringList paths;
    for (int number = FirstNumber; number <= LastNumber; ++number)
        paths.append(deviceOf(entries, number));
    return paths;
}

int ComPortMap::numberFor(const QString& device) const {
    const Entries entries = entriesWithNewAdapters();
    for (int number = FirstNumber; number <= LastNumber; ++number) {
        if (const QString known = deviceOf(entries, number); !known.isEmpty() && sameDevice(known, device))
            return number;
    }
    for (int number = OnboardCount + 1; number <= LastNumber; ++number) {
        if (entries[number].isEmpty()) {
            IniFile(m_iniPath).writeString(Section, keyOf(number), device.toLocal8Bit());
            return number;
        }
    }
    throw PlatformError(
        QCoreApplication::translate("ComPortMap", "Every COM number up to %1 is taken").arg(LastNumber));
}

QString ComPortMap::deviceOf(const Entries& entries, int number) {
    if (!entries[number].isEmpty())
        return entries[number];
    if (number <= OnboardCount)
        return QStringLiteral("/dev/ttyS%1").arg(number - 1);
    return {};
}

ComPortMap::Entries ComPortMap::entriesWithNewAdapters() const {
    IniFile ini(m_iniPath);
    Entries entries;
    for (int number = FirstNumber; number <= LastNumber; ++number)
        entries[number] = QString::fromLocal8Bit(ini.readString(Section, keyOf(number)).trimmed());

    const QDir folder(m_adapterFolder);
    int candidate = OnboardCount + 1;
    for (const QString& name : folder.entryList(QDir::Files | QDir::System, QDir::Name)) {
        const QString path = folder.filePath(name);
        if (std::any_of(entries.begin(), entries.end(),
                        [&](const QString& entry) { return sameDevice(entry, path); }))
            continue;
        while (candidate <= LastNumber && !entries[candidate].isEmpty())
            ++candidate;
        if (candidate > LastNumber)
            break;
        entries[candidate] = path;
        try {
            ini.writeString(Section, keyOf(candidate), path.toLocal8Bit());
        } catch (const PlatformError&) {
            // The adapter still gets its number for now; it is recorded once the file can be written.
        }
    }
    return entries;
}
