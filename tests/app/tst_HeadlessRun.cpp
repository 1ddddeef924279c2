#include "IoTimeout.h"
#include "PtyPair.h"
#include "TempProgramFolder.h"
#include "codec/DeviceChecks.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <poll.h>
#include <thread>
#include <unistd.h>

// kestrum --run as CI runs it: the built program, no display, real pseudo-terminals as the devices.
class tst_HeadlessRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void examplesRunAgainstTheirDevices_data();
    void examplesRunAgainstTheirDevices();
    void aLateDeviceFailsTheRightStep();
    void aScriptErrorNamesItsLine();
    void theJUnitReportIsWellFormed();
};

namespace {

// What a device answers to what it has received so far; it takes what it answered from `heard`.
using Device = std::function<QByteArray(QByteArray& heard)>;

// Plays a device on the far end of a line, from a thread of its own, until it goes. A slow one
// echoes what it hears at once, as a modem does, and answers after delayMs.
class DeviceOnLine {
public:
    DeviceOnLine(const PtyPair& line, Device device, int delayMs = 0)
        : m_thread([fd = line.masterFd(), device = std::move(device), delayMs](const std::stop_token& stop) {
            const auto put = [fd](QByteArrayView bytes) {
                for (qsizetype done = 0; done < bytes.size();) {
                    const ssize_t n =
                        ::write(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
                    if (n > 0)
                        done += n;
                }
            };
            QByteArray heard;
            while (!stop.stop_requested()) {
                pollfd wait{fd, POLLIN, 0};
                if (::poll(&wait, 1, 20) <= 0)
                    continue;
                char buffer[4096];
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n <= 0)
                    continue;
                heard.append(buffer, n);
                if (delayMs > 0)
                    put(QByteArrayView(buffer, n));
                const QByteArray answer = device(heard);
                if (answer.isEmpty())
                    continue;
                if (delayMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                put(answer);
            }
        }) {}

private:
    std::jthread m_thread;
};

// Answers each whole line that starts with `ask` (CR-ended) by `answer(line)`.
Device lines(std::function<QByteArray(const QByteArray& line)> answer) {
    return [answer = std::move(answer)](QByteArray& heard) {
        QByteArray reply;
        for (qsizetype end = heard.indexOf('\r'); end >= 0; end = heard.indexOf('\r')) {
            reply += answer(heard.left(end));
            heard.remove(0, end + 1);
        }
        return reply;
    };
}

Device modem() {
    return lines([](const QByteArray& line) -> QByteArray {
        if (line == "AT")
            return "\r\nOK\r\n";
        if (line == "ATI")
            return "\r\nKestrum test modem 1.0\r\n\r\nOK\r\n";
        return "\r\nERROR\r\n";
    });
}

// Unit 0x11 holding three registers, with the values of the protocol's own worked example.
Device modbusUnit() {
    return [](QByteArray& heard) -> QByteArray {
        if (heard.size() < 8)
            return {};
        heard.remove(0, 8);
        const QByteArray answer = QByteArray::fromHex("110306022B00000064");
        return answer + LowByteFirst(CalcCrc16Modbus(answer));
    };
}

Device pingPong() {
    return lines([](const QByteArray& line) {
        return line.startsWith("PING ") ? "PONG " + line.mid(5) + "\r" : QByteArray();
    });
}

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program's folder with its two panels on pseudo-terminals (COM3 and COM4).
struct HeadlessFixture {
    HeadlessFixture() {
        folder.write(QStringLiteral("Kestrum.ini"),
                     "[Ports]\r\nCOM3=" + lineA.slavePath().toLocal8Bit() +
                         "\r\nCOM4=" + lineB.slavePath().toLocal8Bit() +
                         "\r\n[comport0]\r\nPort num=3\r\n[comport1]\r\nPort num=4\r\n");
    }
    [[nodiscard]] Run run(const QString& script, const QStringList& more = {}) const {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM")); // no display at all: no GUI may start
        program.setProcessEnvironment(environment);
        program.start(
            QStringLiteral(KESTRUM_EXECUTABLE),
            QStringList{QStringLiteral("--config-dir"), folder.path(), QStringLiteral("--run"), script} +
                more);
        if (!program.waitForFinished(ioTimeout))
            program.kill();
        return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
                QString::fromLocal8Bit(program.readAllStandardOutput()),
                QString::fromLocal8Bit(program.readAllStandardError())};
    }
    [[nodiscard]] QString scriptFile(const QByteArray& text) const {
        folder.write(QStringLiteral("script.lua"), text);
        return folder.filePath(QStringLiteral("script.lua"));
    }

    PtyPair lineA;
    PtyPair lineB;
    TempProgramFolder folder;
};

QString example(const char* name) {
    return QStringLiteral(KESTRUM_SOURCE_DIR "/docs/scripts/") + QLatin1String(name);
}

} // namespace

void tst_HeadlessRun::examplesRunAgainstTheirDevices_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("steps");
    QTest::newRow("AT modem") << example("at-modem.lua") << 2;
    QTest::newRow("Modbus RTU read") << example("modbus-read.lua") << 1;
    QTest::newRow("echo between A and B") << example("echo-a-b.lua") << 2;
    QTest::newRow("soak loop") << example("soak.lua") << 1;
}

void tst_HeadlessRun::examplesRunAgainstTheirDevices() {
    QFETCH(QString, script);
    QFETCH(int, steps);
    HeadlessFixture fixture;
    // Panel A's device for each example; for the echo, a null-modem cable between the two lines.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    std::optional<DeviceOnLine> device;
    std::optional<std::jthread> cable;
    if (name == QLatin1String("AT modem"))
        device.emplace(fixture.lineA, modem());
    else if (name == QLatin1String("Modbus RTU read"))
        device.emplace(fixture.lineA, modbusUnit());
    else if (name == QLatin1String("soak loop"))
        device.emplace(fixture.lineA, pingPong());
    else
        cable.emplace(
            [a = fixture.lineA.masterFd(), b = fixture.lineB.masterFd()](const std::stop_token& stop) {
                while (!stop.stop_requested()) {
                    pollfd ends[2]{{a, POLLIN, 0}, {b, POLLIN, 0}};
                    if (::poll(ends, 2, 20) <= 0)
                        continue;
                    for (int end = 0; end < 2; ++end) {
                        if ((ends[end].revents & POLLIN) == 0)
                            continue;
                        char buffer[4096];
                        const ssize_t n = ::read(ends[end].fd, buffer, sizeof buffer);
                        if (n > 0 && ::write(ends[1 - end].fd, buffer, static_cast<size_t>(n)) != n)
                            return;
                    }
                }
            });
    const Run run = fixture.run(script);
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QCOMPARE(run.out.count(QRegularExpression(QStringLiteral("(?m)^ok \\d+ - "))), steps);
    QVERIFY(run.out.contains(QStringLiteral("1..%1").arg(steps)));
}

void tst_HeadlessRun::aLateDeviceFailsTheRightStep() {
    HeadlessFixture fixture;
    const DeviceOnLine slow(fixture.lineA, modem(), 600);
    const Run run = fixture.run(fixture.scriptFile(R"(
step("in time", function() A:send("AT^M") A:expect("OK", 3000) end)
step("too late", function() A:send("AT^M") A:expect("OK", 200) end)
)"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.out.contains(QStringLiteral("ok 1 - in time")), qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("not ok 2 - too late")), qPrintable(run.out));
    // The report says what was expected and what came instead: the echo, not yet the answer.
    QVERIFY2(run.out.contains(QRegularExpression(QStringLiteral("(?m)^#\\s+arrived:.*AT"))),
             qPrintable(run.out));
}

void tst_HeadlessRun::aScriptErrorNamesItsLine() {
    HeadlessFixture fixture;
    const Run run = fixture.run(fixture.scriptFile("step(\"fine\", function() end)\n\nlocal x = = 1\n"));
    QCOMPARE(run.exitCode, 2);
    QVERIFY2((run.out + run.err).contains(QStringLiteral("script.lua:3")), qPrintable(run.out + run.err));
    QCOMPARE(fixture.run(fixture.folder.filePath(QStringLiteral("missing.lua"))).exitCode, 2);
}

void tst_HeadlessRun::theJUnitReportIsWellFormed() {
    HeadlessFixture fixture;
    const DeviceOnLine device(fixture.lineA, modem());
    const QString report = fixture.folder.filePath(QStringLiteral("report.xml"));
    const Run run = fixture.run(fixture.scriptFile(R"(
step("answers", function() A:send("AT^M") A:expect("OK", 2000) end)
step("fails", function() check(false, "as it should") end)
step("names", function() A:send("ATI^M") A:expect("OK", 2000) end)
)"),
                                {QStringLiteral("--junit"), report});
    QCOMPARE(run.exitCode, 1);
    // Read back by Python's own XML parser, as a CI system would read it.
    QProcess python;
    python.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral(
             "import sys, xml.dom.minidom as m; d = m.parse(sys.argv[1]); "
             "print(len(d.getElementsByTagName('testcase')), len(d.getElementsByTagName('failure')))"),
         report});
    QVERIFY(python.waitForFinished(ioTimeout));
    QCOMPARE(python.exitCode(), 0);
    QCOMPARE(python.readAllStandardOutput().trimmed(), QByteArray("3 1"));
}

QTEST_GUILESS_MAIN(tst_HeadlessRun)
#include "tst_HeadlessRun.moc"
