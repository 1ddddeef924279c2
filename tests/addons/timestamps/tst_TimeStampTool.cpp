#include "ServedSession.h"
#include "addons/timestamps/TimeStampTool.h"
#include "platform/IniFile.h"
#include "session/ResponseClock.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

class tst_TimeStampTool : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aMarkIsDueAfterSilence_data();
    void aMarkIsDueAfterSilence();
    void theMarkShowsTheReadTime();
    void theAnswerIsMarkedWithItsResponseTime();
    void responseTimeIsClearedWhenNoAnswerCame();
    void theSwitchIsKeptInTheIni();
};

namespace {

// The tool on a served session, with the marks it asks for.
struct Stamping {
    explicit Stamping(const QByteArray& settings = "Time stamps=1\r\n") {
        served.folder.write(QStringLiteral("Kestrum.ini"), "[comport0]\r\n" + settings);
        tool = std::make_unique<TimeStampTool>(served.context);
        QObject::connect(tool.get(), &TimeStampTool::markDue, [this](const QString& mark) { marks << mark; });
    }
    // A block read `afterMs` after the last one, handed round the bus as the link would.
    void receive(qint64 afterMs) {
        lastUs += afterMs * 1000;
        served.session.bus().deliver(RxBlock{"x", ReadTime{lastUs, 0}, nullptr});
    }

    ServedSession served;
    std::unique_ptr<TimeStampTool> tool;
    QStringList marks;
    qint64 lastUs = ReadTime::now().monotonicUs;
};

const QRegularExpression plainMark(QStringLiteral(R"(^\[\d\d:\d\d:\d\d\.\d\d\d\] $)"));
const QRegularExpression answerMark(QStringLiteral(R"(^\[\d\d:\d\d:\d\d\.\d\d\d \+\d+\.\d\d\d ms\] $)"));

} // namespace

void tst_TimeStampTool::aMarkIsDueAfterSilence_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QList<int>>("gapsMs");
    QTest::addColumn<QList<bool>>("marked");
    const QByteArray on = "Time stamps=1\r\n";
    QTest::newRow("the first block") << on << QList<int>{0} << QList<bool>{true};
    QTest::newRow("the default gap of 20 ms")
        << on << QList<int>{0, 19, 20, 5} << QList<bool>{true, false, true, false};
    QTest::newRow("a gap of its own") << on + "Time stamp gap=100\r\n"
                                      << QList<int>{0, 99, 100} << QList<bool>{true, false, true};
    QTest::newRow("no gap: every block") << on + "Time stamp gap=0\r\n"
                                         << QList<int>{0, 0, 0} << QList<bool>{true, true, true};
    QTest::newRow("a gap below 0 is none") << on + "Time stamp gap=-5\r\n"
                                           << QList<int>{0, 0} << QList<bool>{true, true};
    QTest::newRow("stamps off") << QByteArray() << QList<int>{0, 50} << QList<bool>{false, false};
}

void tst_TimeStampTool::aMarkIsDueAfterSilence() {
    QFETCH(QByteArray, settings);
    QFETCH(QList<int>, gapsMs);
    QFETCH(QList<bool>, marked);
    Stamping stamping(settings);
    for (qsizetype i = 0; i < gapsMs.size(); ++i) {
        stamping.marks.clear();
        stamping.receive(gapsMs[i]);
        QVERIFY2(stamping.marks.size() == (marked[i] ? 1 : 0), qPrintable(QString::number(i)));
    }
}

void tst_TimeStampTool::theMarkShowsTheReadTime() {
    Stamping stamping;
    const QDateTime read(QDate(2001, 2, 3), QTime(4, 5, 6, 789));
    stamping.served.session.bus().deliver(
        RxBlock{"x", ReadTime{stamping.lastUs, read.toMSecsSinceEpoch() * 1000}, nullptr});
    QCOMPARE(stamping.marks, QStringList{QStringLiteral("[04:05:06.789] ")});
}

// Over the link: the send's echo, then the answer with the time it took.
void tst_TimeStampTool::theAnswerIsMarkedWithItsResponseTime() {
    Stamping stamping("Time stamps=1\r\nTime stamp gap=0\r\n");
    QVERIFY(stamping.served.attached());
    QSignalSpy response(stamping.tool.get(), &TimeStampTool::responseTimeChanged);
    stamping.tool->markEcho();
    QCOMPARE(stamping.marks.size(), 1);
    QVERIFY2(plainMark.match(stamping.marks.constFirst()).hasMatch(),
             qPrintable(stamping.marks.constFirst()));

    stamping.served.session.activeTransmitter()->send("ask", Transmitter::Origin::Frame);
    QVERIFY(stamping.served.peer.waitForReadyRead(ioTimeout));
    stamping.served.peer.readAll();
    stamping.served.peer.write("reply");
    QTRY_COMPARE_WITH_TIMEOUT(stamping.marks.size(), 2, ioTimeout);
    QVERIFY2(answerMark.match(stamping.marks.at(1)).hasMatch(), qPrintable(stamping.marks.at(1)));
    QCOMPARE(response.size(), 1);
    const QString shown = response.constFirst().constFirst().toString();
    QVERIFY2(QRegularExpression(QStringLiteral(R"(^응답 시간 \d+\.\d\d\d ms$)")).match(shown).hasMatch(),
             qPrintable(shown));
}

void tst_TimeStampTool::responseTimeIsClearedWhenNoAnswerCame() {
    Stamping stamping;
    QVERIFY(stamping.served.attached());
    stamping.served.session.responseClock().setLimitMs(50);
    QSignalSpy response(stamping.tool.get(), &TimeStampTool::responseTimeChanged);
    stamping.served.session.activeTransmitter()->send("ask", Transmitter::Origin::Frame);
    QVERIFY(response.wait(ioTimeout));
    QCOMPARE(response.constFirst().constFirst().toString(), QString());
}

void tst_TimeStampTool::theSwitchIsKeptInTheIni() {
    Stamping stamping(QByteArray{});
    QAction* entry = stamping.served.context.entry(QStringLiteral("mnTimeStamps"));
    QVERIFY(entry);
    QCOMPARE(stamping.served.context.entries.constFirst().first, ToolMenu::Caption);
    QVERIFY(!entry->isChecked());
    const IniFile ini(stamping.served.folder.iniPath());
    entry->trigger();
    QVERIFY(stamping.tool->isOn());
    QCOMPARE(ini.readString("comport0", "Time stamps"), QByteArray("1"));
    stamping.tool->markEcho();
    QCOMPARE(stamping.marks.size(), 1);
    entry->trigger();
    QCOMPARE(ini.readString("comport0", "Time stamps"), QByteArray("0"));
    stamping.tool->markEcho();
    QCOMPARE(stamping.marks.size(), 1);
}

QTEST_MAIN(tst_TimeStampTool)
#include "tst_TimeStampTool.moc"
