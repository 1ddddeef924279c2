#include "platform/ProgramFolder.h"

#include "platform/PlatformError.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace {

// Two names of one folder: through links where the folders exist, by their text otherwise.
bool sameFolder(const QString& a, const QString& b) {
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    const QString canonicalB = QFileInfo(b).canonicalFilePath();
    if (!canonicalA.isEmpty() && !canonicalB.isEmpty())
        return canonicalA == canonicalB;
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

} // namespace

ProgramFolder::ProgramFolder(const QString& path)
    : m_path(path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/')) {}

void ProgramFolder::create() const {
    const QString shown = QDir::toNativeSeparators(QDir::cleanPath(m_path));
    if (!QDir().mkpath(m_path))
        throw PlatformError(
            QCoreApplication::translate("ProgramFolder", "Cannot create the settings folder %1").arg(shown));
    const QFileInfo folder(m_path);
    if (!folder.isDir() || !folder.isWritable())
        throw PlatformError(
            QCoreApplication::translate("ProgramFolder", "Cannot write to the settings folder %1")
                .arg(shown));
}

bool ProgramFolderRule::installed() const {
    return !executableFolderWritable || sameFolder(executableFolder, installFolder);
}

ProgramFolder ProgramFolderRule::folder() const {
    if (!chosenFolder.isEmpty())
        return ProgramFolder(QDir(chosenFolder).absolutePath());
    return ProgramFolder(installed() ? userFolder : executableFolder);
}

QString ProgramFolderRule::instanceName() const {
    const QString name = QStringLiteral("Kestrum");
    ProgramFolderRule unchosen = *this;
    unchosen.chosenFolder.clear();
    const QString chosen = folder().path();
    if (sameFolder(chosen, unchosen.folder().path()))
        return name;
    // Short enough for a socket path, and free of the separators a path would bring.
    const QString canonical = QFileInfo(chosen).canonicalFilePath();
    const QByteArray key = QFile::encodeName(canonical.isEmpty() ? QDir::cleanPath(chosen) : canonical);
    return name + QLatin1Char('-') +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
}
