#include "IoTimeout.h"
#include "PtyPair.h"
#include "Ser2Net.h"
#include "links/ComPortOption.h"
#include "links/TelnetCodec.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>

// termios2 (for a rate without a B constant) and glibc's termios cannot share a file.
#include <asm/termbits.h>
#include <sys/ioctl.h>

// The client machine against Debian's ser2net serving a pseudo-terminal, the settings read back
// from the terminal's termios through the master (the kernel hands the slave's). A pseudo-terminal
// cannot show everything a UART would:
// - DTR and RTS: it has no modem lines; ser2net's TIOCMSET fails there and it sends no answer
//   to SET-CONTROL 8/9/11/12 at all, and answers a query for them with the query's own code.
// - Break: it answers SET-CONTROL 5 and 6 alike with 5, whatever was asked.
// - Data bits and parity: the kernel keeps a pseudo-terminal at 8 bits without parity, whatever is
//   set; ser2net confirms what was asked but answers a query with the 8 bits it reads back.
// So these go unchecked here; the machine's own tests cover their bytes and answers.
namespace {

using Setting = ComPortOption::Setting;

// The client end: a socket driven by the telnet codec, read with bounded blocking waits only.
class RemotePort {
public:
    explicit RemotePort(quint16 port) { m_socket.connectToHost(QHostAddress::LocalHost, port); }

    [[nodiscard]] ComPortOption& comPort() const { return *m_codec.comPort(); }
    [[nodiscard]] TelnetCodec& codec() { return m_codec; }
    [[nodiscard]] const QByteArray& data() const { return m_data; }
    [[nodiscard]] const std::map<Setting, ComPortOption::Answer>& answers() const { return m_answers; }

    bool connected() {
        return m_socket.waitForConnected(ioTimeout) && pumpUntil([this] {
                   return comPort().agreement() == ComPortOption::Agreement::Agreed &&
                          m_codec.sendsBinary() && m_codec.receivesBinary();
               });
    }

    void send(const QByteArray& data) { m_codec.send(data); }

    // Writes what the codec has for the server and reads its answers until done() holds or the
    // I/O deadline passes.
    bool pumpUntil(const std::function<bool()>& done) {
        const QDeadlineTimer deadline(ioTimeout);
        for (;;) {
            const QByteArray outgoing = m_codec.takeOutgoing();
            if (!outgoing.isEmpty())
                m_socket.write(outgoing);
            while (m_socket.bytesToWrite() > 0 && m_socket.waitForBytesWritten(100)) {
            }
            if (done())
                return true;
            if (deadline.hasExpired() || m_socket.state() != QAbstractSocket::ConnectedState)
                return false;
            if (m_socket.waitForReadyRead(20))
                m_data += m_codec.receive(m_socket.readAll());
            for (const auto& answer : comPort().takeNews().answers)
                m_answers.insert_or_assign(answer.setting, answer);
        }
    }

    bool answered(std::initializer_list<Setting> settings) {
        return pumpUntil([&] {
            return std::all_of(settings.begin(), settings.end(),
                               [this](Setting setting) { return m_answers.contains(setting); });
        });
    }

private:
    QTcpSocket m_socket;
    TelnetCodec m_codec{TelnetCodec::Role::ComPortClient};
    QByteArray m_data;
    std::map<Setting, ComPortOption::Answer> m_answers;
};

termios2 termiosOf(const PtyPair& pty) {
    termios2 settings{};
    if (::ioctl(pty.masterFd(), TCGETS2, &settings) != 0)
        qFatal("TCGETS2 on the pseudo-terminal's master failed");
    return settings;
}

} // namespace

class tst_Ser2NetRfc2217 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settingsReachTheDevice_data();
    void settingsReachTheDevice();
    void bytesPassExactlyBothWays();
    void serverComesBackOnItsPort();
};

void tst_Ser2NetRfc2217::settingsReachTheDevice_data() {
    QTest::addColumn<quint32>("rate");
    QTest::addColumn<int>("stopBits");
    QTest::addColumn<int>("flow");
    using S = ComPortOption::StopBits;
    using F = ComPortOption::FlowControl;
    QTest::newRow("250000, 2 stop bits, RTS/CTS")
        << 250000u << static_cast<int>(S::Two) << static_cast<int>(F::RtsCts);
    QTest::newRow("9600, 1 stop bit, XON/XOFF")
        << 9600u << static_cast<int>(S::One) << static_cast<int>(F::XonXoff);
    QTest::newRow("1234567, 2 stop bits, none")
        << 1234567u << static_cast<int>(S::Two) << static_cast<int>(F::None);
}

void tst_Ser2NetRfc2217::settingsReachTheDevice() {
    QFETCH(quint32, rate);
    QFETCH(int, stopBits);
    QFETCH(int, flow);
    PtyPair pty;
    QVERIFY(pty.isValid());
    Ser2Net server(pty.slavePath());
    if (!server.isRunning())
        QSKIP(qPrintable(server.failure()));
    RemotePort client(server.port());
    QVERIFY(client.connected());

    ComPortOption& port = client.comPort();
    port.setModemStateMask(0xFF);
    port.setLineStateMask(ComPortOption::OverrunError | ComPortOption::ParityError |
                          ComPortOption::FramingError | ComPortOption::BreakDetect);
    port.setBaudRate(rate);
    port.setDataSize(8);
    port.setParity(ComPortOption::Parity::None);
    port.setStopBits(static_cast<ComPortOption::StopBits>(stopBits));
    port.setFlowControl(static_cast<ComPortOption::FlowControl>(flow));
    QVERIFY(client.answered(
        {Setting::BaudRate, Setting::DataSize, Setting::Parity, Setting::StopBits, Setting::FlowControl}));

    // The values the server confirms, each as asked.
    for (const auto& [setting, answer] : client.answers())
        QVERIFY2(!answer.refused(), qPrintable(QStringLiteral("setting %1 refused").arg(int(setting))));
    QCOMPARE(port.confirmed(Setting::BaudRate), rate);
    QCOMPARE(port.confirmed(Setting::StopBits), quint32(stopBits));
    QCOMPARE(port.confirmed(Setting::FlowControl), quint32(flow));

    // And the device's own.
    const termios2 device = termiosOf(pty);
    QCOMPARE(device.c_ospeed, rate);
    QCOMPARE(device.c_ispeed, rate);
    QCOMPARE(bool(device.c_cflag & CSTOPB), stopBits == static_cast<int>(ComPortOption::StopBits::Two));
    QCOMPARE(bool(device.c_cflag & CRTSCTS), flow == static_cast<int>(ComPortOption::FlowControl::RtsCts));
    QCOMPARE(bool(device.c_iflag & IXON), flow == static_cast<int>(ComPortOption::FlowControl::XonXoff));
    QCOMPARE(bool(device.c_iflag & IXOFF), flow == static_cast<int>(ComPortOption::FlowControl::XonXoff));
}

// Every byte value twice, each way: IAC doubled on the wire and nothing else changed, CR alone
// included, since binary transmission is agreed both ways.
void tst_Ser2NetRfc2217::bytesPassExactlyBothWays() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    Ser2Net server(pty.slavePath());
    if (!server.isRunning())
        QSKIP(qPrintable(server.failure()));
    RemotePort client(server.port());
    QVERIFY(client.connected());
    client.comPort().setFlowControl(ComPortOption::FlowControl::None);
    QVERIFY(client.answered({Setting::FlowControl}));

    QByteArray all;
    for (int value = 0; value < 256; ++value)
        all.append(static_cast<char>(value));
    const QByteArray twice = all + all;

    client.send(twice);
    QVERIFY(client.pumpUntil([] { return true; }));
    QCOMPARE(pty.read(ioTimeout, twice.size()), twice);

    pty.write(twice);
    QVERIFY(client.pumpUntil([&] { return client.data().size() >= twice.size(); }));
    QCOMPARE(client.data(), twice);
}

// The fixture's restart, as a server that goes and returns: a new session on the same port
// agrees again and sets the device again.
void tst_Ser2NetRfc2217::serverComesBackOnItsPort() {
    PtyPair pty;
    QVERIFY(pty.isValid());
    Ser2Net server(pty.slavePath());
    if (!server.isRunning())
        QSKIP(qPrintable(server.failure()));
    const quint16 port = server.port();
    server.stop();
    QVERIFY(!server.isRunning());
    QVERIFY2(server.start(), qPrintable(server.failure()));
    QCOMPARE(server.port(), port);

    RemotePort client(port);
    QVERIFY(client.connected());
    client.comPort().setBaudRate(57600);
    QVERIFY(client.answered({Setting::BaudRate}));
    QCOMPARE(termiosOf(pty).c_ospeed, 57600u);
}

QTEST_GUILESS_MAIN(tst_Ser2NetRfc2217)
#include "tst_Ser2NetRfc2217.moc"
