#include "PtyPair.h"
#include "ReceivedBytes.h"
#include "ScriptedLineControl.h"
#include "TempProgramFolder.h"
#include "UnprivilegedRun.h"
#include "links/DeviceLock.h"
#include "links/SerialLink.h"
#include "platform/IniFile.h"
#include "platform/PlatformError.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int PortNo = 7;

// A program folder whose [Ports] section points COM numbers at devices, and no USB adapters.
struct PortFolder {
    TempProgramFolder folder;

    void map(int number, const QString& device) const {
        IniFile(folder.iniPath())
            .writeString("Ports", "COM" + QByteArray::number(number), device.toLocal8Bit());
    }
    [[nodiscard]] ComPortMap portMap() const {
        return ComPortMap(folder.iniPath(), folder.filePath("by-id"));
    }
};

// What the far end receives, letting the event loop run meanwhile: the port writes from it.
QByteArray farEndReads(const PtyPair& pty, qsizetype count, int timeoutMs = 3000) {
    QByteArray got;
    const QDeadlineTimer deadline(timeoutMs);
    while (got.size() < count && !deadline.hasExpired()) {
        QTest::qWait(5);
        got += pty.read(1, count - got.size());
    }
    return got;
}

qint64 sumOf(const QSignalSpy& counts) {
    qint64 sum = 0;
    for (const QList<QVariant>& count : counts)
        sum += count.at(0).toLongLong();
    return sum;
}

// The text of the error that opening the port raises; empty when it opened.
QString openError(SerialLink& port) {
    try {
        port.setOpen(true);
    } catch (const PlatformError& error) {
        return error.text();
    }
    return {};
}

termios lineOf(const PtyPair& pty) {
    termios settings{}; // the master reports the slave's settings
    ::tcgetattr(pty.masterFd(), &settings);
    return settings;
}

} // namespace

class tst_SerialLink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void carriesBytesBothWays();
    void startsWithItsOwnLineSettings();
    void appliesLineSettings_data();
    void appliesLineSettings();
    void refusedValueOnOpenPortRaisesAndKeepsThePrevious_data();
    void refusedValueOnOpenPortRaisesAndKeepsThePrevious();
    void refusedValueOnClosedPortFailsTheNextOpen();
    void openFailsCleanly_data();
    void openFailsCleanly();
    void portHeldElsewhereCannotBeOpened();
    void deviceAnotherProgramHoldsIsRefused_data();
    void deviceAnotherProgramHoldsIsRefused();
    void anOpenPortHoldsTheDevicesFlock();
    void missingDeviceIsNamed();
    void deniedDeviceNamesItsGroup();
    void changingComNumberReopensOnTheNewPort();
    void farEndClosingClosesOnce();
    void closedPortRefusesOperations();
    void outputBufferIsBounded();
    void blocksAreBoundedAndLoseNothing();
    void dataEventsComeOneAtATime();
    void breakEndsOnItsTimerWhileEventsRun();
    void closeDuringBreakEndsItQuietly();
    void breakLengthIsBounded();
    void dsrGateHoldsOutputUntilDsrRises();
    void rtsHoldsTheFarEndByAllThatIsHeld();
    void aFloodThroughASlowConsumerHoldsTheFarEndRarely_data();
    void aFloodThroughASlowConsumerHoldsTheFarEndRarely();
    void lineEventsAreReported();
    void activityLogRecordsOpenAndClose();
    void aPseudoTerminalRefusesTheControlLines();
    void aLineRefusedOnAChangeRaisesOnce();
    void anOpenThatKeepsFailingIsLoggedOnceWithItsCount();
    void framesAreNamedAsTheLineRunsThem_data();
    void framesAreNamedAsTheLineRunsThem();
    void activityLogNamesTheLineItRuns_data();
    void activityLogNamesTheLineItRuns();

private:
    std::unique_ptr<PortFolder> m_folder;
    std::unique_ptr<PtyPair> m_pty;
    std::unique_ptr<SerialLink> m_port;
    std::shared_ptr<ScriptedLineControl::State> m_lines;

    void useScriptedLines() {
        m_lines = std::make_shared<ScriptedLineControl::State>();
        m_port->setLineControl(std::make_unique<ScriptedLineControl>(m_lines));
    }
    void openPort() {
        m_port->setComNumber(PortNo);
        m_port->setOpen(true);
    }
};

void tst_SerialLink::init() {
    m_folder = std::make_unique<PortFolder>();
    m_pty = std::make_unique<PtyPair>();
    QVERIFY(m_pty->isValid());
    m_folder->map(PortNo, m_pty->slavePath());
    m_port = std::make_unique<SerialLink>(m_folder->portMap());
}

void tst_SerialLink::cleanup() {
    m_port.reset();
    m_pty.reset();
    m_folder.reset();
    m_lines.reset();
}

void tst_SerialLink::carriesBytesBothWays() {
    QSignalSpy opened(m_port.get(), &Link::openChanged);
    QSignalSpy states(m_port.get(), &Link::stateChanged);
    QSignalSpy sent(m_port.get(), &Link::bytesSent);
    ReceivedBytes received(*m_port);
    openPort();
    QVERIFY(m_port->isOpen());
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toBool(), true);
    QCOMPARE(states.count(), 1);
    QCOMPARE(m_port->state(), Link::State::Open);

    const ReadTime before = ReadTime::now();
    RxBlock first;
    connect(m_port.get(), &Link::received, this, [&](const RxBlock& block) {
        if (first.bytes.isEmpty())
            first = block;
    });
    const QByteArray incoming("OK\r\n\x00\xff\x7f", 7);
    m_pty->write(incoming);
    QTRY_COMPARE(received.size(), incoming.size());
    QCOMPARE(received.take(), incoming);
    QCOMPARE(first.link, m_port.get());
    // Stamped when read, on both clocks.
    QVERIFY(first.time.monotonicUs >= before.monotonicUs);
    QVERIFY(first.time.monotonicUs <= ReadTime::now().monotonicUs);
    QVERIFY(std::abs(first.time.wallUs - before.wallUs) < 5'000'000);

    const QByteArray outgoing("AT&L0\r\n\x00\xfe", 9);
    m_port->write(outgoing);
    QCOMPARE(farEndReads(*m_pty, outgoing.size()), outgoing);
    QTRY_COMPARE(sumOf(sent), outgoing.size());
}

void tst_SerialLink::startsWithItsOwnLineSettings() {
    QCOMPARE(m_port->ComNumber(), 0);
    QCOMPARE(m_port->Baud(), 19200);
    QCOMPARE(m_port->DataBits(), 8);
    QCOMPARE(m_port->Parity(), SerialLink::pNone);
    QCOMPARE(m_port->StopBits(), StopBitCode::One);
    QCOMPARE(m_port->SWFlowOptions(), SerialLink::swfNone);
    QCOMPARE(m_port->HWFlowOptions(), SerialLink::HwFlowOptions());

    openPort();
    const termios line = lineOf(*m_pty);
    QCOMPARE(cfgetospeed(&line), speed_t(B19200));
    QVERIFY(!(line.c_cflag & CSTOPB));
    QVERIFY(!(line.c_cflag & CRTSCTS));
    QVERIFY(!(line.c_iflag & (IXON | IXOFF)));
}

void tst_SerialLink::appliesLineSettings_data() {
    using C = SerialLink;
    QTest::addColumn<bool>("whileOpen");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("stopBits");
    QTest::addColumn<int>("swFlow");
    QTest::addColumn<int>("hwFlow");
    QTest::addColumn<uint>("speed");
    QTest::addColumn<bool>("twoStopBits");
    QTest::addColumn<bool>("xonXoff");
    QTest::addColumn<bool>("rtsCts");

    const int rtsCts = C::hwfUseRTS | C::hwfRequireCTS;
    const int dsrDtr = C::hwfUseRTS | C::hwfRequireDSR;
    for (const bool open : {false, true}) {
        const char* when = open ? "on open port" : "before open";
        QTest::addRow("9600 %s", when)
            << open << 9600 << 1 << int(C::swfNone) << 0 << uint(B9600) << false << false << false;
        QTest::addRow("two stop bits %s", when)
            << open << 115200 << 2 << int(C::swfNone) << 0 << uint(B115200) << true << false << false;
        QTest::addRow("1.5 stop bits %s", when)
            << open << 38400 << 5 << int(C::swfNone) << 0 << uint(B38400) << true << false << false;
        QTest::addRow("XON/XOFF %s", when)
            << open << 19200 << 1 << int(C::swfBoth) << 0 << uint(B19200) << false << true << false;
        QTest::addRow("RTS/CTS %s", when)
            << open << 19200 << 1 << int(C::swfNone) << rtsCts << uint(B19200) << false << false << true;
        // The component runs DSR/DTR itself; the driver sees no handshake.
        QTest::addRow("DSR/DTR %s", when)
            << open << 19200 << 1 << int(C::swfNone) << dsrDtr << uint(B19200) << false << false << false;
    }
    // Stop-bit codes outside the menu (a hand-edited INI file) run two stop bits.
    for (const int code : {0, 3, -1, 7})
        QTest::addRow("stop-bit code %d", code)
            << true << 19200 << code << int(C::swfNone) << 0 << uint(B19200) << true << false << false;
}

void tst_SerialLink::appliesLineSettings() {
    QFETCH(bool, whileOpen);
    QFETCH(int, baud);
    QFETCH(int, stopBits);
    QFETCH(int, swFlow);
    QFETCH(int, hwFlow);
    QFETCH(uint, speed);
    QFETCH(bool, twoStopBits);
    QFETCH(bool, xonXoff);
    QFETCH(bool, rtsCts);

    if (whileOpen)
        openPort();
    m_port->setBaud(baud);
    m_port->setStopBits(StopBitCode(stopBits));
    m_port->setSWFlowOptions(SerialLink::SwFlowOption(swFlow));
    m_port->setHWFlowOptions(SerialLink::HwFlowOptions(hwFlow));
    if (!whileOpen)
        openPort();

    QCOMPARE(m_port->Baud(), baud);
    QCOMPARE(m_port->StopBits(), StopBitCode(stopBits));
    const termios line = lineOf(*m_pty);
    QCOMPARE(uint(cfgetospeed(&line)), speed);
    QCOMPARE(bool(line.c_cflag & CSTOPB), twoStopBits);
    QCOMPARE(bool(line.c_iflag & IXON), xonXoff);
    QCOMPARE(bool(line.c_iflag & IXOFF), xonXoff);
    QVERIFY(!(line.c_iflag & IXANY)); // only XON resumes output
    QCOMPARE(bool(line.c_cflag & CRTSCTS), rtsCts);
}

void tst_SerialLink::refusedValueOnOpenPortRaisesAndKeepsThePrevious_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("value");
    QTest::newRow("baud 0") << "baud" << 0;
    QTest::newRow("baud -9600") << "baud" << -9600;
    QTest::newRow("data bits 9") << "dataBits" << 9;
    QTest::newRow("data bits 4") << "dataBits" << 4;
    QTest::newRow("parity 7") << "parity" << 7;
}

void tst_SerialLink::refusedValueOnOpenPortRaisesAndKeepsThePrevious() {
    QFETCH(QString, setting);
    QFETCH(int, value);
    openPort();
    m_port->setBaud(9600);

    if (setting == "baud")
        QVERIFY_THROWS_EXCEPTION(PlatformError, m_port->setBaud(value));
    else if (setting == "dataBits")
        QVERIFY_THROWS_EXCEPTION(PlatformError, m_port->setDataBits(value));
    else
        QVERIFY_THROWS_EXCEPTION(PlatformError, m_port->setParity(SerialLink::ParityCode(value)));

    QVERIFY(m_port->isOpen());
    QCOMPARE(m_port->Baud(), 9600);
    QCOMPARE(m_port->DataBits(), 8);
    QCOMPARE(m_port->Parity(), SerialLink::pNone);
    const termios line = lineOf(*m_pty);
    QCOMPARE(cfgetospeed(&line), speed_t(B9600));
}

void tst_SerialLink::refusedValueOnClosedPortFailsTheNextOpen() {
    m_port->setDataBits(9); // only stored while closed
    QCOMPARE(m_port->DataBits(), 9);
    QSignalSpy opened(m_port.get(), &Link::openChanged);
    QVERIFY_THROWS_EXCEPTION(PlatformError, openPort());
    QVERIFY(!m_port->isOpen());
    QCOMPARE(opened.count(), 0);

    m_port->setDataBits(8);
    m_port->setOpen(true);
    QVERIFY(m_port->isOpen());
}

void tst_SerialLink::openFailsCleanly_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("no port") << 0;
    QTest::newRow("beyond 30") << 31;
    QTest::newRow("far beyond") << 999;
    QTest::newRow("negative") << -1;
    QTest::newRow("missing device") << 8;
    QTest::newRow("no device assigned") << 12;
}

void tst_SerialLink::openFailsCleanly() {
    QFETCH(int, number);
    m_folder->map(8, m_folder->folder.filePath("ttyGone"));
    QSignalSpy opened(m_port.get(), &Link::openChanged);
    m_port->setComNumber(number);
    try {
        m_port->setOpen(true);
        QFAIL("open did not raise");
    } catch (const PlatformError& error) {
        QVERIFY(error.text().contains(QStringLiteral("COM%1").arg(number)));
    }
    QVERIFY(!m_port->isOpen());
    QCOMPARE(opened.count(), 0);
    QCOMPARE(m_port->ComNumber(), number);
}

void tst_SerialLink::portHeldElsewhereCannotBeOpened() {
    openPort();
    // The same device by another number, once directly and once through a link.
    const QString link = m_folder->folder.filePath("ttyLink");
    QVERIFY(QFile::link(m_pty->slavePath(), link));
    m_folder->map(8, m_pty->slavePath());
    m_folder->map(9, link);
    for (const int number : {PortNo, 8, 9}) {
        SerialLink other(m_folder->portMap());
        other.setComNumber(number);
        const QString text = openError(other);
        QVERIFY2(text.contains(m_pty->slavePath() + QStringLiteral(" is busy")), qPrintable(text));
        QVERIFY(!other.isOpen());
    }
    // The holder is undisturbed.
    m_port->write("still here");
    QCOMPARE(farEndReads(*m_pty, 10), QByteArray("still here"));
}

void tst_SerialLink::deviceAnotherProgramHoldsIsRefused_data() {
    QTest::addColumn<bool>("byLockFile");
    QTest::newRow("flock, as picocom and tio take it") << false;
    QTest::newRow("lock file, as minicom writes it") << true;
}

void tst_SerialLink::deviceAnotherProgramHoldsIsRefused() {
    QFETCH(bool, byLockFile);
    const QString slave = m_pty->slavePath();
    // The other program: this process through a descriptor of its own, or a child named in the
    // lock file.
    QProcess holder;
    std::optional<QFile> lockFile;
    int heldFd = -1;
    if (byLockFile) {
        if (!QFileInfo(QString::fromLatin1(DeviceLock::lockFolder)).isWritable())
            QSKIP("the lock folder is not writable here");
        holder.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(holder.waitForStarted());
        lockFile.emplace(QString::fromLatin1(DeviceLock::lockFolder) + QLatin1Char('/') +
                         DeviceLock::lockFileNames(slave).constLast());
        QVERIFY(lockFile->open(QIODevice::WriteOnly | QIODevice::NewOnly));
        lockFile->write(QByteArray::number(holder.processId()).rightJustified(10, ' ') + '\n');
        lockFile->close();
    } else {
        heldFd = ::open(QFile::encodeName(slave).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        QVERIFY(heldFd >= 0);
        QCOMPARE(::flock(heldFd, LOCK_EX | LOCK_NB), 0);
    }
    m_port->setComNumber(PortNo);
    const QString text = openError(*m_port);
    const QString named = byLockFile ? QStringLiteral("sleep (PID %1)").arg(holder.processId())
                                     : DeviceLock::processName(::getpid());
    if (lockFile)
        lockFile->remove();
    if (heldFd >= 0)
        ::close(heldFd);
    holder.kill();
    holder.waitForFinished();
    QVERIFY2(text.contains(slave + QStringLiteral(" is busy: ") + named + QStringLiteral(" holds it")),
             qPrintable(text));
    QVERIFY(!m_port->isOpen());
    // Once the holder lets go, the port opens.
    m_port->setOpen(true);
    QVERIFY(m_port->isOpen());
}

void tst_SerialLink::anOpenPortHoldsTheDevicesFlock() {
    openPort();
    const int other =
        ::open(QFile::encodeName(m_pty->slavePath()).constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    QVERIFY(other >= 0);
    QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), -1);
    QCOMPARE(errno, EWOULDBLOCK);
    m_port->close();
    QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
}

void tst_SerialLink::missingDeviceIsNamed() {
    const QString gone = m_folder->folder.filePath(QStringLiteral("ttyGone"));
    m_folder->map(8, gone);
    m_port->setComNumber(8);
    const QString text = openError(*m_port);
    QVERIFY2(text.startsWith(QStringLiteral("Cannot open COM8: ") + gone + QStringLiteral(" does not exist")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("[Ports]")));
}

void tst_SerialLink::deniedDeviceNamesItsGroup() {
    const QString slave = m_pty->slavePath();
    // A group of users may use it, as "dialout" may use serial ports; the user, not a member, may not.
    const group* dialout = ::getgrnam("dialout");
    QVERIFY(dialout);
    QCOMPARE(
        ::chown(QFile::encodeName(slave).constData(), -1, ::geteuid() == 0 ? dialout->gr_gid : ::getegid()),
        0);
    QCOMPARE(::chmod(QFile::encodeName(slave).constData(), S_IRGRP | S_IWGRP), 0);
    struct stat device {};
    QCOMPARE(::stat(QFile::encodeName(slave).constData(), &device), 0);
    const QString group = QString::fromLocal8Bit(::getgrgid(device.st_gid)->gr_name);
    // The other user reads the [Ports] section too.
    QVERIFY(QFile::setPermissions(m_folder->folder.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                               QFile::ExeOwner | QFile::ReadOther |
                                                               QFile::ExeOther));

    const UnprivilegedRun run = UnprivilegedRun::of([&] {
        SerialLink port(m_folder->portMap());
        port.setComNumber(PortNo);
        port.setOpen(true);
    });
    if (!run.ran)
        QSKIP("this system does not let the test drop its privileges");
    QVERIFY(run.error);
    QVERIFY2(run.error->startsWith(QStringLiteral("Cannot open COM7: permission denied on ") + slave),
             qPrintable(*run.error));
    QVERIFY2(run.error->contains(QStringLiteral("group \"%1\"").arg(group)), qPrintable(*run.error));
    QVERIFY(run.error->contains(QStringLiteral("log out and in again")));
}

void tst_SerialLink::changingComNumberReopensOnTheNewPort() {
    PtyPair second;
    m_folder->map(8, second.slavePath());
    openPort();
    QSignalSpy opened(m_port.get(), &Link::openChanged);
    m_port->setComNumber(8);
    QVERIFY(m_port->isOpen());
    QCOMPARE(opened.count(), 2); // closed, then open again
    m_port->write("B");
    QCOMPARE(farEndReads(second, 1), QByteArray("B"));
    QCOMPARE(farEndReads(*m_pty, 1, 100), QByteArray());
}

void tst_SerialLink::farEndClosingClosesOnce() {
    openPort();
    QSignalSpy opened(m_port.get(), &Link::openChanged);
    QSignalSpy errors(m_port.get(), &Link::lineError);
    ReceivedBytes received(*m_port);
    m_pty->write("bye");
    QTRY_COMPARE(received.size(), 3);
    m_pty->closeMaster();

    QTRY_VERIFY(!m_port->isOpen());
    QTest::qWait(300); // a read-error storm would show up as more signals here
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toBool(), false);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(received.blocks(), 1);
    QCOMPARE(received.take(), QByteArray("bye")); // nothing received is lost
    QCOMPARE(m_port->state(), Link::State::Lost);
    QVERIFY(!m_port->stateReason().isEmpty());
    QVERIFY_THROWS_EXCEPTION(PlatformError, m_port->write("x"));
}

void tst_SerialLink::closedPortRefusesOperations() {
    try {
        m_port->write("x");
        QFAIL("write on a closed port did not raise");
    } catch (const PlatformError& error) {
        QCOMPARE(error.text(), QStringLiteral("Port not open"));
    }
    QVERIFY_THROWS_EXCEPTION(PlatformError, m_port->sendBreak(1));
    QCOMPARE(m_port->writeRoom(), 0);
    const Link::ModemLines lines = m_port->modemLines();
    QVERIFY(!lines.cts && !lines.dsr && !lines.ri && !lines.dcd);

    openPort();
    m_port->setOpen(false);
    QVERIFY_THROWS_EXCEPTION(PlatformError, m_port->write("x"));
}

void tst_SerialLink::outputBufferIsBounded() {
    useScriptedLines();
    m_lines->lines->dsr = false; // hold everything in the component
    m_port->setHWFlowOptions(SerialLink::hwfRequireDSR);
    openPort();
    QCOMPARE(m_port->writeRoom(), SerialLink::OutBufferSize);

    m_port->write(QByteArray(1000, 'a'));
    QCOMPARE(m_port->writeRoom(), SerialLink::OutBufferSize - 1000);
    QVERIFY_THROWS_EXCEPTION(PlatformError, m_port->write(QByteArray(m_port->writeRoom() + 1, 'b')));
    m_port->write(QByteArray(m_port->writeRoom(), 'c'));
    QCOMPARE(m_port->writeRoom(), 0);

    m_lines->lines->dsr = true;
    const QByteArray all = farEndReads(*m_pty, SerialLink::OutBufferSize);
    QCOMPARE(all.size(), SerialLink::OutBufferSize);
    QCOMPARE(all.left(1000), QByteArray(1000, 'a'));
    QTRY_COMPARE(m_port->writeRoom(), SerialLink::OutBufferSize);
}

void tst_SerialLink::blocksAreBoundedAndLoseNothing() {
    openPort();
    QByteArray sent;
    for (int i = 0; i < 12000; ++i)
        sent += char(i * 7 % 251);
    QByteArray received;
    qsizetype largest = 0;
    connect(m_port.get(), &Link::received, this, [&](const RxBlock& block) {
        largest = std::max(largest, block.bytes.size());
        received += block.bytes;
    });
    m_pty->write(sent);
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), sent.size(), 10000);
    QCOMPARE(received, sent);
    QVERIFY(largest <= SerialLink::InBufferSize);
}

void tst_SerialLink::dataEventsComeOneAtATime() {
    openPort();
    int depth = 0;
    int deepest = 0;
    QByteArray received;
    connect(m_port.get(), &Link::received, this, [&](const RxBlock& block) {
        ++depth;
        deepest = std::max(deepest, depth);
        received += block.bytes;
        if (received.size() == 1) {
            // A handler that runs the event loop while more data comes in.
            m_pty->write("23456789");
            QTest::qWait(100);
        }
        --depth;
    });
    m_pty->write("1");
    QTRY_COMPARE(received, QByteArray("123456789"));
    QCOMPARE(deepest, 1);
}

void tst_SerialLink::breakEndsOnItsTimerWhileEventsRun() {
    useScriptedLines();
    openPort();
    QSignalSpy ended(m_port.get(), &SerialLink::breakEnded);

    m_port->sendBreak(1);
    QCOMPARE(m_lines->breakRequests, QList<bool>({true}));
    QVERIFY(m_port->inBreak());
    // One break at a time: the second is refused, the first holds on.
    QVERIFY_THROWS_EXCEPTION(PlatformError, m_port->sendBreak(1));

    QVERIFY(ended.wait(1000));
    QCOMPARE(m_lines->breakRequests, QList<bool>({true, false}));
    const qint64 held = m_lines->breakTimesMs.at(1) - m_lines->breakTimesMs.at(0);
    QVERIFY2(held >= 55 && held < 110, QByteArray::number(held));
    QVERIFY(!m_port->inBreak());
}

void tst_SerialLink::closeDuringBreakEndsItQuietly() {
    useScriptedLines();
    openPort();
    QSignalSpy ended(m_port.get(), &SerialLink::breakEnded);
    m_port->sendBreak(1);
    m_port->close();
    QCOMPARE(m_lines->breakRequests, QList<bool>({true, false}));
    QVERIFY(!ended.wait(200));
}

void tst_SerialLink::breakLengthIsBounded() {
    useScriptedLines();
    openPort();
    QVERIFY_THROWS_EXCEPTION(PlatformError, m_port->sendBreak(0));
    QVERIFY_THROWS_EXCEPTION(PlatformError, m_port->sendBreak(SerialLink::MaxBreakTicks + 1));
    QVERIFY(m_lines->breakRequests.isEmpty());
}

void tst_SerialLink::dsrGateHoldsOutputUntilDsrRises() {
    useScriptedLines();
    m_lines->lines->dsr = false;
    m_port->setHWFlowOptions(SerialLink::hwfUseRTS | SerialLink::hwfRequireDSR);
    openPort();

    m_port->write("held");
    QCOMPARE(farEndReads(*m_pty, 1, 200), QByteArray());
    QCOMPARE(m_port->writeRoom(), SerialLink::OutBufferSize - 4);

    m_lines->lines->dsr = true;
    QCOMPARE(farEndReads(*m_pty, 4), QByteArray("held"));

    // RTS/CTS is the driver's business (a pseudo-terminal ignores it): the component itself
    // waits for neither CTS nor DSR then.
    m_lines->lines = Link::ModemLines{};
    m_port->setHWFlowOptions(SerialLink::hwfUseRTS | SerialLink::hwfRequireCTS);
    m_port->write("free");
    QCOMPARE(farEndReads(*m_pty, 4), QByteArray("free"));
}

void tst_SerialLink::rtsHoldsTheFarEndByAllThatIsHeld() {
    useScriptedLines();
    m_port->setHWFlowOptions(SerialLink::hwfUseRTS | SerialLink::hwfRequireDSR);
    openPort();
    QVERIFY(m_lines->rts);

    // While the event loop does not run, nothing is handed on: the reader's store fills.
    const auto waitUnhandled = [](const std::function<bool()>& done) {
        for (int i = 0; i < 500 && !done(); ++i)
            QThread::msleep(10);
        return done();
    };
    m_pty->write(QByteArray(SerialLink::HoldFarEndAt - 1, 'x'));
    QThread::msleep(200);
    QVERIFY(m_lines->rts);
    m_pty->write("y");
    QVERIFY(waitUnhandled([&] { return !m_lines->rts; }));
    QVERIFY(m_port->holdsFarEnd());

    // Handed on a block at a time, the far end is let go once a quarter of the whole is left.
    qint64 taken = 0;
    qint64 takenWhenLetGo = -1;
    connect(m_port.get(), &Link::received, this, [&](const RxBlock& block) {
        if (takenWhenLetGo < 0 && m_lines->rts)
            takenWhenLetGo = taken; // what was handed on before this block
        taken += block.bytes.size();
    });
    QTRY_COMPARE(taken, SerialLink::HoldFarEndAt);
    QVERIFY(takenWhenLetGo > 0);
    const qint64 left = SerialLink::HoldFarEndAt - takenWhenLetGo;
    QVERIFY2(left <= SerialLink::ResumeFarEndAt &&
                 left > SerialLink::ResumeFarEndAt - SerialLink::InBufferSize,
             qPrintable(QString::number(left)));
    QVERIFY(!m_port->holdsFarEnd());
    QCOMPARE(m_lines->rtsChanges.load(), 2);
}

void tst_SerialLink::aFloodThroughASlowConsumerHoldsTheFarEndRarely_data() {
    QTest::addColumn<int>("swFlow");
    QTest::addColumn<int>("hwFlow");
    QTest::newRow("DSR/DTR") << int(SerialLink::swfNone)
                             << int(SerialLink::hwfUseRTS | SerialLink::hwfRequireDSR);
    QTest::newRow("RTS/CTS") << int(SerialLink::swfNone)
                             << int(SerialLink::hwfUseRTS | SerialLink::hwfRequireCTS);
    QTest::newRow("XON/XOFF") << int(SerialLink::swfBoth) << 0;
}

void tst_SerialLink::aFloodThroughASlowConsumerHoldsTheFarEndRarely() {
    QFETCH(int, swFlow);
    QFETCH(int, hwFlow);
    useScriptedLines();
    m_port->setSWFlowOptions(SerialLink::SwFlowOption(swFlow));
    m_port->setHWFlowOptions(SerialLink::HwFlowOptions(hwFlow));
    openPort();

    constexpr qsizetype floodSize = 4 * 1024 * 1024;
    QByteArray flood(floodSize, Qt::Uninitialized);
    for (qsizetype i = 0; i < floodSize; ++i) {
        const auto byte = static_cast<char>((i * 7 + i / 251) & 0xff);
        // The line's own XON and XOFF never reach the data while XON/XOFF is on.
        flood[i] = byte == 0x11 || byte == 0x13 ? 'x' : byte;
    }
    // The far end writes as fast as the line takes it, on a thread of its own.
    const std::jthread farEnd([&] {
        for (qsizetype done = 0; done < floodSize;) {
            const ssize_t n = ::write(m_pty->masterFd(), flood.constData() + done, floodSize - done);
            if (n > 0) {
                done += n;
                continue;
            }
            pollfd fd{m_pty->masterFd(), POLLOUT, 0};
            if (::poll(&fd, 1, 5000) <= 0)
                return;
        }
    });
    // A consumer slower than the line: each block costs it a while.
    QByteArray received;
    QByteArray flowCharacters; // what the far end got back: only our XOFF and XON
    const QMetaObject::Connection consumer =
        connect(m_port.get(), &Link::received, this, [&](const RxBlock& block) {
            received += block.bytes;
            QThread::usleep(200);
            char back[64];
            for (ssize_t n = 0; (n = ::read(m_pty->masterFd(), back, sizeof back)) > 0;)
                flowCharacters.append(back, n);
        });
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), floodSize, 30000);
    disconnect(consumer);
    QVERIFY(received == flood);

    // One hold and one release per stretch between the two thresholds at most, not one per block.
    const int mostChanges = 2 * int(floodSize / (SerialLink::HoldFarEndAt - SerialLink::ResumeFarEndAt) + 1);
    if (swFlow == SerialLink::swfBoth) {
        flowCharacters += m_pty->read(50);
        QVERIFY(!flowCharacters.isEmpty());
        for (qsizetype i = 0; i < flowCharacters.size(); ++i)
            QCOMPARE(flowCharacters.at(i), i % 2 == 0 ? '\x13' : '\x11');
        QVERIFY2(flowCharacters.size() <= mostChanges, qPrintable(QString::number(flowCharacters.size())));
        QCOMPARE(flowCharacters.size() % 2, 0);
        QCOMPARE(m_lines->rtsChanges.load(), 0);
    } else {
        QVERIFY(flowCharacters.isEmpty());
        QVERIFY2(m_lines->rtsChanges.load() >= 2 && m_lines->rtsChanges.load() <= mostChanges,
                 qPrintable(QString::number(m_lines->rtsChanges.load())));
        QVERIFY(m_lines->rts);
    }
    qInfo("far end held %d times for 4 MiB",
          swFlow == SerialLink::swfBoth ? int(flowCharacters.size() / 2) : m_lines->rtsChanges.load() / 2);
}

void tst_SerialLink::lineEventsAreReported() {
    useScriptedLines();
    openPort();
    QSignalSpy errors(m_port.get(), &Link::lineError);
    QSignalSpy breaks(m_port.get(), &Link::breakDetected);

    m_lines->counts.lineErrors += 2;
    QTRY_COMPARE(errors.count(), 1);
    m_lines->counts.breaks += 1;
    QTRY_COMPARE(breaks.count(), 1);
    QTest::qWait(3 * 100);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(breaks.count(), 1);
}

void tst_SerialLink::activityLogRecordsOpenAndClose() {
    const QString logPath = m_folder->folder.filePath("Left.Log");
    m_port->setLogName(logPath);
    QCOMPARE(m_port->LogName(), logPath);
    openPort();
    m_port->close();
    m_port->setComNumber(31);
    QVERIFY_THROWS_EXCEPTION(PlatformError, m_port->setOpen(true));

    const QList<QByteArray> lines = m_folder->folder.read("Left.Log").split('\n');
    QCOMPARE(lines.size(), 6); // five entries and the end of the last
    QVERIFY(lines[0].contains("Open COM7 on " + m_pty->slavePath().toLocal8Bit()));
    // A pseudo-terminal has neither control line.
    QVERIFY(lines[1].contains("The driver refused to set DTR on COM7"));
    QVERIFY(lines[2].contains("The driver refused to set RTS on COM7"));
    QVERIFY(lines[3].contains("Close COM7"));
    QVERIFY(lines[4].contains("Cannot open COM31"));
}

void tst_SerialLink::aPseudoTerminalRefusesTheControlLines() {
    using Line = SerialLink::ControlLine;
    const QString logPath = m_folder->folder.filePath("Left.Log");
    m_port->setLogName(logPath);
    for (int open = 0; open < 2; ++open) {
        openPort();
        QVERIFY(m_port->controlLineRefused(Line::Dtr));
        QVERIFY(m_port->controlLineRefused(Line::Rts));
        // Known refused, a change is not tried again, nor reported again.
        m_port->setControlLine(Line::Dtr, false);
        m_port->setControlLine(Line::Rts, true);
        m_port->close();
    }
    const QByteArray log = m_folder->folder.read("Left.Log");
    QCOMPARE(log.count("The driver refused to set DTR"), 2); // once per open
    QCOMPARE(log.count("The driver refused to set RTS"), 2);
}

void tst_SerialLink::aLineRefusedOnAChangeRaisesOnce() {
    using Line = SerialLink::ControlLine;
    useScriptedLines();
    openPort();
    QVERIFY(!m_port->controlLineRefused(Line::Dtr));
    m_lines->refusesDtr = true;
    try {
        m_port->setControlLine(Line::Dtr, false);
        QFAIL("the refusal was not raised");
    } catch (const PlatformError& error) {
        QVERIFY2(error.text().contains(QStringLiteral("refused to set DTR on COM7")),
                 qPrintable(error.text()));
    }
    QVERIFY(m_port->controlLineRefused(Line::Dtr));
    QVERIFY(m_lines->dtr); // the wire is as it was
    m_port->setControlLine(Line::Dtr, false);
    // RTS is another line, still set as asked.
    m_port->setControlLine(Line::Rts, false);
    QVERIFY(!m_lines->rts && !m_port->controlLineRefused(Line::Rts));
    // The next open tries again.
    m_lines->refusesDtr = false;
    m_port->close();
    openPort();
    QVERIFY(!m_port->controlLineRefused(Line::Dtr));
}

void tst_SerialLink::anOpenThatKeepsFailingIsLoggedOnceWithItsCount() {
    m_port->setLogName(m_folder->folder.filePath("Left.Log"));
    // A device path that leads to something that is no serial line, tried as a reopen does.
    m_folder->map(9, QStringLiteral("/dev/null"));
    m_port->setComNumber(9);
    QString failure;
    for (int attempt = 0; attempt < 5; ++attempt)
        failure = openError(*m_port);
    QVERIFY(failure.startsWith(QStringLiteral("Cannot open COM9")));
    m_port->setComNumber(PortNo);
    QCOMPARE(openError(*m_port), QString());

    const QList<QByteArray> lines = m_folder->folder.read("Left.Log").split('\n');
    // three entries, the pseudo-terminal's refused control lines and the end of the last
    QCOMPARE(lines.size(), 6);
    QVERIFY(lines[0].endsWith("  " + failure.toUtf8() + '\r'));
    QVERIFY(lines[1].endsWith("  Ended after 5 times: " + failure.toUtf8() + '\r'));
    QVERIFY(lines[2].contains("  Open COM7 on "));
}

void tst_SerialLink::framesAreNamedAsTheLineRunsThem_data() {
    using C = SerialLink;
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("parity");
    QTest::addColumn<StopBitCode>("stopBits");
    QTest::addColumn<QString>("named");
    QTest::newRow("8N1") << 8 << int(C::pNone) << StopBitCode::One << "8N1";
    QTest::newRow("7E2") << 7 << int(C::pEven) << StopBitCode::Two << "7E2";
    QTest::newRow("1.5 with 8 data bits") << 8 << int(C::pOdd) << StopBitCode::OneAndHalf << "8O2";
    QTest::newRow("1.5 with 5 data bits") << 5 << int(C::pNone) << StopBitCode::OneAndHalf << "5N1.5";
    QTest::newRow("one with 5 data bits") << 5 << int(C::pMark) << StopBitCode::One << "5M1.5";
    QTest::newRow("two with 5 data bits") << 5 << int(C::pSpace) << StopBitCode::Two << "5S1.5";
    QTest::newRow("hand-edited code") << 6 << int(C::pNone) << StopBitCode(3) << "6N2";
}

void tst_SerialLink::framesAreNamedAsTheLineRunsThem() {
    QFETCH(int, dataBits);
    QFETCH(int, parity);
    QFETCH(StopBitCode, stopBits);
    QFETCH(QString, named);
    SerialLink::LineSettings line;
    line.dataBits = dataBits;
    line.parity = SerialLink::ParityCode(parity);
    line.stopBits = stopBits;
    QCOMPARE(SerialLink::frameName(line), named);
}

// A pseudo-terminal runs 8 data bits without parity only, so the log is seen on those.
void tst_SerialLink::activityLogNamesTheLineItRuns_data() {
    QTest::addColumn<StopBitCode>("stopBits");
    QTest::addColumn<QByteArray>("named");
    QTest::newRow("one") << StopBitCode::One << QByteArray(", 19200 8N1\r");
    QTest::newRow("two") << StopBitCode::Two << QByteArray(", 19200 8N2\r");
    QTest::newRow("1.5 with 8 data bits") << StopBitCode::OneAndHalf << QByteArray(", 19200 8N2\r");
}

void tst_SerialLink::activityLogNamesTheLineItRuns() {
    QFETCH(StopBitCode, stopBits);
    QFETCH(QByteArray, named);
    const QString logPath = m_folder->folder.filePath("Left.Log");
    m_port->setLogName(logPath);
    m_port->setStopBits(stopBits);
    openPort();

    const QList<QByteArray> lines = m_folder->folder.read("Left.Log").split('\n');
    QVERIFY(lines[0].endsWith(named));
}

QTEST_GUILESS_MAIN(tst_SerialLink)
#include "tst_SerialLink.moc"
