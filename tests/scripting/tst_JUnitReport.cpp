#include "DevicePanel.h"
#include "scripting/JUnitReport.h"
#include "scripting/ScriptRunner.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

struct Modem {
    ScriptRunner runner{{&device, nullptr}};
    DevicePanel device{runner, 0};

    Modem() {
        device.answer("AT\r", {{10, "OK"}});
        device.answer("AT+SLOW\r", {{300, "OK"}});
    }
};

struct ReadBack {
    QString error;
    QMap<QString, QString> suite; // the testsuite's attributes
    QStringList cases;            // name, then " failure: why" or " error: why"
};

ReadBack readBack(const QString& path) {
    QFile file(path);
    ReadBack read;
    if (!file.open(QIODevice::ReadOnly)) {
        read.error = file.errorString();
        return read;
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"testsuite") {
            for (const QXmlStreamAttribute& attribute : attributes)
                read.suite.insert(attribute.name().toString(), attribute.value().toString());
        } else if (xml.name() == u"testcase") {
            read.cases.append(attributes.value(QLatin1StringView("name")).toString());
        } else if (xml.name() == u"failure" || xml.name() == u"error") {
            read.cases.last() +=
                QStringLiteral(" %1: %2").arg(xml.name(), attributes.value(QLatin1StringView("message")));
        }
    }
    if (xml.hasError())
        read.error = xml.errorString();
    return read;
}

} // namespace

class tst_JUnitReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writtenFromARun_data();
    void writtenFromARun();
};

void tst_JUnitReport::writtenFromARun_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("tests");
    QTest::addColumn<QString>("failures");
    QTest::addColumn<QString>("errors");
    QTest::addColumn<QStringList>("cases");
    QTest::newRow("passed and failed")
        << QByteArray(R"(
        step("modem <AT> & \"OK\"", function() A:send("AT^M") A:expect("OK") end)
        step("late", function() A:send("AT+SLOW^M") A:expect("OK", 50) end)
        step("third", function() end))")
        << "3"
        << "1"
        << "0"
        << QStringList{"modem <AT> & \"OK\"",
                       "late failure: report.lua:3: expect \"OK\" on A: no match within "
                       "50 ms; arrived nothing",
                       "third"};
    QTest::newRow("script error after a step")
        << QByteArray("step('one', function() end)\nnil_call()") << "2"
        << "0"
        << "1"
        << QStringList{"one", "report.lua error: report.lua:2: attempt to call "
                              "a nil value (global 'nil_call')"};
}

void tst_JUnitReport::writtenFromARun() {
    QFETCH(QByteArray, script);
    QFETCH(QString, tests);
    QFETCH(QString, failures);
    QFETCH(QString, errors);
    QFETCH(QStringList, cases);
    Modem modem;
    JUnitReport report(QStringLiteral("report.lua"));
    connect(&modem.runner, &ScriptRunner::stepEnded, [&report](const StepResult& step) { report.add(step); });
    const ScriptRun result = runScript(modem.runner, script, QStringLiteral("report.lua"));
    report.end(result.status, result.message);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(report.xml());
    file.close();

    const ReadBack read = readBack(path);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(read.suite.value(QStringLiteral("name")), QStringLiteral("report.lua"));
    QCOMPARE(read.suite.value(QStringLiteral("tests")), tests);
    QCOMPARE(read.suite.value(QStringLiteral("failures")), failures);
    QCOMPARE(read.suite.value(QStringLiteral("errors")), errors);
    QCOMPARE(read.cases, cases);
}

QTEST_GUILESS_MAIN(tst_JUnitReport)
#include "tst_JUnitReport.moc"
