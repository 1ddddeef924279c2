#include "SmallDisk.h"
#include "TempProgramFolder.h"
#include "platform/PlatformError.h"
#include "session/SendItemFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <functional>

namespace {

// The text of the error the work raised; empty when it raised none.
QString errorOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const PlatformError& error) {
        return error.text();
    }
    return {};
}

} // namespace

class tst_SendItemFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fileNameJoinsIdentityAndSlot_data();
    void fileNameJoinsIdentityAndSlot();
    void textRoundTripsAsCodePage949WithCrLf();
    void eachKindOfBreakInAFileIsOneLineBreak_data();
    void eachKindOfBreakInAFileIsOneLineBreak();
    void missingFileIsAnEmptySlot();
    void fileThatIsAFolderCannotBeReadOrWritten();
    void fullDiskKeepsTheOldText();
    void fileBeyondTheBoundIsRefused_data();
    void fileBeyondTheBoundIsRefused();
};

void tst_SendItemFile::fileNameJoinsIdentityAndSlot_data() {
    QTest::addColumn<int>("identity");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("name");
    QTest::newRow("A 1") << 0 << 1 << "SendItem01.txt";
    QTest::newRow("A 9") << 0 << 9 << "SendItem09.txt";
    QTest::newRow("B 5") << 1 << 5 << "SendItem15.txt";
}

void tst_SendItemFile::fileNameJoinsIdentityAndSlot() {
    QFETCH(int, identity);
    QFETCH(int, slot);
    QFETCH(QString, name);
    const ProgramFolder folder(QStringLiteral("/opt/kestrum/"));
    QCOMPARE(SendItemFile::SendItemFileName(folder, identity, slot), QStringLiteral("/opt/kestrum/") + name);
}

void tst_SendItemFile::textRoundTripsAsCodePage949WithCrLf() {
    TempProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("SendItem01.txt"));
    // 똠햏 lies outside the common Hangul range: only Microsoft's code page 949 has it.
    const QString text = QStringLiteral("똠햏 한글\n\n:c{41}\nend");
    SendItemFile::save(path, text);
    QCOMPARE(folder.read(QStringLiteral("SendItem01.txt")),
             QByteArray("\x8C\x63\xC1\x64 \xC7\xD1\xB1\xDB\r\n\r\n:c{41}\r\nend"));
    QCOMPARE(SendItemFile::load(path), text);

    SendItemFile::save(path, QString());
    QVERIFY(QFile::exists(path));
    QCOMPARE(folder.read(QStringLiteral("SendItem01.txt")), QByteArray());
}

void tst_SendItemFile::eachKindOfBreakInAFileIsOneLineBreak_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("text");
    QTest::newRow("CR") << QByteArray("A\rB") << "A\nB";
    QTest::newRow("LF") << QByteArray("A\nB") << "A\nB";
    QTest::newRow("CR LF") << QByteArray("A\r\nB") << "A\nB";
    QTest::newRow("LF CR") << QByteArray("A\n\rB") << "A\nB";
    QTest::newRow("CR CR") << QByteArray("A\r\rB") << "A\n\nB";
    QTest::newRow("LF CR LF") << QByteArray("A\n\r\nB") << "A\n\nB";
    QTest::newRow("trailing") << QByteArray("\xC7\xD1\r\n") << "한\n";
}

void tst_SendItemFile::eachKindOfBreakInAFileIsOneLineBreak() {
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    TempProgramFolder folder;
    folder.write(QStringLiteral("SendItem11.txt"), content);
    QCOMPARE(SendItemFile::load(folder.filePath(QStringLiteral("SendItem11.txt"))), text);
}

void tst_SendItemFile::missingFileIsAnEmptySlot() {
    TempProgramFolder folder;
    QCOMPARE(SendItemFile::load(folder.filePath(QStringLiteral("SendItem03.txt"))), QString());
}

void tst_SendItemFile::fileThatIsAFolderCannotBeReadOrWritten() {
    TempProgramFolder folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("SendItem02.txt")));
    const QString path = folder.filePath(QStringLiteral("SendItem02.txt"));
    QVERIFY(errorOf([&] { (void)SendItemFile::load(path); }).contains(QStringLiteral("SendItem02.txt")));
    QVERIFY(errorOf([&] {
                SendItemFile::save(path, QStringLiteral("x"));
            }).contains(QStringLiteral("SendItem02.txt")));
    QVERIFY(QFileInfo(path).isDir());
}

void tst_SendItemFile::fullDiskKeepsTheOldText() {
    SmallDisk disk;
    REQUIRE_SMALL_DISK(disk);
    disk.write(QStringLiteral("SendItem01.txt"), "ATZ\r\nATI");
    disk.fill();
    const QString error =
        errorOf([&] { SendItemFile::save(disk.filePath(QStringLiteral("SendItem01.txt")), "AT&F"); });
    QVERIFY2(error.endsWith(QStringLiteral("no space left on the device")), qPrintable(error));
    QCOMPARE(disk.read(QStringLiteral("SendItem01.txt")), QByteArray("ATZ\r\nATI"));
}

void tst_SendItemFile::fileBeyondTheBoundIsRefused_data() {
    QTest::addColumn<QString>("target"); // empty: a file of MaxBytes + 1 bytes
    QTest::newRow("one byte too many") << QString();
    QTest::newRow("a device that never ends") << QStringLiteral("/dev/zero");
}

void tst_SendItemFile::fileBeyondTheBoundIsRefused() {
    QFETCH(QString, target);
    TempProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("SendItem04.txt"));
    folder.write(QStringLiteral("SendItem03.txt"), QByteArray(SendItemFile::MaxBytes, 'a'));
    QCOMPARE(SendItemFile::load(folder.filePath(QStringLiteral("SendItem03.txt"))).size(),
             SendItemFile::MaxBytes);
    if (target.isEmpty())
        folder.write(QStringLiteral("SendItem04.txt"), QByteArray(SendItemFile::MaxBytes + 1, 'a'));
    else
        QVERIFY(QFile::link(target, path));
    QCOMPARE(
        errorOf([&] { (void)SendItemFile::load(path); }),
        QStringLiteral("The send text \"%1\" is larger than 1048576 bytes; it was not loaded.").arg(path));
}

QTEST_MAIN(tst_SendItemFile)
#include "tst_SendItemFile.moc"
