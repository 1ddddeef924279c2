#include "SmallDisk.h"
#include "platform/FileReplacement.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray original = "what the file held before\r\n";

QByteArray bytesOf(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
}

} // namespace

class tst_FileReplacement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replacesTheFileWhole();
    void fullDiskLeavesTheFileAsItWas_data();
    void fullDiskLeavesTheFileAsItWas();
    void aFailedPieceFailsTheCommit();
    void uncommittedLeavesTheFileAsItWas();
};

void tst_FileReplacement::replacesTheFileWhole() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.txt"));
    QVERIFY(!FileReplacement::replace(path, original).has_value());
    const QByteArray content = bytesOf(100000);
    QCOMPARE(FileReplacement::replace(path, content), std::nullopt);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("file.txt")});
}

void tst_FileReplacement::fullDiskLeavesTheFileAsItWas_data() {
    QTest::addColumn<qint64>("freeBytes");
    QTest::addColumn<qsizetype>("size");
    QTest::newRow("no room at all") << qint64(0) << qsizetype(300);
    // The disk takes the first page and refuses the rest: a short write, with no reason of Qt's.
    QTest::newRow("room for a part") << qint64(4096) << qsizetype(10000);
}

void tst_FileReplacement::fullDiskLeavesTheFileAsItWas() {
    QFETCH(qint64, freeBytes);
    QFETCH(qsizetype, size);
    SmallDisk disk;
    REQUIRE_SMALL_DISK(disk);
    disk.write(QStringLiteral("file.txt"), original);
    disk.fill(freeBytes);

    QCOMPARE(FileReplacement::replace(disk.filePath(QStringLiteral("file.txt")), bytesOf(size)),
             std::optional(QStringLiteral("no space left on the device")));
    QCOMPARE(disk.read(QStringLiteral("file.txt")), original);
    QCOMPARE(disk.names(), QStringList{QStringLiteral("file.txt")});
}

void tst_FileReplacement::aFailedPieceFailsTheCommit() {
    SmallDisk disk;
    REQUIRE_SMALL_DISK(disk);
    disk.write(QStringLiteral("file.txt"), original);
    disk.fill(4096);

    FileReplacement file(disk.filePath(QStringLiteral("file.txt")));
    QVERIFY(file.start());
    QCOMPARE(file.write(bytesOf(3000)), 3000);
    QCOMPARE(file.write(bytesOf(3000)), -1);
    // Once a piece failed, nothing more goes, even what would fit.
    QCOMPARE(file.write("x"), -1);
    QVERIFY(!file.commit());
    QCOMPARE(file.failure(), QStringLiteral("no space left on the device"));
    QCOMPARE(disk.read(QStringLiteral("file.txt")), original);
    QCOMPARE(disk.names(), QStringList{QStringLiteral("file.txt")});
}

void tst_FileReplacement::uncommittedLeavesTheFileAsItWas() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.txt"));
    QVERIFY(!FileReplacement::replace(path, original).has_value());
    {
        FileReplacement file(path);
        QVERIFY(file.start());
        QCOMPARE(file.write("new"), 3);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), original);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("file.txt")});
}

QTEST_GUILESS_MAIN(tst_FileReplacement)
#include "tst_FileReplacement.moc"
