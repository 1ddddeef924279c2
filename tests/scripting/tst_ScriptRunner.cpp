#include "DevicePanel.h"
#include "scripting/ScriptRunner.h"

#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// A runner with a modem-like device on A and a Modbus slave on B.
struct Bench {
    ScriptRunner runner{{&a, &b}};
    DevicePanel a{runner, 0};
    DevicePanel b{runner, 1};

    Bench() {
        a.answer("AT\r", {{30, "AT\r\r\nOK\r\n"}});
        a.answer("ATI\r", {{10, "\r\nKes"}, {20, "trum 1.0\r\n"}, {10, "OK\r\n"}});
        a.answer("AT+SLOW\r", {{400, "\r\nOK\r\n"}});
        a.answer("AT+BUSY\r", {{10, "\r\nBUSY\r\n"}});
        b.answer(QByteArray::fromHex("010300000002c40b"), {{20, QByteArray::fromHex("01030400010002 2a32")}});
    }
};

QStringList stepNames(const QList<StepResult>& steps) {
    QStringList names;
    for (const StepResult& step : steps)
        names.append(QStringLiteral("%1 %2").arg(step.passed ? "ok" : "not ok", step.name));
    return names;
}

} // namespace

class tst_ScriptRunner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exchanges_data();
    void exchanges();
    void lateAnswerFailsItsStepWithWhatArrived_data();
    void lateAnswerFailsItsStepWithWhatArrived();
    void errorsNameFileAndLine_data();
    void errorsNameFileAndLine();
    void sandbox_data();
    void sandbox();
    void runawayScriptsAreEnded_data();
    void runawayScriptsAreEnded();
    void windowStaysLiveWhileAScriptComputes();
    void stopEndsTheScript_data();
    void stopEndsTheScript();
    void panelCallsReachThePanel();
    void pendingOpenWaitsForTheHost_data();
    void pendingOpenWaitsForTheHost();
    void timeSinceTheLastSend();
};

void tst_ScriptRunner::exchanges_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("steps");

    QTest::newRow("plain text") << QByteArray(R"(
        step("at", function()
          A:send("AT^M")
          local got = A:expect("OK", 1000)
          check(got == "OK", "got " .. got)
        end))") << 0 << QStringList{"ok at"};
    QTest::newRow("hex bytes, with the CRC checked") << QByteArray(R"(
        step("read holding registers", function()
          local request = hex"01 03 00 00 00 02"
          A = nil
          B:send_bytes(request .. string.pack("<I2", modbus_crc(request)))
          local answer = B:expect(hex"01 03 04", 1000)
          local rest = B:expect(re"[\x00-\xff]{6}", 1000)
          check(modbus_crc(answer .. rest) == 0, "CRC")
        end))") << 0 << QStringList{"ok read holding registers"};
    QTest::newRow("regular expression over pieces") << QByteArray(R"(
        step("identify", function()
          A:send("ATI^M")
          local name = A:expect(re[[Kestrum [0-9.]+\r\n]], 1000)
          check(name == "Kestrum 1.0\r\n", "got " .. name)
          A:expect("OK\r\n", 1000)
        end))") << 0 << QStringList{"ok identify"};
    QTest::newRow("a regular expression kept for two expects") << QByteArray(R"(
        local ok = re"OK\r\n"
        for _, request in ipairs{"AT^M", "ATI^M"} do
          A:send(request)
          check(A:expect(ok, 1000) == "OK\r\n")
        end)") << 0 << QStringList{};
    QTest::newRow("an answer that came before the expect") << QByteArray(R"(
        A:send("AT^M")
        sleep(100)
        check(A:expect("OK", 0) == "OK"))") << 0 << QStringList{};
    QTest::newRow("a match is consumed") << QByteArray(R"(
        A:send("AT^M")
        A:expect("OK", 1000)
        step("no second OK", function() A:expect("OK", 50) end))")
                                         << 1 << QStringList{"not ok no second OK"};
    QTest::newRow("steps go on after a failed one") << QByteArray(R"(
        step("one", function() check(1 + 1 == 2) end)
        step("two", function() check(false, "two is wrong") end)
        step("three", function() check(crc16("123456789") == 0xBB3D and crc32("123456789") == 0x340BC6D9) end))")
                                                    << 1 << QStringList{"ok one", "not ok two", "ok three"};
    QTest::newRow("step returns whether it passed") << QByteArray(R"(
        local passed = step("fails", function() error("no") end)
        check(passed == false))") << 1 << QStringList{"not ok fails"};
    QTest::newRow("a failed check outside a step")
        << QByteArray(R"(check(false, "top"))") << 1 << QStringList{"not ok test.lua"};
    QTest::newRow("steps do not nest") << QByteArray(R"(
        step("outer", function() step("inner", function() end) end))")
                                       << 1 << QStringList{"not ok outer"};
}

void tst_ScriptRunner::exchanges() {
    QFETCH(int, status);
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, script);
    Bench bench;
    const ScriptRun run = runScript(bench.runner, script);
    QCOMPARE(stepNames(run.steps), steps);
    QCOMPARE(run.status, status);
}

void tst_ScriptRunner::lateAnswerFailsItsStepWithWhatArrived_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("arrived");
    QTest::newRow("late") << QByteArray("AT+SLOW^M") << QStringLiteral("nothing");
    QTest::newRow("wrong") << QByteArray("AT+BUSY^M") << QStringLiteral(R"("\r\nBUSY\r\n")");
}

void tst_ScriptRunner::lateAnswerFailsItsStepWithWhatArrived() {
    QFETCH(QByteArray, request);
    QFETCH(QString, arrived);
    Bench bench;
    const ScriptRun run =
        runScript(bench.runner, "step('modem', function() A:send('AT^M') A:expect('OK\\r\\n') end)\n"
                                "step('answer', function()\n"
                                "  A:send('" +
                                    request +
                                    "')\n"
                                    "  A:expect('OK', 150)\n"
                                    "end)\n"
                                    "step('after', function() end)\n");
    QCOMPARE(run.status, int(ScriptRunner::StepFailed));
    QCOMPARE(stepNames(run.steps), (QStringList{"ok modem", "not ok answer", "ok after"}));
    const StepResult& failed = run.steps.at(1);
    QCOMPARE(failed.number, 2);
    QVERIFY2(failed.why.startsWith(u"test.lua:4: expect \"OK\" on A: no match within 150 ms"),
             qPrintable(failed.why));
    QCOMPARE(failed.expected, QStringLiteral("\"OK\""));
    QCOMPARE(failed.arrived, arrived);
    QVERIFY(failed.milliseconds >= 150 && failed.milliseconds < 5000);
}

void tst_ScriptRunner::errorsNameFileAndLine_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("start");
    QTest::newRow("syntax") << QByteArray("log('a')\nlocal x = = 1\n") << 2
                            << QStringLiteral("scripts/modem.lua:2: unexpected symbol near '='");
    QTest::newRow("runtime, top level") << QByteArray("\n\nundefined_function()\n") << 2
                                        << QStringLiteral("scripts/modem.lua:3: attempt to call a nil value");
    QTest::newRow("bad argument") << QByteArray("A:line{baud = 'fast'}\n") << 2
                                  << QStringLiteral("scripts/modem.lua:1: line: baud = \"fast\"");
    QTest::newRow("a method called as a function")
        << QByteArray("\nA.send('x')\n") << 2
        << QStringLiteral("scripts/modem.lua:2: send: call it on a panel");
    QTest::newRow("bad regular expression")
        << QByteArray("local r = re'(('\n") << 2 << QStringLiteral("scripts/modem.lua:1: re: ");
    QTest::newRow("the panel refuses") << QByteArray("step('s', function()\n\n A:send('x') end)") << 1
                                       << QStringLiteral("scripts/modem.lua:3: port closed");
}

void tst_ScriptRunner::errorsNameFileAndLine() {
    QFETCH(QString, start);
    QFETCH(int, status);
    QFETCH(QByteArray, script);
    Bench bench;
    bench.a.failNext(QStringLiteral("send"), QStringLiteral("port closed"));
    const ScriptRun run = runScript(bench.runner, script, QStringLiteral("scripts/modem.lua"));
    QCOMPARE(run.status, status);
    const QString why = run.status == ScriptRunner::ScriptError ? run.message : run.steps.value(0).why;
    QVERIFY2(why.startsWith(start), qPrintable(why));
}

void tst_ScriptRunner::sandbox_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("allowShell");
    QTest::addColumn<int>("status");
    QTest::newRow("os.execute") << QByteArray("os.execute('touch /tmp/kestrum-sandbox')") << false << 2;
    QTest::newRow("io.popen") << QByteArray("io.popen('id')") << false << 2;
    QTest::newRow("require") << QByteArray("require('socket')") << false << 2;
    QTest::newRow("dofile") << QByteArray("dofile('/etc/passwd')") << false << 2;
    QTest::newRow("binary chunk") << QByteArray("check(load(string.dump(function() end)) == nil)") << false
                                  << 0;
    QTest::newRow("text chunk with an environment")
        << QByteArray("check(load('return x', 'c', 'b', {x = 7})() == 7)") << false << 0;
    QTest::newRow("safe libraries") << QByteArray(
                                           "check(string.rep('a', 2) .. table.concat({1}) .. math.floor(2.5)"
                                           " .. utf8.char(0xAC00) == 'aa12가')")
                                    << false << 0;
    QTest::newRow("allowed shell") << QByteArray("check(os.execute and io.popen and require)") << true << 0;
}

void tst_ScriptRunner::sandbox() {
    QFETCH(int, status);
    QFETCH(QByteArray, script);
    QFETCH(bool, allowShell);
    Bench bench;
    ScriptRunner::Options options;
    options.allowShell = allowShell;
    bench.runner.setOptions(options);
    const ScriptRun run = runScript(bench.runner, script);
    QVERIFY2(run.status == status, qPrintable(run.message));
    if (run.status == ScriptRunner::ScriptError)
        QVERIFY2(run.message.contains(u"a nil value (global '"), qPrintable(run.message));
}

void tst_ScriptRunner::runawayScriptsAreEnded_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("why");
    QTest::newRow("endless loop") << QByteArray("while true do end") << QStringLiteral("time limit of 0.3 s");
    QTest::newRow("endless loop in a step, under pcall")
        << QByteArray(
               "step('spin', function() while true do pcall(function() while true do end end) end end)")
        << QStringLiteral("time limit of 0.3 s");
    QTest::newRow("endless loop in a library's callback")
        << QByteArray("string.gsub('x', 'x', function() while true do end end)")
        << QStringLiteral("time limit of 0.3 s");
    QTest::newRow("1 GiB string") << QByteArray("local s = string.rep('x', 1 << 30)")
                                  << QStringLiteral("memory limit of 64 MiB");
    QTest::newRow("1 GiB string, error caught")
        << QByteArray("pcall(string.rep, 'x', 1 << 30) while true do end")
        << QStringLiteral("memory limit of 64 MiB");
    QTest::newRow("growing table") << QByteArray("local t = {} for i = 1, 1e9 do t[i] = i end")
                                   << QStringLiteral("memory limit of 64 MiB");
    QTest::newRow("finalizer, refused")
        << QByteArray("\nsetmetatable({}, {__gc = function() while true do end end})")
        << QStringLiteral("test.lua:2: setmetatable: finalizers (__gc) are not available");
}

void tst_ScriptRunner::runawayScriptsAreEnded() {
    QFETCH(QString, why);
    QFETCH(QByteArray, script);
    Bench bench;
    ScriptRunner::Options options;
    options.timeoutMs = 300;
    bench.runner.setOptions(options);
    const ScriptRun run = runScript(bench.runner, script);
    QCOMPARE(run.status, int(ScriptRunner::ScriptError));
    QVERIFY2(run.message.contains(why), qPrintable(run.message));
    QVERIFY2(run.elapsedMs < 5000, qPrintable(QString::number(run.elapsedMs)));
}

void tst_ScriptRunner::windowStaysLiveWhileAScriptComputes() {
    Bench bench;
    ScriptRunner::Options options;
    options.timeoutMs = 500;
    bench.runner.setOptions(options);
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(20);
    const ScriptRun run = runScript(bench.runner, "while true do end");
    QCOMPARE(run.status, int(ScriptRunner::ScriptError));
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
}

void tst_ScriptRunner::stopEndsTheScript_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("waiting") << QByteArray("sleep(20000)");
    QTest::newRow("expecting") << QByteArray("A:expect('never', 20000)");
    QTest::newRow("computing") << QByteArray("while true do end");
}

void tst_ScriptRunner::stopEndsTheScript() {
    QFETCH(QByteArray, body);
    Bench bench;
    QTimer::singleShot(50, &bench.runner, &ScriptRunner::stop);
    const ScriptRun run = runScript(bench.runner, "step('wait', function() " + body + " end)");
    QCOMPARE(run.status, int(ScriptRunner::ScriptError));
    QCOMPARE(run.message, QStringLiteral("stopped"));
    QCOMPARE(stepNames(run.steps), QStringList{"not ok wait"});
    QVERIFY(run.elapsedMs < 5000);
}

void tst_ScriptRunner::panelCallsReachThePanel() {
    Bench bench;
    const ScriptRun run = runScript(bench.runner, R"(
        A:line{baud = 19200, data = 7, parity = "even", stop = 2, flow = "rtscts"}
        A:dtr(true) A:rts(50) A:brk() A:brk("~FF")
        A:send_item(3) A:send_frame() panel(2):send_frame("x")
        A:open("/dev/ttyUSB0") A:close()
        log("done", 1, nil, true))");
    QVERIFY2(run.status == 0, qPrintable(run.message));
    QCOMPARE(bench.a.calls, (QStringList{"line", "dtr", "rts", "brk", "brk ~FF", "send_item 3",
                                         "send_frame (editor)", "open /dev/ttyUSB0", "close"}));
    QCOMPARE(bench.b.calls, QStringList{"send_frame x"});
    LineSettings line;
    line.baud = 19200;
    line.dataBits = 7;
    line.parity = LineSettings::Parity::Even;
    line.stopBits = LineSettings::StopBits::Two;
    line.flow = LineSettings::Flow::RtsCts;
    QCOMPARE(bench.a.line, line);
    QCOMPARE(bench.a.dtr, (LineLevel{LineLevel::Kind::On, 0}));
    QCOMPARE(bench.a.rts, (LineLevel{LineLevel::Kind::Pulse, 50}));
    QCOMPARE(run.log, QStringList{"done\t1\tnil\ttrue"});
}

void tst_ScriptRunner::pendingOpenWaitsForTheHost_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("fromInsideOpen");
    QTest::addColumn<int>("status");
    QTest::newRow("opened") << QString() << false << 0;
    QTest::newRow("refused") << QStringLiteral("no such device") << false << 1;
    QTest::newRow("opened, told inside open") << QString() << true << 0;
    QTest::newRow("refused, told inside open") << QStringLiteral("no such device") << true << 1;
}

void tst_ScriptRunner::pendingOpenWaitsForTheHost() {
    QFETCH(int, status);
    QFETCH(QString, failure);
    QFETCH(bool, fromInsideOpen);
    Bench bench;
    bench.a.setOpenPending(true);
    if (fromInsideOpen)
        bench.a.onOpen = [&] { bench.runner.openFinished(0, failure); };
    else
        QTimer::singleShot(50, &bench.runner, [&] { bench.runner.openFinished(0, failure); });
    const ScriptRun run =
        runScript(bench.runner, "step('open', function() A:open('host:23', 5000) log('after open') end)");
    QCOMPARE(run.status, status);
    QCOMPARE(run.log.isEmpty(), !failure.isEmpty());
    if (!failure.isEmpty())
        QCOMPARE(run.steps.value(0).why, QStringLiteral("test.lua:1: open: no such device"));
}

void tst_ScriptRunner::timeSinceTheLastSend() {
    Bench bench;
    const ScriptRun run = runScript(bench.runner, R"(
        A:send("AT^M")
        local _, ms = A:expect("OK", 1000)
        log(ms))");
    QVERIFY2(run.status == 0, qPrintable(run.message));
    const double ms = run.log.value(0).toDouble();
    QVERIFY2(ms >= 29 && ms < 2000, qPrintable(run.log.value(0)));
}

QTEST_GUILESS_MAIN(tst_ScriptRunner)
#include "tst_ScriptRunner.moc"
