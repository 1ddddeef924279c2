#pragma once

#include "platform/FileVersion.h"
#include "platform/ProgramFolder.h"
#include "translations/InterfaceLanguage.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class InstanceChannel;
class NamedLock;
class QWidget;
class SharedBlock;

// What every part of the program asks about the program itself: its folder, INI file, version
// and title, the home page, and whether another instance already runs.
class TksPrjInfo {
public:
    // programFolder: where the INI file and send items live (see programFolder()).
    // instanceName: the single-instance lock's name; the shared block is that name + "Map".
    explicit TksPrjInfo(QString programFolder, std::optional<FileVersion> version = defaultVersion(),
                        QString instanceName = QStringLiteral("Kestrum"));
    ~TksPrjInfo();
    TksPrjInfo(const TksPrjInfo&) = delete;
    TksPrjInfo& operator=(const TksPrjInfo&) = delete;

    // The program folder; its path ends with a separator.
    const ProgramFolder ExePath;

    [[nodiscard]] QString GetIniFileName() const;
    [[nodiscard]] QString GetVersionText() const;
    [[nodiscard]] QString GetTitle() const;
    [[nodiscard]] int GetBootMode() const;
    // "Language" of [PROGRAM]: "en" for English; Korean otherwise.
    [[nodiscard]] InterfaceLanguage GetInterfaceLanguage() const;
    [[nodiscard]] QString HomePageAddress() const;
    int OpenDocument(const QString& address) const;
    // Raises PlatformError when the address is not a web page: it comes from a settings file, so
    // it may open a browser but never a local file or program.
    int GoHomePage() const;

    // True when this process may run; otherwise the running instance has been notified.
    bool CheckPrevInstance();
    // The key the running instance published, 0 when none.
    [[nodiscard]] std::uint32_t GetPrevWindow() const;
    // Called by the first instance once its main window exists: a second start brings it forward.
    void PublishMainWindow(QWidget* window);
    // False when "BootMode" 3 asked for the main window to stay hidden.
    [[nodiscard]] bool ShowMainForm() const { return m_showMainForm; }

    // The folder this copy keeps its files in, created when missing: chosenFolder when given,
    // else beside the executable, or the user's configuration folder for an installed copy.
    // Raises PlatformError when that folder cannot be used.
    [[nodiscard]] static QString programFolder(const QString& chosenFolder = {});
    // The rule that picks that folder, which also names the folder's single-instance lock.
    [[nodiscard]] static ProgramFolderRule programFolderRule(const QString& chosenFolder = {});
    [[nodiscard]] static std::optional<FileVersion> defaultVersion();
    // "Kestrum" and the version text.
    [[nodiscard]] static QString titleOf(const std::optional<FileVersion>& version);

private:
    void NotifyPrevInstance() const;

    std::optional<FileVersion> m_version;
    QString m_instanceName;
    std::unique_ptr<NamedLock> MutexHandle;
    std::unique_ptr<SharedBlock> MappedHwnd;
    std::unique_ptr<InstanceChannel> m_channel;
    bool m_showMainForm = true;
};

// The one project information object, owned by the entry point.
extern TksPrjInfo* PrjInfo;
