#include "scripting/ScriptRunner.h"
#include "scripting/TapReport.h"

#include <QTest>

Q_DECLARE_METATYPE(QList<StepResult>)

namespace {

StepResult passed(int number, const QString& name, double ms) {
    return {number, name, true, {}, {}, {}, ms};
}

} // namespace

class tst_TapReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lines_data();
    void lines();
};

void tst_TapReport::lines_data() {
    QTest::addColumn<QList<StepResult>>("steps");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("passed") << QList<StepResult>{passed(1, "modem answers", 12.44), passed(2, "reset", 1000)}
                            << 0 << QString()
                            << QStringList{"ok 1 - modem answers (12.4 ms)", "ok 2 - reset (1000.0 ms)",
                                           "1..2"};
    QTest::newRow("failed with what arrived")
        << QList<StepResult>{{3, "read registers", false,
                              "m.lua:7: expect \"OK\" on A: no match within 100 ms", "\"OK\"",
                              "\"ERROR\\r\\n\"", 100.26}}
        << 1 << QString()
        << QStringList{"not ok 3 - read registers (100.3 ms)",
                       "#   m.lua:7: expect \"OK\" on A: no match within 100 ms", "#   expected: \"OK\"",
                       "#   arrived:  \"ERROR\\r\\n\"", "1..1"};
    QTest::newRow("a name that would be a directive")
        << QList<StepResult>{passed(1, "case #2\nnext", 0.05)} << 0 << QString()
        << QStringList{"ok 1 - case \\#2 next (0.1 ms)", "1..1"};
    QTest::newRow("a failure over lines")
        << QList<StepResult>{{1, "s", false, "one\ntwo", {}, {}, 1}} << 1 << QString()
        << QStringList{"not ok 1 - s (1.0 ms)", "#   one\n#   two", "1..1"};
    QTest::newRow("script error") << QList<StepResult>{} << 2 << QStringLiteral("m.lua:2: unexpected symbol")
                                  << QStringList{"1..0", "Bail out! m.lua:2: unexpected symbol"};
}

void tst_TapReport::lines() {
    QFETCH(QList<StepResult>, steps);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QStringList, lines);
    TapReport report;
    QStringList written;
    for (const StepResult& step : steps)
        written += report.step(step);
    written += report.end(status, message);
    QCOMPARE(written, lines);
}

QTEST_APPLESS_MAIN(tst_TapReport)
#include "tst_TapReport.moc"
