/*
 * Maps plain file names into a temporary folder and reads or writes whole files there.
 */
#include "TempProgramFolder.h"

#include <QFile>

TempProgramFolder::TempProgramFolder() = default;

QString TempProgramFolder::path() const {
    return m_dir.path() + QLatin1Char('/');
}

QString TempProgramFolder::filePath(const QString& name) const {
    return path() + name;
}

QByteArray TempProgramFolder::read(const QString& name) const {
    QFile file(filePath(name));
    // A file that cannot be opened reads as empty, the same as one without content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TempProgramFolder::write(const QString& name, const QByteArray& content) const {
    QFile file(filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}
