#pragma once

#include <QString>

// The program's folder: where the INI file, the activity logs and the send-item files live.
class ProgramFolder {
public:
    explicit ProgramFolder(const QString& path);

    // The folder with its trailing separator.
    [[nodiscard]] const QString& path() const { return m_path; }
    [[nodiscard]] QString filePath(const QString& name) const { return m_path + name; }
    [[nodiscard]] QString iniFileName() const { return filePath(QStringLiteral("Kestrum.ini")); }

    // Creates the folder when it is missing; raises PlatformError when it cannot hold our files.
    void create() const;

private:
    QString m_path;
};

// Which folder a copy of the program keeps its files in. A copy that lives in a folder of its
// own keeps them beside itself. An installed copy (in the folder this build installs to, or in
// one the user cannot write) keeps them in the user's configuration folder. A folder the user
// names wins over both.
struct ProgramFolderRule {
    QString executableFolder;
    bool executableFolderWritable = true;
    QString installFolder;
    QString userFolder;
    QString chosenFolder; // empty unless the user named one

    [[nodiscard]] bool installed() const;
    [[nodiscard]] ProgramFolder folder() const;
    // The single-instance name of a copy that keeps its files in folder(): "Kestrum" for the
    // folder it takes without a choice, so that stays one instance; another folder gets a name of
    // its own, the same for every name of that folder, so two rigs run side by side.
    [[nodiscard]] QString instanceName() const;
};
