#include "CaptureLogReader.h"
#include "SmallDisk.h"
#include "addons/capture/CaptureFile.h"
#include "platform/PlatformError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

namespace {

const QDateTime when(QDate(2026, 12, 15), QTime(13, 45, 1, 234));

using Direction = CaptureFile::Direction;

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A limit on the size of files this process writes, as a disk that fills up: writes past it fail.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int);
};

} // namespace

class tst_CaptureFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rawKeepsTheReceivedBytesOnly();
    void textLogLine_data();
    void textLogLine();
    void everyByteReadsBack();
    void writesWaitForTheFlush();
    void aFailedWriteStopsAndKeepsWhatWasWritten();
    void aRemovedFileFailsTheFlush();
    void aFullDiskNamesTheCause();
    void aFileThatCannotBeMadeIsRefused();
    void formatFollowsTheSuffix_data();
    void formatFollowsTheSuffix();

private:
    QTemporaryDir m_dir;
};

void tst_CaptureFile::rawKeepsTheReceivedBytesOnly() {
    const QString path = m_dir.filePath(QStringLiteral("raw.bin"));
    CaptureFile file(path, CaptureFile::Format::Raw);
    file.record(Direction::Received, QByteArray("a\0b", 3), when);
    file.record(Direction::Sent, "zz", when);
    file.record(Direction::Received, "\xFF", when, 1.5);
    file.flush();
    QCOMPARE(contents(path), QByteArray("a\0b\xFF", 4));
}

void tst_CaptureFile::textLogLine_data() {
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<double>("responseMs"); // below 0: none
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("line end marked") << false << QByteArray("OK\r\n") << -1.0
                                     << QByteArray("2026-12-15 13:45:01.234 RX 4 OK<0D><0A>\r\n");
    QTest::newRow("sent, '<' marked")
        << true << QByteArray("<a>") << -1.0 << QByteArray("2026-12-15 13:45:01.234 TX 3 <3C>a>\r\n");
    QTest::newRow("response time") << false << QByteArray("x") << 12.3456
                                   << QByteArray("2026-12-15 13:45:01.234 RX 1 x +12.346 ms\r\n");
    QTest::newRow("zero and high bytes") << false << QByteArray("\0\x7F\x80\xFF", 4) << -1.0
                                         << QByteArray("2026-12-15 13:45:01.234 RX 4 <00><7F><80><FF>\r\n");
    QTest::newRow("blanks kept") << true << QByteArray(" a ") << -1.0
                                 << QByteArray("2026-12-15 13:45:01.234 TX 3  a \r\n");
}

void tst_CaptureFile::textLogLine() {
    QFETCH(bool, sent);
    QFETCH(QByteArray, bytes);
    QFETCH(double, responseMs);
    QFETCH(QByteArray, line);
    const QString path = m_dir.filePath(QStringLiteral("line.log"));
    {
        CaptureFile file(path, CaptureFile::Format::TextLog);
        file.record(sent ? Direction::Sent : Direction::Received, bytes, when,
                    responseMs >= 0 ? std::optional(responseMs) : std::nullopt);
        file.flush();
    }
    QCOMPARE(contents(path), line);
}

void tst_CaptureFile::everyByteReadsBack() {
    const QString path = m_dir.filePath(QStringLiteral("all.log"));
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(static_cast<char>(byte));
    {
        CaptureFile file(path, CaptureFile::Format::TextLog);
        for (qsizetype at = 0; at < all.size(); at += 37)
            file.record(at % 2 ? Direction::Sent : Direction::Received, all.mid(at, 37), when,
                        at % 2 ? std::nullopt : std::optional(0.25));
    }
    const std::optional<QList<CaptureLogLine>> lines = readCaptureLog(contents(path));
    QVERIFY(lines);
    QByteArray back;
    for (qsizetype i = 0; i < lines->size(); ++i) {
        const CaptureLogLine& line = lines->at(i);
        QCOMPARE(line.direction, QByteArray(i % 2 ? "TX" : "RX"));
        QCOMPARE(line.stamp, QByteArray("2026-12-15 13:45:01.234"));
        QCOMPARE(line.responseMs.has_value(), i % 2 == 0);
        back += line.bytes;
    }
    QCOMPARE(back, all);
}

void tst_CaptureFile::writesWaitForTheFlush() {
    const QString path = m_dir.filePath(QStringLiteral("buffered.bin"));
    CaptureFile file(path, CaptureFile::Format::Raw);
    file.record(Direction::Received, "abc", when);
    QCOMPARE(QFileInfo(path).size(), 0);
    // A flood does not pile up: past the flush size the record writes at once.
    file.record(Direction::Received, QByteArray(CaptureFile::FlushSize, 'x'), when);
    QCOMPARE(QFileInfo(path).size(), CaptureFile::FlushSize + 3);
}

void tst_CaptureFile::aFailedWriteStopsAndKeepsWhatWasWritten() {
    const QString path = m_dir.filePath(QStringLiteral("full.bin"));
    const FileSizeLimit limit(1000);
    CaptureFile file(path, CaptureFile::Format::Raw);
    file.record(Direction::Received, QByteArray(600, 'a'), when);
    file.flush();
    file.record(Direction::Received, QByteArray(600, 'b'), when);
    QVERIFY_THROWS_EXCEPTION(PlatformError, file.flush());
    // Stopped: nothing more is taken.
    QVERIFY_THROWS_EXCEPTION(PlatformError, file.flush());
    QVERIFY(contents(path).startsWith(QByteArray(600, 'a')));
}

void tst_CaptureFile::aRemovedFileFailsTheFlush() {
    const QString path = m_dir.filePath(QStringLiteral("removed.log"));
    CaptureFile file(path, CaptureFile::Format::TextLog);
    file.record(Direction::Received, "x", when);
    QVERIFY(QFile::remove(path));
    try {
        file.flush();
        QFAIL("the flush went on into a removed file");
    } catch (const PlatformError& error) {
        QVERIFY2(error.text().contains(QStringLiteral("removed")), qPrintable(error.text()));
    }
}

void tst_CaptureFile::aFileThatCannotBeMadeIsRefused() {
    QVERIFY_THROWS_EXCEPTION(PlatformError, CaptureFile(m_dir.path(), CaptureFile::Format::Raw));
}

void tst_CaptureFile::formatFollowsTheSuffix_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("raw");
    QTest::newRow("bin") << QStringLiteral("/x/a.bin") << true;
    QTest::newRow("BIN") << QStringLiteral("/x/a.BIN") << true;
    QTest::newRow("log") << QStringLiteral("/x/a.log") << false;
    QTest::newRow("none") << QStringLiteral("/x/a") << false;
}

void tst_CaptureFile::formatFollowsTheSuffix() {
    QFETCH(QString, path);
    QFETCH(bool, raw);
    QCOMPARE(CaptureFile::formatFor(path) == CaptureFile::Format::Raw, raw);
}

void tst_CaptureFile::aFullDiskNamesTheCause() {
    SmallDisk disk;
    REQUIRE_SMALL_DISK(disk);
    const QString path = disk.filePath(QStringLiteral("full.bin"));
    CaptureFile file(path, CaptureFile::Format::Raw);
    disk.fill(4096);
    // The disk takes the first page of the block and refuses the rest.
    file.record(Direction::Received, QByteArray(10000, 'a'), when);
    try {
        file.flush();
        QFAIL("the flush should have failed");
    } catch (const PlatformError& error) {
        QCOMPARE(error.text(),
                 QStringLiteral("Capture to \"%1\" stopped: no space left on the device").arg(path));
    }
    QCOMPARE(contents(path), QByteArray(4096, 'a'));
}

QTEST_GUILESS_MAIN(tst_CaptureFile)
#include "tst_CaptureFile.moc"
