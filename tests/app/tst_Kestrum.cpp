#include "TempProgramFolder.h"
#include "platform/IniFile.h"
#include "platform/NamedLock.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <csignal>

namespace {

const QString executable = QStringLiteral(KESTRUM_EXECUTABLE);

// True once the process has its own handler for SIGTERM, which it installs when its window exists.
bool catchesSigterm(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

} // namespace

// The program as a user starts it: its own process, its exit code and what it prints.
class tst_Kestrum : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void endsAtOnce_data();
    void endsAtOnce();
    void configDirHoldsWhatIsSavedAtClose();
    void oneInstancePerSettingsFolder();

private:
    // Runs with a runtime folder of its own (where the single-instance lock lives) and a home of
    // its own, so it meets neither a running Kestrum nor the user's settings.
    [[nodiscard]] QProcessEnvironment environment() const;

    TempProgramFolder m_home;
    TempProgramFolder m_runtime;
};

void tst_Kestrum::initTestCase() {
    QVERIFY(QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QProcessEnvironment tst_Kestrum::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

void tst_Kestrum::endsAtOnce_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("standardOutput");
    QTest::addColumn<QString>("standardError");
    QTest::newRow("version") << QStringList{"--version"} << false << 0
                             << QStringLiteral("Kestrum 1.0 release 6 (1.0.6.52)\n") << QString();
    QTest::newRow("help") << QStringList{"--help"} << false << 0 << QStringLiteral("--config-dir <dir>")
                          << QString();
    QTest::newRow("Qt's own option and version") << QStringList{"-platform", "offscreen", "--version"} << true
                                                 << 0 << QStringLiteral("Kestrum 1.0 release 6") << QString();
    QTest::newRow("unknown option") << QStringList{"--bogus"} << true << 2 << QString()
                                    << QStringLiteral("Unknown option 'bogus'.\nUsage: ");
    QTest::newRow("unknown option, no display") << QStringList{"--bogus"} << false << 2 << QString()
                                                << QStringLiteral("Unknown option 'bogus'.\nUsage: ");
    QTest::newRow("Qt's own option and a stray one, no display")
        << QStringList{"-style", "fusion", "settings"} << false << 2 << QString()
        << QStringLiteral("Unexpected argument: settings\nUsage: ");
    QTest::newRow("settings folder that cannot be")
        << QStringList{"--config-dir", "/proc/version/kestrum"} << true << 2 << QString()
        << QStringLiteral("Cannot create the settings folder /proc/version/kestrum\n");
}

void tst_Kestrum::endsAtOnce() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, exitCode);
    QFETCH(QString, standardOutput);
    QFETCH(QString, standardError);
    QProcessEnvironment environment = this->environment();
    if (!display) {
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
    }
    // A running instance holds the lock: none of these may notice it.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    const NamedLock running(QStringLiteral("Kestrum"));
    QCOMPARE(running.result(), NamedLock::Result::Acquired);

    QProcess kestrum;
    kestrum.setProcessEnvironment(environment);
    kestrum.start(executable, arguments);
    QVERIFY(kestrum.waitForFinished(10000));
    QCOMPARE(kestrum.exitStatus(), QProcess::NormalExit);
    QCOMPARE(kestrum.exitCode(), exitCode);
    const QString out = QString::fromLocal8Bit(kestrum.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(kestrum.readAllStandardError());
    QVERIFY2(out.contains(standardOutput), qPrintable(out));
    QVERIFY2(err.contains(standardError), qPrintable(err));
    QCOMPARE(out.isEmpty(), exitCode != 0);
}

void tst_Kestrum::configDirHoldsWhatIsSavedAtClose() {
    TempProgramFolder root;
    const QString settings = root.filePath(QStringLiteral("bench/settings"));
    const QString besideExecutable = QFileInfo(executable).absolutePath() + QStringLiteral("/Kestrum.ini");
    const QFileInfo before(besideExecutable);

    QProcess kestrum;
    kestrum.setProcessEnvironment(environment());
    kestrum.start(executable, {QStringLiteral("--config-dir"), settings});
    QVERIFY(kestrum.waitForStarted());
    const QDeadlineTimer deadline(20000);
    while (!catchesSigterm(kestrum.processId()) && !deadline.hasExpired())
        QTest::qWait(20);
    QVERIFY2(catchesSigterm(kestrum.processId()), kestrum.readAllStandardError().constData());
    const IniFile ini(settings + QStringLiteral("/Kestrum.ini"));
    QCOMPARE(ini.readString("comport0", "Baud rate"), QByteArray("115200")); // written at start
    QCOMPARE(ini.readString("comport0", "1"), QByteArray());

    ::kill(static_cast<pid_t>(kestrum.processId()), SIGTERM);
    QVERIFY(kestrum.waitForFinished(10000));
    QCOMPARE(kestrum.exitStatus(), QProcess::NormalExit);
    QCOMPARE(kestrum.exitCode(), 0);
    // The protocol slots are saved when the window closes.
    for (const QByteArray& section : {QByteArray("comport0"), QByteArray("comport1")})
        QVERIFY(!ini.readString(section, "1").isEmpty());
    const QFileInfo after(besideExecutable);
    QCOMPARE(after.exists(), before.exists());
    QCOMPARE(after.lastModified(), before.lastModified());
    QVERIFY(!QFileInfo::exists(m_home.filePath(QStringLiteral(".config/kestrum"))));
}

void tst_Kestrum::oneInstancePerSettingsFolder() {
    TempProgramFolder root;
    const QString bench = root.filePath(QStringLiteral("bench"));
    // The default instance runs.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    const NamedLock running(QStringLiteral("Kestrum"));
    QCOMPARE(running.result(), NamedLock::Result::Acquired);

    QProcess first;
    first.setProcessEnvironment(environment());
    first.start(executable, {QStringLiteral("--config-dir"), bench});
    QVERIFY(first.waitForStarted());
    const QDeadlineTimer deadline(20000);
    while (!catchesSigterm(first.processId()) && !deadline.hasExpired() && first.state() == QProcess::Running)
        QTest::qWait(20);
    QVERIFY2(catchesSigterm(first.processId()), first.readAllStandardError().constData());

    // A second start on the same folder, named another way, hands over and ends.
    QProcess second;
    second.setProcessEnvironment(environment());
    second.start(executable, {QStringLiteral("--config-dir"), bench + QStringLiteral("/../bench/")});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(first.state() == QProcess::Running);

    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    QVERIFY(first.waitForFinished(10000));
    QCOMPARE(first.exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_Kestrum)
#include "tst_Kestrum.moc"
