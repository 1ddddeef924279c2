#pragma once

#include <QString>

// The program's folder: where the INI file and the send-item files live.
class ProgramFolder {
public:
    explicit ProgramFolder(const QString& path);

    // The folder with its trailing separator.
    [[nodiscard]] const QString& path() const { return m_path; }
    [[nodiscard]] QString filePath(const QString& name) const { return m_path + name; }
    [[nodiscard]] QString iniFileName() const { return filePath(QStringLiteral("Kestrum.ini")); }

private:
    QString m_path;
};
