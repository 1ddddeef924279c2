#include "FifoWatch.h"
#include "PtyPair.h"
#include "platform/FileOpen.h"

#include <QTemporaryDir>
#include <QTest>

class tst_FileOpen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aFifoIsRefusedWithoutWaiting_data();
    void aFifoIsRefusedWithoutWaiting();
    void whatIsNoFileIsRefused();
    void filesAndDevicesOpen();
    void writingMakesOrEmptiesTheFile();
};

void tst_FileOpen::aFifoIsRefusedWithoutWaiting_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("read") << int(QIODevice::ReadOnly);
    QTest::newRow("write") << int(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
}

void tst_FileOpen::aFifoIsRefusedWithoutWaiting() {
    QFETCH(int, mode);
    FifoWatch fifo;
    QVERIFY(fifo.isValid());
    QFile file(fifo.path());
    std::optional<QString> refused;
    QVERIFY2(fifo.returnsAtOnce([&] { refused = FileOpen::open(file, QIODevice::OpenMode(mode)); }),
             "the open waited for the FIFO's other end");
    QCOMPARE(refused, std::optional(QStringLiteral("it is a FIFO (named pipe), not a regular file")));
    QVERIFY(!file.isOpen());
}

void tst_FileOpen::whatIsNoFileIsRefused() {
    QTemporaryDir dir;
    QFile folder(dir.path());
    QCOMPARE(FileOpen::open(folder, QIODevice::ReadOnly), std::optional(QStringLiteral("it is a folder")));
    // A terminal's open may wait for its carrier, and a read from it for a key.
    PtyPair line;
    QVERIFY(line.isValid());
    QFile terminal(line.slavePath());
    QCOMPARE(FileOpen::open(terminal, QIODevice::ReadOnly),
             std::optional(QStringLiteral("it is a terminal, not a regular file")));
    QFile missing(dir.filePath(QStringLiteral("missing")));
    QCOMPARE(FileOpen::open(missing, QIODevice::ReadOnly), std::optional(qt_error_string(ENOENT)));
    QVERIFY(!folder.isOpen() && !terminal.isOpen() && !missing.isOpen());
}

void tst_FileOpen::filesAndDevicesOpen() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plain.txt"));
    {
        QFile plain(path);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("plain");
    }
    QFile plain(path);
    QCOMPARE(FileOpen::open(plain, QIODevice::ReadOnly), std::nullopt);
    QCOMPARE(plain.readAll(), QByteArray("plain"));
    QCOMPARE(plain.fileName(), path);

    QFile zero(QStringLiteral("/dev/zero"));
    QCOMPARE(FileOpen::open(zero, QIODevice::ReadOnly), std::nullopt);
    QCOMPARE(zero.read(4), QByteArray(4, '\0'));
    QFile null(QStringLiteral("/dev/null"));
    QCOMPARE(FileOpen::open(null, QIODevice::WriteOnly | QIODevice::Truncate), std::nullopt);
    QCOMPARE(null.write("gone"), 4);
}

void tst_FileOpen::writingMakesOrEmptiesTheFile() {
    QTemporaryDir dir;
    QFile made(dir.filePath(QStringLiteral("new.log")));
    QCOMPARE(FileOpen::open(made, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered),
             std::nullopt);
    QCOMPARE(made.write("first"), 5);
    made.close();
    QFile emptied(made.fileName());
    QCOMPARE(FileOpen::open(emptied, QIODevice::WriteOnly | QIODevice::Truncate), std::nullopt);
    emptied.close();
    QCOMPARE(QFileInfo(made.fileName()).size(), 0);
}

QTEST_GUILESS_MAIN(tst_FileOpen)
#include "tst_FileOpen.moc"
