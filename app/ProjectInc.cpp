#include "app/ProjectInc.h"

#include "InstallFolder.h"
#include "KestrumVersion.h"
#include "platform/ErrorHandler.h"
#include "platform/IniFile.h"
#include "platform/InstanceChannel.h"
#include "platform/NamedLock.h"
#include "platform/PlatformError.h"
#include "platform/SharedBlock.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>
#include <unistd.h>

TksPrjInfo* PrjInfo = nullptr;

namespace {

// A second start waits this long at most for the running instance to take its notification.
constexpr int notifyTimeoutMs = 500;

} // namespace

TksPrjInfo::TksPrjInfo(QString programFolder, std::optional<FileVersion> version, QString instanceName)
    : ExePath(programFolder)
    , m_version(version)
    , m_instanceName(std::move(instanceName))
    , MappedHwnd(std::make_unique<SharedBlock>(m_instanceName + QStringLiteral("Map"))) {
    // No display name: the platform would append it to every window's title.
    QApplication::setApplicationName(QStringLiteral("Kestrum"));
}

TksPrjInfo::~TksPrjInfo() = default;

ProgramFolderRule TksPrjInfo::programFolderRule(const QString& chosenFolder) {
    const QString executableFolder = QApplication::applicationDirPath();
    return {
        .executableFolder = executableFolder,
        .executableFolderWritable = QFileInfo(executableFolder).isWritable(),
        .installFolder = QString::fromUtf8(kestrumInstallFolder),
        .userFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      QStringLiteral("/kestrum"),
        .chosenFolder = chosenFolder,
    };
}

QString TksPrjInfo::programFolder(const QString& chosenFolder) {
    const ProgramFolder folder = programFolderRule(chosenFolder).folder();
    folder.create();
    return folder.path();
}

std::optional<FileVersion> TksPrjInfo::defaultVersion() {
    return kestrumFileVersion;
}

QString TksPrjInfo::GetIniFileName() const {
    return ExePath.iniFileName();
}

QString TksPrjInfo::GetVersionText() const {
    return versionText(m_version);
}

QString TksPrjInfo::GetTitle() const {
    return titleOf(m_version);
}

QString TksPrjInfo::titleOf(const std::optional<FileVersion>& version) {
    return QStringLiteral("Kestrum ") + versionText(version);
}

int TksPrjInfo::GetBootMode() const {
    return IniFile(GetIniFileName()).readInteger("PROGRAM", "BootMode", 0);
}

InterfaceLanguage TksPrjInfo::GetInterfaceLanguage() const {
    const QString code = IniFile(GetIniFileName()).readString("PROGRAM", "Language", "ko");
    return interfaceLanguageNamed(code.trimmed()).value_or(InterfaceLanguage::Korean);
}

QString TksPrjInfo::HomePageAddress() const {
    return QString::fromUtf8(
        IniFile(GetIniFileName()).readString("PROGRAM", "HomePage", "https://kestrum.org/"));
}

int TksPrjInfo::OpenDocument(const QString& address) const {
    if (address.isEmpty())
        return 0;
    return QDesktopServices::openUrl(QUrl::fromUserInput(address)) ? 1 : 0;
}

int TksPrjInfo::GoHomePage() const {
    const QString address = HomePageAddress();
    const QString scheme = QUrl::fromUserInput(address).scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        throw PlatformError(
            QCoreApplication::translate("TksPrjInfo", "The home page is not a web address: %1").arg(address));
    return OpenDocument(address);
}

bool TksPrjInfo::CheckPrevInstance() {
    MutexHandle = std::make_unique<NamedLock>(m_instanceName);
    if (MutexHandle->result() == NamedLock::Result::HeldElsewhere) {
        NotifyPrevInstance();
        return false;
    }
    if (GetBootMode() == 3)
        m_showMainForm = false;
    return true;
}

std::uint32_t TksPrjInfo::GetPrevWindow() const {
    return MappedHwnd->value();
}

void TksPrjInfo::NotifyPrevInstance() const {
    if (const std::uint32_t key = GetPrevWindow())
        InstanceChannel::notify(m_instanceName, key, notifyTimeoutMs);
}

void TksPrjInfo::PublishMainWindow(QWidget* window) {
    // The process id is unique among running instances, so a stale key of a killed one only
    // names a socket nobody listens on.
    const auto key = static_cast<std::uint32_t>(::getpid());
    m_channel = std::make_unique<InstanceChannel>(m_instanceName, key);
    if (!m_channel->listen())
        return;
    ErrorHandler::connect(m_channel.get(), &InstanceChannel::notified, window, [window] {
        if (!window->isVisible())
            return; // a window started hidden stays hidden
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
    });
    MappedHwnd->setValue(key);
}
