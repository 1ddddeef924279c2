/*
 * Tests TksPrjInfo, which knows the program's folder, version and INI choices and sees to it that
 * one instance runs at a time. The first half builds an info on a temporary folder, often with a
 * small INI file, and compares what it reports. The second half deals with the lock and the
 * published main window: a later start must notice the first, bring its window forward and give
 * up. Lock and shared block are found by the instance name, so the tests use random names, except
 * the last, which needs the real one.
 */
#include "ErrorRecorder.h"
#include "TempProgramFolder.h"
#include "app/ProjectInc.h"
#include "platform/NamedLock.h"
#include "platform/PlatformError.h"
#include "platform/SharedBlock.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>
#include <QWidget>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Twelve hexadecimal digits of a random UUID keep tests and parallel runs from meeting in the same
// lock; Id128 gives the digits without braces or dashes.
QString uniqueInstanceName() {
    return QStringLiteral("KestrumTest-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

} // namespace

class tst_ProjectInc : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void versionText_data();
    void versionText();
    void filesLiveInTheProgramFolder();
    void bootMode_data();
    void bootMode();
    void interfaceLanguage_data();
    void interfaceLanguage();
    void homePageOtherThanTheWebIsRefused_data();
    void homePageOtherThanTheWebIsRefused();
    void secondInstanceNotifiesTheFirst();
    void lockDiesWithItsProcess();
    void staleBlockDoesNotHangAStart();
    void secondProcessExitsAtOnce();
};

void tst_ProjectInc::versionText_data() {
    QTest::addColumn<std::optional<FileVersion>>("version");
    QTest::addColumn<QString>("text");
    QTest::newRow("this build") << TksPrjInfo::defaultVersion() << QStringLiteral("1.0 release 6");
    // The fourth number does not appear in the text: 2, 13, 4, 900 becomes "2.13 release 4".
    QTest::newRow("other") << std::optional<FileVersion>(FileVersion{2, 13, 4, 900})
                           << QStringLiteral("2.13 release 4");
    // Without a version the text is empty, and the title is then "Kestrum " with its trailing
    // blank.
    QTest::newRow("none") << std::optional<FileVersion>() << QString();
}

void tst_ProjectInc::versionText() {
    QFETCH(std::optional<FileVersion>, version);
    QFETCH(QString, text);
    TempProgramFolder folder;
    const TksPrjInfo info(folder.path(), version, uniqueInstanceName());
    QCOMPARE(info.GetVersionText(), text);
    QCOMPARE(info.GetTitle(), QStringLiteral("Kestrum ") + text);
}

void tst_ProjectInc::filesLiveInTheProgramFolder() {
    TempProgramFolder folder;
    // The temporary folder's path ends in a separator. Cutting it off checks that the info puts it
    // back, since file names are appended to the path directly.
    const QString withoutSeparator = folder.path().chopped(1);
    const TksPrjInfo info(withoutSeparator, std::nullopt, uniqueInstanceName());
    QCOMPARE(info.ExePath.path(), folder.path());
    QCOMPARE(info.GetIniFileName(), folder.path() + QStringLiteral("Kestrum.ini"));
    QCOMPARE(info.OpenDocument(QString()), 0);
}

void tst_ProjectInc::bootMode_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("shown");
    QTest::newRow("no file") << QByteArray() << true;
    QTest::newRow("0") << QByteArray("[PROGRAM]\r\nBootMode=0\r\n") << true;
    QTest::newRow("2") << QByteArray("[PROGRAM]\r\nBootMode=2\r\n") << true;
    // Of these values only 3 hides the window; a missing file, other numbers and unreadable text
    // leave it shown. The lower case also checks that section and key are found regardless of
    // case.
    QTest::newRow("3") << QByteArray("[program]\r\nbootmode=3\r\n") << false;
    QTest::newRow("text") << QByteArray("[PROGRAM]\r\nBootMode=three\r\n") << true;
}

void tst_ProjectInc::bootMode() {
    QFETCH(QByteArray, ini);
    QFETCH(bool, shown);
    TempProgramFolder folder;
    if (!ini.isEmpty())
        folder.write(QStringLiteral("Kestrum.ini"), ini);
    TksPrjInfo info(folder.path(), std::nullopt, uniqueInstanceName());
    QVERIFY(info.CheckPrevInstance());
    QCOMPARE(info.ShowMainForm(), shown);
}

void tst_ProjectInc::interfaceLanguage_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<InterfaceLanguage>("language");
    QTest::newRow("no file") << QByteArray() << InterfaceLanguage::Korean;
    QTest::newRow("ko") << QByteArray("[PROGRAM]\r\nLanguage=ko\r\n") << InterfaceLanguage::Korean;
    QTest::newRow("en") << QByteArray("[PROGRAM]\r\nLanguage=en\r\n") << InterfaceLanguage::English;
    // Blanks around the value are ignored. An unknown language, as in the next row, falls back to
    // Korean just as a missing file does.
    QTest::newRow("en padded") << QByteArray("[program]\r\nlanguage= en \r\n") << InterfaceLanguage::English;
    QTest::newRow("unknown") << QByteArray("[PROGRAM]\r\nLanguage=fr\r\n") << InterfaceLanguage::Korean;
}

void tst_ProjectInc::interfaceLanguage() {
    QFETCH(QByteArray, ini);
    QFETCH(InterfaceLanguage, language);
    TempProgramFolder folder;
    if (!ini.isEmpty())
        folder.write(QStringLiteral("Kestrum.ini"), ini);
    const TksPrjInfo info(folder.path(), std::nullopt, uniqueInstanceName());
    QCOMPARE(info.GetInterfaceLanguage(), language);
}

void tst_ProjectInc::homePageOtherThanTheWebIsRefused_data() {
    QTest::addColumn<QString>("address");
    QTest::newRow("local program") << QStringLiteral("/usr/bin/xterm");
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd");
    QTest::newRow("desktop entry") << QStringLiteral("~/Desktop/run.desktop");
    QTest::newRow("other scheme") << QStringLiteral("ftp://example.org/");
}

void tst_ProjectInc::homePageOtherThanTheWebIsRefused() {
    QFETCH(QString, address);
    TempProgramFolder folder;
    folder.write(QStringLiteral("Kestrum.ini"), "[PROGRAM]\r\nHomePage=" + address.toUtf8() + "\r\n");
    const TksPrjInfo info(folder.path(), std::nullopt, uniqueInstanceName());
    // Reading the address does not judge it: it comes back unchanged, with the ~ unexpanded. The
    // refusal comes from GoHomePage.
    QCOMPARE(info.HomePageAddress(), address);
    try {
        info.GoHomePage();
        // Reached only if GoHomePage did not throw. The error that is expected instead has to name
        // the refused address, so that the user can find it in the INI file.
        QFAIL("opened");
    } catch (const PlatformError& error) {
        QVERIFY2(error.text().contains(address), qPrintable(error.text()));
    }
}

void tst_ProjectInc::secondInstanceNotifiesTheFirst() {
    TempProgramFolder folder;
    const QString name = uniqueInstanceName();
    TksPrjInfo first(folder.path(), std::nullopt, name);
    QVERIFY(first.CheckPrevInstance());
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // From here on the window can be found under the instance name, by this info and by others
    // with that name.
    first.PublishMainWindow(&window);
    QVERIFY(first.GetPrevWindow() != 0);

    // Another window asks for the activation, so that the first window has to win it back through
    // the second instance's notice.
    QWidget other;
    other.show();
    other.activateWindow();
    TksPrjInfo second(folder.path(), std::nullopt, name);
    QCOMPARE(second.GetPrevWindow(), first.GetPrevWindow());
    // Both infos live in this process, so the lock must also refuse a second holder within one
    // process, not just one from another.
    QVERIFY(!second.CheckPrevInstance());
    // The activation arrives through the event loop, so the check is repeated until it holds or
    // times out.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QVERIFY(window.isVisible());
}

// Shows that a lock does not outlive a holder that was killed and could not clean up. A forked
// child takes the lock, reports over a pipe and sleeps; the parent checks that the lock is
// refused, kills the child and tries again.
void tst_ProjectInc::lockDiesWithItsProcess() {
    const QString name = uniqueInstanceName();
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t child = ::fork();
    // The child never returns into the test framework: it sleeps with the lock held until the
    // parent kills it, and would otherwise leave through _exit, which skips the exit handlers
    // inherited from the parent.
    if (child == 0) {
        const NamedLock lock(name);
        const char held = lock.result() == NamedLock::Result::Acquired ? '1' : '0';
        (void)::write(ready[1], &held, 1);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    // Blocks until the child has tried the lock, so the check after it cannot run too early.
    QCOMPARE(::read(ready[0], &held, 1), 1);
    QCOMPARE(held, '1');
    // The temporary lock is gone at the end of the statement and cannot disturb the next attempt.
    QCOMPARE(NamedLock(name).result(), NamedLock::Result::HeldElsewhere);

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // SIGKILL ran no destructor in the child, and waitpid made sure it had ended, so the lock has
    // to have come free with the process itself.
    QCOMPARE(NamedLock(name).result(), NamedLock::Result::Acquired);
}

void tst_ProjectInc::staleBlockDoesNotHangAStart() {
    TempProgramFolder folder;
    const QString name = uniqueInstanceName();
    // A killed instance left its key behind while another holds the lock: nobody listens on it.
    SharedBlock block(name + QStringLiteral("Map"));
    block.setValue(0x7FFFFFF0);
    const NamedLock holder(name);
    QCOMPARE(holder.result(), NamedLock::Result::Acquired);

    // Finds the lock held and a key that no window answers to. It must still report the other
    // instance, and within two seconds, instead of waiting for a reply.
    TksPrjInfo second(folder.path(), std::nullopt, name);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!second.CheckPrevInstance());
    QVERIFY(timer.elapsed() < 2000);
}

void tst_ProjectInc::secondProcessExitsAtOnce() {
    // This process plays the running instance under the program's real lock name.
    TempProgramFolder folder;
    // No instance name is given, so the default applies, the one the real executable uses. A
    // Kestrum already running on the desktop therefore makes the test skip.
    TksPrjInfo first(folder.path(), std::nullopt);
    if (!first.CheckPrevInstance())
        QSKIP("a Kestrum instance is running on this desktop");
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    first.PublishMainWindow(&window);
    window.lower();

    QProcess second;
    second.start(QStringLiteral(KESTRUM_EXECUTABLE), {});
    // This process handles no window events while it waits here, so the second one has to end
    // without a reply that needs them. The first window reacts later, while QTRY_COMPARE runs the
    // event loop.
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QTRY_COMPARE(QApplication::activeWindow(), &window);
}

QTEST_MAIN(tst_ProjectInc)
#include "tst_ProjectInc.moc"
