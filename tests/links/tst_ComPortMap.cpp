#include "TempProgramFolder.h"
#include "links/ComPortMap.h"
#include "platform/IniFile.h"
#include "platform/PlatformError.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// A program folder with an adapter folder standing in for /dev/serial/by-id.
struct MapFolder {
    TempProgramFolder folder;
    QString adapters = folder.filePath("by-id");

    MapFolder() { QDir().mkpath(adapters); }

    [[nodiscard]] ComPortMap map() const { return ComPortMap(folder.iniPath(), adapters); }
    [[nodiscard]] QString adapter(const QString& name) const { return adapters + '/' + name; }
    void plugIn(const QString& name) const {
        QFile node(adapter(name));
        QVERIFY(node.open(QIODevice::WriteOnly));
    }
    void pullOut(const QString& name) const { QFile::remove(adapter(name)); }
    [[nodiscard]] QByteArray entry(int number) const {
        return IniFile(folder.iniPath()).readString("Ports", "COM" + QByteArray::number(number));
    }
};

} // namespace

class tst_ComPortMap : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaults_data();
    void defaults();
    void entriesOverrideDefaults();
    void allDevicesAtOnceMatchOneByOne();
    void adaptersKeepTheNumberTheyFirstGot();
    void adaptersSkipNumbersTaken();
    void knownDeviceUnderAnotherNameIsNotNumberedAgain();
    void unwritableIniStillNumbersAdapters();
    void pathKeepsItsNumberOrTakesTheLowestFree();
};

void tst_ComPortMap::defaults_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("device");
    QTest::newRow("COM1") << 1 << "/dev/ttyS0";
    QTest::newRow("COM4") << 4 << "/dev/ttyS3";
    QTest::newRow("COM5 without adapter") << 5 << "";
    QTest::newRow("COM30") << 30 << "";
    QTest::newRow("0") << 0 << "";
    QTest::newRow("31") << 31 << "";
    QTest::newRow("999") << 999 << "";
    QTest::newRow("-1") << -1 << "";
    QTest::newRow("lowest int") << std::numeric_limits<int>::min() << "";
}

void tst_ComPortMap::defaults() {
    QFETCH(int, number);
    QFETCH(QString, device);
    const MapFolder folder;
    QCOMPARE(folder.map().devicePath(number), device);
}

void tst_ComPortMap::entriesOverrideDefaults() {
    const MapFolder folder;
    folder.folder.write("Kestrum.ini", "[ports]\r\ncom2 = /dev/ttyUSB9\r\nCOM12=/dev/ttyACM0\r\n"
                                       "COM31=/dev/ttyS9\r\nCOM0=/dev/ttyS8\r\n");
    const ComPortMap map = folder.map();
    QCOMPARE(map.devicePath(1), "/dev/ttyS0");
    QCOMPARE(map.devicePath(2), "/dev/ttyUSB9");
    QCOMPARE(map.devicePath(12), "/dev/ttyACM0");
    QCOMPARE(map.devicePath(31), ""); // no port beyond the menu, whatever the file says
    QCOMPARE(map.devicePath(0), "");
}

void tst_ComPortMap::allDevicesAtOnceMatchOneByOne() {
    const MapFolder folder;
    folder.folder.write("Kestrum.ini", "[Ports]\r\nCOM2=/dev/ttyUSB9\r\nCOM5=/dev/ttyAMA0\r\n");
    folder.plugIn("usb-A");
    const QStringList all = folder.map().devicePaths();
    QCOMPARE(all.size(), 30);
    QCOMPARE(all.at(1), "/dev/ttyUSB9");
    QCOMPARE(all.at(5), folder.adapter("usb-A"));
    for (int number = 1; number <= 30; ++number)
        QCOMPARE(all.at(number - 1), folder.map().devicePath(number));
}

void tst_ComPortMap::adaptersKeepTheNumberTheyFirstGot() {
    const MapFolder folder;
    folder.plugIn("usb-FTDI_B-if00-port0");
    folder.plugIn("usb-Prolific_A-if00-port0");
    const ComPortMap map = folder.map();
    // Numbered in name order from COM5 on, and recorded.
    QCOMPARE(map.devicePath(5), folder.adapter("usb-FTDI_B-if00-port0"));
    QCOMPARE(map.devicePath(6), folder.adapter("usb-Prolific_A-if00-port0"));
    QCOMPARE(folder.entry(5), folder.adapter("usb-FTDI_B-if00-port0").toLocal8Bit());
    QCOMPARE(folder.entry(6), folder.adapter("usb-Prolific_A-if00-port0").toLocal8Bit());

    // A newcomer that sorts first takes the next free number; the others keep theirs, also
    // while unplugged.
    folder.pullOut("usb-FTDI_B-if00-port0");
    folder.plugIn("usb-CH340_0-port0");
    QCOMPARE(map.devicePath(5), folder.adapter("usb-FTDI_B-if00-port0"));
    QCOMPARE(map.devicePath(7), folder.adapter("usb-CH340_0-port0"));
    QCOMPARE(map.devicePath(8), "");
}

void tst_ComPortMap::adaptersSkipNumbersTaken() {
    const MapFolder folder;
    folder.folder.write("Kestrum.ini", "[Ports]\r\nCOM5=/dev/ttyAMA0\r\nCOM6=/dev/ttyAMA1\r\n");
    folder.plugIn("usb-A");
    QCOMPARE(folder.map().devicePath(7), folder.adapter("usb-A"));
    QCOMPARE(folder.map().devicePath(5), "/dev/ttyAMA0");
}

void tst_ComPortMap::knownDeviceUnderAnotherNameIsNotNumberedAgain() {
    const MapFolder folder;
    const QString node = folder.folder.filePath("ttyUSB0");
    QFile(node).open(QIODevice::WriteOnly);
    QVERIFY(QFile::link(node, folder.adapter("usb-Known-port0")));
    IniFile(folder.folder.iniPath()).writeString("Ports", "COM9", node.toLocal8Bit());

    const ComPortMap map = folder.map();
    QCOMPARE(map.devicePath(9), node);
    QCOMPARE(map.devicePath(5), "");
    QCOMPARE(folder.entry(5), QByteArray());
}

void tst_ComPortMap::unwritableIniStillNumbersAdapters() {
    const MapFolder folder;
    folder.plugIn("usb-A");
    const ComPortMap map(folder.folder.filePath("missing/Kestrum.ini"), folder.adapters);
    QCOMPARE(map.devicePath(5), folder.adapter("usb-A"));
}

QTEST_GUILESS_MAIN(tst_ComPortMap)
#include "tst_ComPortMap.moc"

void tst_ComPortMap::pathKeepsItsNumberOrTakesTheLowestFree() {
    MapFolder f;
    IniFile(f.folder.iniPath()).writeString("Ports", "COM5", "/dev/pts/7");
    f.plugIn("usb-adapter");
    QCOMPARE(f.map().numberFor("/dev/pts/7"), 5);
    QCOMPARE(f.map().numberFor("/dev/ttyS1"), 2);
    QCOMPARE(f.map().numberFor(f.adapter("usb-adapter")), 6);
    // A link to a known device is that device.
    const QString link = f.folder.filePath("link");
    QVERIFY(QFile::link(f.adapter("usb-adapter"), link));
    QCOMPARE(f.map().numberFor(link), 6);
    QCOMPARE(f.map().numberFor("/dev/pts/9"), 7);
    QCOMPARE(f.entry(7), QByteArray("/dev/pts/9"));
    QCOMPARE(f.map().numberFor("/dev/pts/9"), 7);
    for (int number = 8; number <= ComPortMap::LastNumber; ++number)
        IniFile(f.folder.iniPath()).writeString("Ports", "COM" + QByteArray::number(number), "/dev/x");
    QVERIFY_THROWS_EXCEPTION(PlatformError, (void)f.map().numberFor("/dev/pts/10"));
}
