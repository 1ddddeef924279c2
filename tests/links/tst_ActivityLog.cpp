#include "SmallDisk.h"
#include "TempProgramFolder.h"
#include "links/ActivityLog.h"

#include <QTest>

class tst_ActivityLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void appendsTimeStampedLines();
    void staysWithinItsLimitKeepingTheNewest();
    void switchedOffOrUnwritableDoesNothing();
    void trimmingOnAFullDiskKeepsTheLog();
};

void tst_ActivityLog::appendsTimeStampedLines() {
    TempProgramFolder folder;
    ActivityLog log;
    log.setPath(folder.filePath("Right.Log"));
    log.add("Open COM3");
    log.add("Close COM3");
    const QList<QByteArray> lines = folder.read("Right.Log").split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].endsWith("  Open COM3\r"));
    QVERIFY(lines[1].endsWith("  Close COM3\r"));
    QVERIFY(
        QDateTime::fromString(QString::fromLatin1(lines[0].left(23)), "yyyy-MM-dd hh:mm:ss.zzz").isValid());
}

void tst_ActivityLog::staysWithinItsLimitKeepingTheNewest() {
    TempProgramFolder folder;
    ActivityLog log(1000);
    log.setPath(folder.filePath("Left.Log"));
    for (int i = 0; i < 200; ++i) {
        log.add(QStringLiteral("event %1").arg(i));
        QVERIFY(folder.read("Left.Log").size() <= 1000);
    }
    const QByteArray content = folder.read("Left.Log");
    QVERIFY(content.endsWith("  event 199\r\n"));
    QVERIFY(!content.contains("  event 0\r\n"));
    QVERIFY(content.size() > 500); // the newer half stays
    for (const QByteArray& line : content.split('\n').mid(0, content.count('\n')))
        QVERIFY2(line.contains("  event "), line); // cut at whole lines
}

void tst_ActivityLog::switchedOffOrUnwritableDoesNothing() {
    TempProgramFolder folder;
    ActivityLog off;
    off.add("nothing");
    ActivityLog nowhere;
    nowhere.setPath(folder.filePath("missing/Left.Log"));
    nowhere.add("nothing"); // must neither raise nor create the folder
    QVERIFY(!QFileInfo::exists(folder.filePath("missing")));
}

void tst_ActivityLog::trimmingOnAFullDiskKeepsTheLog() {
    SmallDisk disk;
    REQUIRE_SMALL_DISK(disk);
    ActivityLog log(1000);
    log.setPath(disk.filePath("Left.Log"));
    while (disk.read("Left.Log").size() < 900)
        log.add("Open COM5");
    const QByteArray before = disk.read("Left.Log");
    disk.fill();
    log.add(QString(200, QLatin1Char('x'))); // past the limit: the older half would go
    QCOMPARE(disk.read("Left.Log"), before);
    QCOMPARE(disk.names(), QStringList{"Left.Log"});
}

QTEST_GUILESS_MAIN(tst_ActivityLog)
#include "tst_ActivityLog.moc"
