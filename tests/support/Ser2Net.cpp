#include "Ser2Net.h"

#include "FreeTcpPort.h"
#include "IoTimeout.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>

namespace {

constexpr int stopTimeoutMs = 5000;

// ser2net 4's YAML. "local" leaves the modem lines alone, which a pseudo-terminal lacks.
QByteArray configuration(quint16 port, const QString& devicePath, const QString& options) {
    return QStringLiteral("%YAML 1.1\n"
                          "---\n"
                          "connection: &kestrum\n"
                          "    accepter: telnet(rfc2217),tcp,127.0.0.1,%1\n"
                          "    enable: on\n"
                          "    options:\n"
                          "      kickolduser: true\n"
                          "%3"
                          "    connector: serialdev,%2,9600n81,local\n")
        .arg(port)
        .arg(devicePath, options)
        .toUtf8();
}

} // namespace

QString Ser2Net::optionLines() const {
    QString lines;
    for (const QString& option : m_options)
        lines += QStringLiteral("      %1\n").arg(option);
    return lines;
}

Ser2Net::Ser2Net(const QString& devicePath, QStringList options)
    : m_devicePath(devicePath)
    , m_options(std::move(options)) {
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    start();
}

Ser2Net::~Ser2Net() {
    stop();
}

bool Ser2Net::start() {
    if (isRunning())
        return true;
    // Debian installs it in /usr/sbin, which a user's PATH may lack.
    const QString program = QStandardPaths::findExecutable(
        QStringLiteral("ser2net"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    if (program.isEmpty())
        return fail(QStringLiteral("ser2net is not installed (Debian package ser2net)"));
    if (!m_dir.isValid())
        return fail(QStringLiteral("no temporary folder for its configuration"));
    if (m_port == 0)
        m_port = freeTcpPort();
    if (m_port == 0)
        return fail(QStringLiteral("no free TCP port on loopback"));
    QFile config(m_dir.filePath(QStringLiteral("ser2net.yaml")));
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(configuration(m_port, m_devicePath, optionLines())) < 0)
        return fail(QStringLiteral("cannot write its configuration: %1").arg(config.errorString()));
    config.close();

    // -n: stay in the foreground, as our child; -u: no lock files in /var/lock.
    m_process.start(program,
                    {QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-c"), config.fileName(),
                     QStringLiteral("-P"), m_dir.filePath(QStringLiteral("ser2net.pid"))});
    if (!m_process.waitForStarted(ioTimeout))
        return fail(QStringLiteral("ser2net did not start: %1").arg(m_process.errorString()));
    const QDeadlineTimer deadline(ioTimeout);
    while (!listens()) {
        // Doubles as the pause between looks.
        if (m_process.waitForFinished(20))
            return fail(QStringLiteral("ser2net ended at start: %1")
                            .arg(QString::fromLocal8Bit(m_process.readAll()).trimmed()));
        if (deadline.hasExpired()) {
            stop();
            return fail(QStringLiteral("ser2net did not listen on port %1").arg(m_port));
        }
    }
    m_failure.clear();
    return true;
}

void Ser2Net::stop() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(stopTimeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(stopTimeoutMs);
    }
}

bool Ser2Net::fail(const QString& reason) {
    m_failure = reason;
    return false;
}

// Asked of the kernel rather than by connecting, since a connection would open the device.
bool Ser2Net::listens() const {
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    // local_address is 0100007F:<port in hex>, and st 0A is LISTEN.
    const QByteArray local = "0100007F:" + QByteArray::number(m_port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 3 && fields[1] == local && fields[3] == "0A")
            return true;
    }
    return false;
}
