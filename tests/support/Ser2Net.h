#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Debian's ser2net serving one serial device (a pseudo-terminal's slave in the tests) on a free
// loopback port through a telnet(rfc2217) accepter, with a configuration of its own: no UUCP lock
// files, its pid file in its own folder, nothing read from /etc. Every wait is bounded; the server
// is stopped when this goes.
//
// ser2net opens the device only while a client is connected, and gives the device its termios
// back when that client leaves, so the settings a client made can be read on the device only while
// it stays connected.
class Ser2Net {
public:
    // options: more lines of the connection's options ("chardelay: false"), for a benchmark's tuning.
    explicit Ser2Net(const QString& devicePath, QStringList options = {});
    ~Ser2Net();
    Ser2Net(const Ser2Net&) = delete;
    Ser2Net& operator=(const Ser2Net&) = delete;

    // Starts the server on port() (taken on the first start, kept after) and waits until it
    // listens there. False, with failure() saying why, when it cannot.
    bool start();
    void stop();

    [[nodiscard]] bool isRunning() const { return m_process.state() == QProcess::Running; }
    [[nodiscard]] quint16 port() const { return m_port; }
    // Why the server is not running: for QSKIP where ser2net cannot be started at all.
    [[nodiscard]] const QString& failure() const { return m_failure; }

private:
    bool fail(const QString& reason);
    [[nodiscard]] bool listens() const;
    [[nodiscard]] QString optionLines() const;

    QString m_devicePath;
    QStringList m_options;
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_failure;
};
