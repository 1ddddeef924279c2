#include "SmallDisk.h"
#include "TempProgramFolder.h"
#include "platform/IniFile.h"
#include "platform/PlatformError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

class tst_IniFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsAWindowsFileByteForByte();
    void appendsMissingSectionsAndKeys();
    void readsIntegers_data();
    void readsIntegers();
    void failedWriteRaisesAndLeavesFileAlone();
    void writeThatChangesNothingLeavesTheFileUntouched();
    void fullDiskKeepsTheFileAsItWas();
};

void tst_IniFile::keepsAWindowsFileByteForByte() {
    TempProgramFolder folder;
    // A file as Windows left it: comments, odd case, blanks around '=', CP949 text (한글).
    const QByteArray original = "; settings\r\n"
                                "[PROGRAM]\r\n"
                                "BootMode=0\r\n"
                                "\r\n"
                                "[ComPort0]\r\n"
                                "Port NUM = 3\r\n"
                                "Note=\xC7\xD1\xB1\xDB\r\n"
                                "Unknown=keep me\r\n";
    folder.write("Kestrum.ini", original);
    IniFile ini(folder.iniPath());

    QCOMPARE(ini.readInteger("comport0", "Port num", 0), 3);
    QCOMPARE(ini.readString("COMPORT0", "note"), QByteArray("\xC7\xD1\xB1\xDB"));

    ini.writeInteger("comport0", "port num", 5);
    QByteArray expected = original;
    expected.replace("Port NUM = 3", "Port NUM=5");
    QCOMPARE(folder.read("Kestrum.ini"), expected);

    // Writing the same value again changes nothing further.
    ini.writeInteger("comport0", "Port num", 5);
    QCOMPARE(folder.read("Kestrum.ini"), expected);
}

void tst_IniFile::appendsMissingSectionsAndKeys() {
    TempProgramFolder folder;
    folder.write("Kestrum.ini",
                 "[comport0]\r\nPort num=1\r\n\r\n[other]\nx=1"); // LF-only and no last line end
    IniFile ini(folder.iniPath());

    ini.writeInteger("comport0", "Flow Control", 2);
    ini.writeInteger("comport1", "Baud rate", 9600);
    ini.writeString("other", "y", "2");

    QCOMPARE(folder.read("Kestrum.ini"), QByteArray("[comport0]\r\nPort num=1\r\nFlow Control=2\r\n\r\n"
                                                    "[other]\nx=1\r\ny=2\r\n"
                                                    "[comport1]\r\nBaud rate=9600\r\n"));

    TempProgramFolder empty;
    IniFile fresh(empty.iniPath());
    QCOMPARE(fresh.readInteger("comport0", "Port num", 7), 7);
    fresh.writeInteger("comport0", "Port num", -1);
    QCOMPARE(empty.read("Kestrum.ini"), QByteArray("[comport0]\r\nPort num=-1\r\n"));
}

void tst_IniFile::readsIntegers_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << QByteArray("115200") << 115200;
    QTest::newRow("negative") << QByteArray("-1") << -1;
    QTest::newRow("blanks around") << QByteArray("  42  ") << 42;
    QTest::newRow("dollar hex") << QByteArray("$1F") << 31;
    QTest::newRow("0x hex") << QByteArray("0x10") << 16;
    QTest::newRow("hex pattern") << QByteArray("$FFFFFFFF") << -1;
    QTest::newRow("text") << QByteArray("fast") << 77;
    QTest::newRow("trailing text") << QByteArray("12abc") << 77;
    QTest::newRow("empty") << QByteArray("") << 77;
    QTest::newRow("bare prefix") << QByteArray("$") << 77;
    QTest::newRow("too large") << QByteArray("99999999999") << 77;
    QTest::newRow("fraction") << QByteArray("1.5") << 77;
}

void tst_IniFile::readsIntegers() {
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    TempProgramFolder folder;
    folder.write("Kestrum.ini", "[s]\r\nk=" + value + "\r\n");
    QCOMPARE(IniFile(folder.iniPath()).readInteger("s", "k", 77), expected);
}

void tst_IniFile::failedWriteRaisesAndLeavesFileAlone() {
    TempProgramFolder folder;
    const QString path = folder.filePath("missing-folder/Kestrum.ini");
    IniFile ini(path);
    try {
        ini.writeInteger("s", "k", 1);
        QFAIL("the write should have failed");
    } catch (const PlatformError& error) {
        QCOMPARE(error.text(),
                 QStringLiteral("Unable to write to %1\nSettings will not be kept this session.").arg(path));
    }
    QVERIFY(!QFile::exists(path));
    // Told once: the later writes of the session are skipped without another error.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    ini.writeInteger("s", "k", 2);
    QVERIFY(!QFile::exists(path));
}

void tst_IniFile::writeThatChangesNothingLeavesTheFileUntouched() {
    TempProgramFolder folder;
    folder.write("Kestrum.ini", "[comport0]\r\nBaud rate=9600\r\n");
    const QDateTime past = QDateTime::currentDateTime().addDays(-1);
    {
        QFile file(folder.iniPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(past, QFileDevice::FileModificationTime));
    }
    IniFile ini(folder.iniPath());
    ini.writeInteger("COMPORT0", "baud rate", 9600);
    QCOMPARE(QFileInfo(folder.iniPath()).lastModified(), past);
    ini.writeInteger("comport0", "Baud rate", 19200);
    QVERIFY(QFileInfo(folder.iniPath()).lastModified() > past);
    QCOMPARE(folder.read("Kestrum.ini"), QByteArray("[comport0]\r\nBaud rate=19200\r\n"));
}

void tst_IniFile::fullDiskKeepsTheFileAsItWas() {
    SmallDisk disk;
    REQUIRE_SMALL_DISK(disk);
    const QByteArray settings = "[comport0]\r\nPort num=3\r\nBaud rate=9600\r\n[Ports]\r\n3=/dev/ttyUSB0\r\n";
    disk.write("Kestrum.ini", settings);
    disk.fill();
    IniFile ini(disk.filePath("Kestrum.ini"));
    QVERIFY_THROWS_EXCEPTION(PlatformError, ini.writeInteger("comport0", "Baud rate", 19200));
    QCOMPARE(disk.read("Kestrum.ini"), settings);
    QCOMPARE(disk.names(), QStringList{"Kestrum.ini"});
}

QTEST_GUILESS_MAIN(tst_IniFile)
#include "tst_IniFile.moc"
