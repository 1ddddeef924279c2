#include "app/CommandLine.h"

#include <QTest>

class tst_CommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void startPorts_data();
    void startPorts();
};

void tst_CommandLine::parse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode"); // -1: the program starts
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("configFolder");
    QTest::addColumn<QString>("language"); // empty: the INI file chooses
    const QString usage = QStringLiteral("--config-dir <dir>");
    QTest::newRow("nothing") << QStringList{} << -1 << QString() << QString() << QString();
    QTest::newRow("folder") << QStringList{"--config-dir", "/srv/a"} << -1 << QString() << "/srv/a"
                            << QString();
    QTest::newRow("folder joined") << QStringList{"--config-dir=/srv/b"} << -1 << QString() << "/srv/b"
                                   << QString();
    QTest::newRow("help") << QStringList{"--help"} << 0 << usage << QString() << QString();
    QTest::newRow("help short") << QStringList{"-h"} << 0 << usage << QString() << QString();
    QTest::newRow("version") << QStringList{"--version"} << 0 << "Kestrum 1.0 release 6 (1.0.6.52)\n"
                             << QString() << QString();
    QTest::newRow("version short") << QStringList{"-v"} << 0 << "Kestrum 1.0 release 6 (1.0.6.52)\n"
                                   << QString() << QString();
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << "Unknown option 'bogus'." << QString()
                                    << QString();
    QTest::newRow("unknown beside help")
        << QStringList{"--help", "--bogus"} << 2 << usage << QString() << QString();
    QTest::newRow("folder missing") << QStringList{"--config-dir"} << 2
                                    << "Missing value after '--config-dir'." << QString() << QString();
    QTest::newRow("folder empty") << QStringList{"--config-dir="} << 2 << "--config-dir needs a folder"
                                  << QString() << QString();
    QTest::newRow("stray argument") << QStringList{"settings"} << 2 << "Unexpected argument: settings"
                                    << QString() << QString();
    QTest::newRow("lang en") << QStringList{"--lang", "en"} << -1 << QString() << QString() << "en";
    QTest::newRow("lang ko joined") << QStringList{"--lang=ko"} << -1 << QString() << QString() << "ko";
    QTest::newRow("lang with folder")
        << QStringList{"--config-dir", "/srv/c", "--lang", "en"} << -1 << QString() << "/srv/c"
        << "en";
    QTest::newRow("lang unknown") << QStringList{"--lang", "fr"} << 2 << "--lang takes ko or en, not \"fr\""
                                  << QString() << QString();
    QTest::newRow("lang upper case") << QStringList{"--lang", "EN"} << 2 << "--lang takes ko or en"
                                     << QString() << QString();
    QTest::newRow("lang missing") << QStringList{"--lang"} << 2 << "Missing value after '--lang'."
                                  << QString() << QString();
}

void tst_CommandLine::parse() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, text);
    QFETCH(QString, configFolder);
    QFETCH(QString, language);
    arguments.prepend(QStringLiteral("kestrum"));
    const CommandLine commandLine(arguments);
    QCOMPARE(commandLine.exit().has_value(), exitCode >= 0);
    if (commandLine.exit()) {
        QCOMPARE(commandLine.exit()->code, exitCode);
        QVERIFY2(commandLine.exit()->text.contains(text), qPrintable(commandLine.exit()->text));
    }
    QCOMPARE(commandLine.configFolder(), configFolder);
    QCOMPARE(commandLine.language(), interfaceLanguageNamed(language));
}

void tst_CommandLine::startPorts_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode"); // -1: the program starts
    QTest::addColumn<QString>("portA");
    QTest::addColumn<QString>("portB");
    QTest::newRow("none") << QStringList{} << -1 << QString() << QString();
    QTest::newRow("path for A") << QStringList{"--port", "/dev/pts/3"} << -1 << "/dev/pts/3" << QString();
    QTest::newRow("COM for B") << QStringList{"--port-b=COM5"} << -1 << QString() << "COM5";
    QTest::newRow("both") << QStringList{"--port", "COM1", "--port-b", "10.0.0.5:502"} << -1 << "COM1"
                          << "10.0.0.5:502";
    QTest::newRow("empty") << QStringList{"--port="} << 2 << QString() << QString();
    QTest::newRow("missing") << QStringList{"--port-b"} << 2 << QString() << QString();
}

void tst_CommandLine::startPorts() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, portA);
    QFETCH(QString, portB);
    arguments.prepend(QStringLiteral("kestrum"));
    const CommandLine commandLine(arguments);
    QCOMPARE(commandLine.exit() ? commandLine.exit()->code : -1, exitCode);
    QCOMPARE(commandLine.startPorts()[0], portA);
    QCOMPARE(commandLine.startPorts()[1], portB);
    if (exitCode < 0)
        return;
    QVERIFY(commandLine.exit()->text.contains(QStringLiteral("--port-b <device>")));
}

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
