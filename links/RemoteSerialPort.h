#pragma once

#include "links/ComPortOption.h"
#include "links/RxBlock.h"
#include "links/SocketAddress.h"
#include "links/TelnetCodec.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <array>
#include <optional>

class QTcpSocket;

// One connection to a serial port served over RFC 2217: the socket, the telnet codec in its
// ComPortClient role and the deadlines around the COM-PORT-OPTION machine it owns. SerialLink drives
// it in place of a local device; it knows nothing of the link's settings.
//
// It is open once the server has agreed to the option and to binary transmission both ways, so no
// byte goes out while CR could still be padded; a server that has agreed to the option but not to
// binary by the agreement deadline is taken as it is (the telnet CR rule keeps the bytes exact then).
// A server that refuses the option, or says nothing of it by then, is not an RFC 2217 server.
//
// What the server may make it hold is bounded: the machine's own bounds, and reading stops while more
// than backlogLimit waits to be written to a server that does not read.
class RemoteSerialPort : public QObject {
    Q_OBJECT
public:
    using Setting = ComPortOption::Setting;
    static constexpr int defaultAgreementDeadlineMs = 5000;
    static constexpr int defaultAnswerDeadlineMs = 2000;
    static constexpr int connectTimeoutMs = 10000;
    static constexpr qint64 backlogLimit = 1024 * 1024;

    explicit RemoteSerialPort(QObject* parent = nullptr);
    ~RemoteSerialPort() override;

    // Starts the lookup and the connection; the outcome is opened() or failed(), never both.
    void open(const SocketAddress& target);
    // Quietly: no signal follows.
    void close();
    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] bool isConnecting() const;
    // "host:port", as the user named it.
    [[nodiscard]] QString targetName() const { return socketAddressText(m_target); }

    void setAgreementDeadline(int milliseconds) { m_agreementDeadlineMs = milliseconds; }
    void setAnswerDeadline(int milliseconds) { m_answerDeadlineMs = milliseconds; }

    // Runs requests on the machine and sends what they made. Null while not connected.
    template <typename Requests> void request(Requests&& requests) {
        if (!m_telnet)
            return;
        requests(*m_telnet->comPort());
        sendOutgoing();
        watchAnswers();
    }
    [[nodiscard]] const ComPortOption* option() const { return m_telnet ? m_telnet->comPort() : nullptr; }

    void write(const QByteArray& bytes);
    // Written and not yet taken by the system, in wire bytes.
    [[nodiscard]] qint64 bytesToWrite() const;

Q_SIGNALS:
    void opened();
    void failed(const QString& reason);
    // The server went, or broke the stream, after opened().
    void lost(const QString& reason);
    void received(const QByteArray& data, ReadTime time);
    void bytesWritten(qint64 count);
    // What the machine took from the server since the last news; never empty.
    void news(const ComPortOption::News& news);
    // An ask of the setting had no answer by the answer deadline; its asks are forgotten.
    void unanswered(ComPortOption::Setting setting);

private:
    void connected();
    void socketError();
    void fail(const QString& reason);
    void judgeAgreement(bool deadlinePassed);
    void drain();
    void sendOutgoing();
    void watchAnswers();
    void answersDue();
    void dropSocket();

    SocketAddress m_target;
    QPointer<QTcpSocket> m_socket;
    std::optional<TelnetCodec> m_telnet;
    QTimer m_connectDeadline;
    QTimer m_agreementDeadline;
    QTimer m_answerCheck;
    QElapsedTimer m_clock;
    std::array<std::optional<qint64>, ComPortOption::settingCount> m_askedAtMs{};
    int m_agreementDeadlineMs = defaultAgreementDeadlineMs;
    int m_answerDeadlineMs = defaultAnswerDeadlineMs;
    bool m_open = false;
    bool m_draining = false;
    QByteArray m_readChunk;
};
