#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh, empty program folder (where the INI file and send items live) for one test.
class TempProgramFolder {
public:
    TempProgramFolder();

    // The folder with its trailing separator, as the program keeps it.
    [[nodiscard]] QString path() const;
    [[nodiscard]] QString filePath(const QString& name) const;
    [[nodiscard]] QByteArray read(const QString& name) const;
    void write(const QString& name, const QByteArray& content) const;
    [[nodiscard]] QString iniPath() const { return filePath(QStringLiteral("Kestrum.ini")); }

private:
    QTemporaryDir m_dir;
};
