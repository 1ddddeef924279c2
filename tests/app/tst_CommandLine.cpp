#include "app/CommandLine.h"

#include <QTest>

class tst_CommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
};

void tst_CommandLine::parse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode"); // -1: the program starts
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("configFolder");
    const QString usage = QStringLiteral("--config-dir <dir>");
    QTest::newRow("nothing") << QStringList{} << -1 << QString() << QString();
    QTest::newRow("folder") << QStringList{"--config-dir", "/srv/a"} << -1 << QString() << "/srv/a";
    QTest::newRow("folder joined") << QStringList{"--config-dir=/srv/b"} << -1 << QString() << "/srv/b";
    QTest::newRow("help") << QStringList{"--help"} << 0 << usage << QString();
    QTest::newRow("help short") << QStringList{"-h"} << 0 << usage << QString();
    QTest::newRow("version") << QStringList{"--version"} << 0 << "Kestrum 1.0 release 6 (1.0.6.52)\n"
                             << QString();
    QTest::newRow("version short") << QStringList{"-v"} << 0 << "Kestrum 1.0 release 6 (1.0.6.52)\n"
                                   << QString();
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << "Unknown option 'bogus'." << QString();
    QTest::newRow("unknown beside help") << QStringList{"--help", "--bogus"} << 2 << usage << QString();
    QTest::newRow("folder missing") << QStringList{"--config-dir"} << 2
                                    << "Missing value after '--config-dir'." << QString();
    QTest::newRow("folder empty") << QStringList{"--config-dir="} << 2 << "--config-dir needs a folder"
                                  << QString();
    QTest::newRow("stray argument") << QStringList{"settings"} << 2 << "Unexpected argument: settings"
                                    << QString();
}

void tst_CommandLine::parse() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, text);
    QFETCH(QString, configFolder);
    arguments.prepend(QStringLiteral("kestrum"));
    const CommandLine commandLine(arguments);
    QCOMPARE(commandLine.exit().has_value(), exitCode >= 0);
    if (commandLine.exit()) {
        QCOMPARE(commandLine.exit()->code, exitCode);
        QVERIFY2(commandLine.exit()->text.contains(text), qPrintable(commandLine.exit()->text));
    }
    QCOMPARE(commandLine.configFolder(), configFolder);
}

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
