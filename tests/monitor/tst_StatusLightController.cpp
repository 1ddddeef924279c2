#include "../links/ScriptedLineControl.h"
#include "PtyPair.h"
#include "ReceivedBytes.h"
#include "TempProgramFolder.h"
#include "links/SerialLink.h"
#include "monitor/StatusLightController.h"
#include "platform/IniFile.h"

#include <QTest>
#include <array>
#include <functional>

namespace {

// A serial port on a pseudo-terminal, COM<number> in its own program folder.
struct PtyPort {
    TempProgramFolder folder;
    PtyPair pty;
    SerialLink port;

    explicit PtyPort(int number)
        : port(ComPortMap(folder.iniPath(), folder.filePath("by-id"))) {
        IniFile(folder.iniPath())
            .writeString("Ports", "COM" + QByteArray::number(number), pty.slavePath().toLocal8Bit());
        port.setComNumber(number);
    }
};

} // namespace

class tst_StatusLightController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void monitoringOnAnOpenPortShowsTheLines();
    void lightsFollowTheModemLines_data();
    void lightsFollowTheModemLines();
    void trafficFlashesTxdAndRxd();
    void lineErrorsAndBreaksFlash();
    void monitoringOffPutsAllOutAndIgnoresThePort();
    void monitoringAskedForWhileClosedStartsAtOpen();
    void closingThePortPutsAllOut();
    void rebindingFollowsTheNewPortOnly();

private:
    enum { Cts, Dsr, Dcd, Ring, Txd, Rxd, Error, Break };
    std::array<std::unique_ptr<StatusLight>, 8> m_lights;
    std::unique_ptr<PtyPort> m_serial;
    std::shared_ptr<ScriptedLineControl::State> m_lines;
    std::unique_ptr<StatusLightController> m_controller;

    [[nodiscard]] bool lit(int light) const { return m_lights[light]->isLit(); }
    // Whether the light is lit at the moment the port emits the signal that cause() brings about:
    // a flash is too short to be sure of catching it by polling.
    template <typename Signal>
    [[nodiscard]] bool litOn(Link& port, Signal signal, int light, const std::function<void()>& cause) {
        QObject context;
        bool seen = false;
        bool litThen = false;
        connect(&port, signal, &context, [&] {
            seen = true;
            litThen = lit(light);
        });
        cause();
        return QTest::qWaitFor([&] { return seen; }, 5000) && litThen;
    }
    [[nodiscard]] int litCount() const {
        return int(std::count_if(m_lights.begin(), m_lights.end(), [](const auto& l) { return l->isLit(); }));
    }
};

void tst_StatusLightController::init() {
    for (auto& light : m_lights)
        light = std::make_unique<StatusLight>();
    m_serial = std::make_unique<PtyPort>(3);
    m_lines = std::make_shared<ScriptedLineControl::State>();
    m_serial->port.setLineControl(std::make_unique<ScriptedLineControl>(m_lines));
    m_controller = std::make_unique<StatusLightController>();
    m_controller->setLights({m_lights[Cts].get(), m_lights[Dsr].get(), m_lights[Dcd].get(),
                             m_lights[Ring].get(), m_lights[Txd].get(), m_lights[Rxd].get(),
                             m_lights[Error].get(), m_lights[Break].get()});
    m_controller->setComPort(&m_serial->port);
    // As the receive bus hands the blocks on.
    connect(&m_serial->port, &Link::received, m_controller.get(), &StatusLightController::received);
}

void tst_StatusLightController::cleanup() {
    m_controller.reset();
    m_serial.reset();
    for (auto& light : m_lights)
        light.reset();
}

void tst_StatusLightController::monitoringOnAnOpenPortShowsTheLines() {
    m_serial->port.setOpen(true);
    m_lines->lines = Link::ModemLines{.cts = true, .ri = true, .dcd = true};
    m_lights[Txd]->setLit(true); // whatever was lit goes out first

    m_controller->setMonitoring(true);
    QVERIFY(m_controller->Monitoring());
    QVERIFY(lit(Cts));
    QVERIFY(!lit(Dsr));
    QVERIFY(lit(Dcd));
    QVERIFY(!lit(Ring)); // RING waits for the first look
    QVERIFY(!lit(Txd));
    QTRY_VERIFY(lit(Ring));
}

void tst_StatusLightController::lightsFollowTheModemLines_data() {
    QTest::addColumn<bool>("announced");
    QTest::newRow("changes told by the driver") << true;
    QTest::newRow("changes polled") << false;
}

void tst_StatusLightController::lightsFollowTheModemLines() {
    QFETCH(bool, announced);
    m_lines->announces = announced;
    m_serial->port.setOpen(true);
    m_controller->setMonitoring(true);
    QCOMPARE(litCount(), 0);

    m_lines->setLines(Link::ModemLines{.dsr = true});
    QTRY_VERIFY(lit(Dsr));
    QVERIFY(!lit(Cts));
    m_lines->setLines(Link::ModemLines{.cts = true, .ri = true});
    QTRY_VERIFY(lit(Cts) && lit(Ring) && !lit(Dsr));
    m_lines->setLines(std::nullopt); // a device without status lines shows them low
    QTRY_COMPARE(litCount(), 0);
}

void tst_StatusLightController::trafficFlashesTxdAndRxd() {
    m_serial->port.setOpen(true);
    m_controller->setMonitoring(true);

    QVERIFY(litOn(m_serial->port, &Link::received, Rxd, [&] { m_serial->pty.write("in"); }));
    QVERIFY(!lit(Txd));
    QTRY_VERIFY(!lit(Rxd)); // the flash lapses

    QVERIFY(litOn(m_serial->port, &Link::bytesSent, Txd, [&] { m_serial->port.write("out"); }));
    QTRY_VERIFY(!lit(Txd));
}

void tst_StatusLightController::lineErrorsAndBreaksFlash() {
    m_serial->port.setOpen(true);
    m_controller->setMonitoring(true);

    QVERIFY(litOn(m_serial->port, &Link::lineError, Error, [&] { m_lines->counts.lineErrors = 1; }));
    QVERIFY(!lit(Break));
    QVERIFY(litOn(m_serial->port, &Link::breakDetected, Break, [&] { m_lines->counts.breaks = 1; }));
    QTRY_VERIFY(!lit(Error) && !lit(Break));
}

void tst_StatusLightController::monitoringOffPutsAllOutAndIgnoresThePort() {
    m_serial->port.setOpen(true);
    m_lines->lines = Link::ModemLines{.cts = true, .dsr = true, .ri = true, .dcd = true};
    m_controller->setMonitoring(true);
    QTRY_COMPARE(litCount(), 4);

    m_controller->setMonitoring(false);
    QCOMPARE(litCount(), 0);
    ReceivedBytes received(m_serial->port);
    m_serial->pty.write("in");
    m_lines->counts.lineErrors = 1;
    QTest::qWait(300);
    QCOMPARE(received.take(), QByteArray("in"));
    QCOMPARE(litCount(), 0);
}

void tst_StatusLightController::monitoringAskedForWhileClosedStartsAtOpen() {
    m_lines->lines = Link::ModemLines{.cts = true};
    m_controller->setMonitoring(true);
    QTest::qWait(100);
    QCOMPARE(litCount(), 0);

    m_serial->port.setOpen(true);
    QVERIFY(lit(Cts));
}

void tst_StatusLightController::closingThePortPutsAllOut() {
    m_serial->port.setOpen(true);
    m_lines->lines = Link::ModemLines{.cts = true, .dsr = true, .dcd = true};
    m_controller->setMonitoring(true);
    QCOMPARE(litCount(), 3);

    m_serial->pty.closeMaster(); // the far end goes away
    QTRY_VERIFY(!m_serial->port.isOpen());
    QCOMPARE(litCount(), 0);
    QTest::qWait(300);
    QCOMPARE(litCount(), 0);
    QVERIFY(m_controller->Monitoring()); // and it lights again at the next open
}

void tst_StatusLightController::rebindingFollowsTheNewPortOnly() {
    m_serial->port.setOpen(true);
    m_lines->lines = Link::ModemLines{.cts = true, .dsr = true, .ri = true, .dcd = true};
    m_controller->setMonitoring(true);
    QTRY_COMPARE(litCount(), 4);

    // A port without modem lines of its own, as the TCP link is.
    PtyPort other(4);
    other.port.setOpen(true);
    connect(&other.port, &Link::received, m_controller.get(), &StatusLightController::received);
    m_controller->setComPort(&other.port);
    QCOMPARE(m_controller->ComPort(), &other.port);
    QCOMPARE(litCount(), 0);

    m_serial->pty.write("old");
    QTest::qWait(200);
    QCOMPARE(litCount(), 0);
    QVERIFY(litOn(other.port, &Link::received, Rxd, [&] { other.pty.write("new"); }));

    m_controller->setComPort(&m_serial->port);
    QTRY_COMPARE(litCount(), 4);
}

QTEST_MAIN(tst_StatusLightController)
#include "tst_StatusLightController.moc"
