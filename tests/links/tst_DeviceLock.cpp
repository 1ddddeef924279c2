#include "links/DeviceLock.h"

#include <QTest>
#include <sys/sysmacros.h>
#include <unistd.h>

class tst_DeviceLock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lockFileNames_data();
    void lockFileNames();
    void lockFilePid_data();
    void lockFilePid();
    void flockHolderPid_data();
    void flockHolderPid();
    void processNameIsTheCommand();
};

void tst_DeviceLock::lockFileNames_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("USB adapter") << "/dev/ttyUSB0" << QStringList{"LCK..ttyUSB0"};
    QTest::newRow("pseudo-terminal") << "/dev/pts/3" << QStringList{"LCK..3", "LCK..pts_3"};
    QTest::newRow("outside /dev") << "/tmp/ttyV0" << QStringList{"LCK..ttyV0"};
}

void tst_DeviceLock::lockFileNames() {
    QFETCH(QString, device);
    QFETCH(QStringList, names);
    QCOMPARE(DeviceLock::lockFileNames(device), names);
}

void tst_DeviceLock::lockFilePid_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("pid"); // 0: none
    QTest::newRow("UUCP, ten columns") << QByteArray("      4242\n") << 4242;
    QTest::newRow("without a line end") << QByteArray("4242") << 4242;
    QTest::newRow("QLockFile's lines") << QByteArray("4242\nkestrum\nbench\n") << 4242;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("binary PID") << QByteArray("\x92\x10\x00\x00", 4) << 0;
    QTest::newRow("not a number") << QByteArray("abc\n") << 0;
    QTest::newRow("negative") << QByteArray("-5\n") << 0;
}

void tst_DeviceLock::lockFilePid() {
    QFETCH(QByteArray, content);
    QFETCH(int, pid);
    const std::optional<pid_t> read = DeviceLock::lockFilePid(content);
    QCOMPARE(read.value_or(0), pid);
}

void tst_DeviceLock::flockHolderPid_data() {
    QTest::addColumn<QByteArray>("locks");
    QTest::addColumn<int>("pid");
    const QByteArray others = "1: POSIX  ADVISORY  WRITE 99 00:1a:7 0 EOF\n"
                              "2: FLOCK  ADVISORY  WRITE 98 00:1a:8 0 EOF\n";
    QTest::newRow("held") << others + "3: FLOCK  ADVISORY  WRITE 4242 00:1a:7 0 EOF\n" << 4242;
    QTest::newRow("waiter after holder")
        << others +
               "3: FLOCK  ADVISORY  WRITE 4242 00:1a:7 0 EOF\n3: -> FLOCK  ADVISORY  WRITE 77 00:1a:7 0 EOF\n"
        << 4242;
    QTest::newRow("only a POSIX lock") << others << 0;
    QTest::newRow("another file system") << QByteArray("3: FLOCK  ADVISORY  WRITE 4242 00:1b:7 0 EOF\n") << 0;
    QTest::newRow("empty") << QByteArray() << 0;
}

void tst_DeviceLock::flockHolderPid() {
    QFETCH(QByteArray, locks);
    QFETCH(int, pid);
    QCOMPARE(DeviceLock::flockHolderPid(locks, makedev(0, 0x1a), 7).value_or(0), pid);
}

void tst_DeviceLock::processNameIsTheCommand() {
    QCOMPARE(DeviceLock::processName(::getpid()), QStringLiteral("tst_DeviceLock (PID %1)").arg(::getpid()));
}

QTEST_GUILESS_MAIN(tst_DeviceLock)
#include "tst_DeviceLock.moc"
