#include "TempProgramFolder.h"
#include "links/RecurringEntry.h"

#include <QTest>

class tst_RecurringEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesItsStartAndItsEndWithTheCount();
    void aConditionThatCameOnceIsItsOneEntry();
};

void tst_RecurringEntry::writesItsStartAndItsEndWithTheCount() {
    TempProgramFolder folder;
    ActivityLog log;
    log.setPath(folder.filePath("Left.Log"));
    RecurringEntry flood;
    for (int i = 0; i < 40; ++i)
        flood.occur(log, QStringLiteral("dropping"));
    QVERIFY(flood.isOn());
    QCOMPARE(flood.count(), 40);
    flood.end(log, QStringLiteral("dropped %1").arg(flood.count()));
    QVERIFY(!flood.isOn());
    flood.end(log, QStringLiteral("ended twice"));
    flood.occur(log, QStringLiteral("again"));

    const QList<QByteArray> lines = folder.read("Left.Log").split('\n');
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[0].endsWith("  dropping\r"));
    QVERIFY(lines[1].endsWith("  dropped 40\r"));
    QVERIFY(lines[2].endsWith("  again\r"));
}

void tst_RecurringEntry::aConditionThatCameOnceIsItsOneEntry() {
    TempProgramFolder folder;
    ActivityLog log;
    log.setPath(folder.filePath("Left.Log"));
    RecurringEntry failure;
    failure.occur(log, QStringLiteral("Cannot open COM3"));
    failure.end(log, QStringLiteral("Ended after 1 times"));
    QCOMPARE(folder.read("Left.Log").count('\n'), 1);
    QVERIFY(!failure.isOn());
}

QTEST_GUILESS_MAIN(tst_RecurringEntry)
#include "tst_RecurringEntry.moc"
