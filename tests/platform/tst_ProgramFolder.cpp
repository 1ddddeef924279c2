#include "TempProgramFolder.h"
#include "platform/PlatformError.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

class tst_ProgramFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rule_data();
    void rule();
    void installedThroughALink();
    void instanceNamePerFolder();
    void createMakesMissingFolders();
    void createRefusesAFolderThatCannotBe();
};

void tst_ProgramFolder::rule_data() {
    QTest::addColumn<QString>("executableFolder");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("chosenFolder");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("folder");
    const QString user = QStringLiteral("/home/eun/.config/kestrum/");
    QTest::newRow("portable copy") << QStringLiteral("/home/eun/kestrum/build/app") << true << QString()
                                   << false << QStringLiteral("/home/eun/kestrum/build/app/");
    QTest::newRow("installed copy") << QStringLiteral("/usr/bin") << true << QString() << true << user;
    QTest::newRow("installed, named unclean")
        << QStringLiteral("/usr/./bin/") << true << QString() << true << user;
    QTest::newRow("folder the user cannot write")
        << QStringLiteral("/opt/kestrum") << false << QString() << true << user;
    QTest::newRow("chosen over portable")
        << QStringLiteral("/home/eun/kestrum/build/app") << true << QStringLiteral("/srv/bench-a") << false
        << QStringLiteral("/srv/bench-a/");
    QTest::newRow("chosen over installed")
        << QStringLiteral("/usr/bin") << true << QStringLiteral("/srv/bench-a/") << true
        << QStringLiteral("/srv/bench-a/");
    QTest::newRow("chosen relative") << QStringLiteral("/usr/bin") << true << QStringLiteral("bench-b")
                                     << true << QDir::currentPath() + QStringLiteral("/bench-b/");
}

void tst_ProgramFolder::rule() {
    QFETCH(QString, executableFolder);
    QFETCH(bool, writable);
    QFETCH(QString, chosenFolder);
    QFETCH(bool, installed);
    QFETCH(QString, folder);
    const ProgramFolderRule rule{
        .executableFolder = executableFolder,
        .executableFolderWritable = writable,
        .installFolder = QStringLiteral("/usr/bin"),
        .userFolder = QStringLiteral("/home/eun/.config/kestrum"),
        .chosenFolder = chosenFolder,
    };
    QCOMPARE(rule.installed(), installed);
    QCOMPARE(rule.folder().path(), folder);
}

void tst_ProgramFolder::installedThroughALink() {
    TempProgramFolder prefix;
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("usr/bin")));
    QVERIFY(QFile::link(prefix.filePath(QStringLiteral("usr/bin")), prefix.filePath(QStringLiteral("bin"))));
    const ProgramFolderRule rule{
        .executableFolder = prefix.filePath(QStringLiteral("usr/bin")),
        .executableFolderWritable = true,
        .installFolder = prefix.filePath(QStringLiteral("bin")),
        .userFolder = prefix.filePath(QStringLiteral("config")),
        .chosenFolder = QString(),
    };
    QVERIFY(rule.installed());
}

void tst_ProgramFolder::instanceNamePerFolder() {
    TempProgramFolder root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("app")));
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("bench-a")));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("bench-a")), root.filePath(QStringLiteral("link-a"))));
    const auto nameFor = [&root](const QString& chosen) {
        const ProgramFolderRule rule{
            .executableFolder = root.filePath(QStringLiteral("app")),
            .executableFolderWritable = true,
            .installFolder = QStringLiteral("/usr/bin"),
            .userFolder = root.filePath(QStringLiteral("config")),
            .chosenFolder = chosen,
        };
        return rule.instanceName();
    };
    QCOMPARE(nameFor({}), QStringLiteral("Kestrum"));
    // The folder it would take anyway, named: still the one instance.
    QCOMPARE(nameFor(root.filePath(QStringLiteral("app/"))), QStringLiteral("Kestrum"));
    const QString benchA = nameFor(root.filePath(QStringLiteral("bench-a")));
    QVERIFY(benchA.startsWith(QStringLiteral("Kestrum-")));
    QCOMPARE(benchA.size(), 8 + 16);
    QCOMPARE(nameFor(root.filePath(QStringLiteral("link-a"))), benchA);
    QCOMPARE(nameFor(root.filePath(QStringLiteral("bench-a/../bench-a"))), benchA);
    QVERIFY(nameFor(root.filePath(QStringLiteral("bench-b"))) != benchA);
}

void tst_ProgramFolder::createMakesMissingFolders() {
    TempProgramFolder root;
    const ProgramFolder folder(root.filePath(QStringLiteral("home/.config/kestrum")));
    folder.create();
    QVERIFY(QFileInfo(folder.path()).isDir());
    folder.create(); // an existing folder is fine as it is
}

void tst_ProgramFolder::createRefusesAFolderThatCannotBe() {
    TempProgramFolder root;
    root.write(QStringLiteral("file"), "not a folder");
    const QString path = root.filePath(QStringLiteral("file/kestrum"));
    try {
        ProgramFolder(path).create();
        QFAIL("create did not raise");
    } catch (const PlatformError& error) {
        QCOMPARE(error.text(), QStringLiteral("Cannot create the settings folder ") + path);
    }
}

QTEST_GUILESS_MAIN(tst_ProgramFolder)
#include "tst_ProgramFolder.moc"
