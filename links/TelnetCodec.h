#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <memory>
#include <optional>

class ComPortOption;
struct telnet_t;
union telnet_event_t;

// The telnet side of one TCP connection, free of I/O: bytes from the peer go in and come out as
// data, data to send goes in and comes out as wire bytes, and the option negotiation answers
// itself. Built on libtelnet, which escapes IAC and runs the RFC 1143 negotiation; the CR NUL
// rule of RFC 854 is ours, since libtelnet leaves it to the application.
//
// Option policy (Role::Terminal): we never open a negotiation, so a peer that is not telnet at
// all sees nothing but its own data. Asked, we accept binary transmission (0) and suppress
// go-ahead (3) in both directions, let the peer echo (1) but never echo ourselves (a monitor must
// not reflect what it receives), and report terminal type (24) as "VT100" without asking for the
// peer's. Everything else is refused. Simple commands (NOP, GA, AYT, ...) are removed without an
// answer, so the stream we send carries only what the user sent.
//
// Binary transmission lifts only the CR NUL rule, per direction: IAC stays doubled and commands
// stay commands (RFC 856), or a data byte 255 would be read as the start of a command.
//
// A subnegotiation is held back until its end, and one whose body grows past
// maxSubnegotiationSize is dropped whole: libtelnet gives up on one at its own limit and hands the
// rest of the body on as data, so a peer could put anything into the received stream.
//
// As the client of a remote serial port (Role::ComPortClient) it opens the negotiation itself: it
// offers and asks for binary transmission, so the line's bytes pass unchanged but for IAC, and
// offers the COM-PORT-OPTION (44), whose machine it owns (comPort()). It refuses echo and terminal
// type there, since the peer is a serial line and not a login. An option-44 subnegotiation dropped
// for its length is a fault of the machine's as well.
class TelnetCodec {
public:
    enum class Role { Terminal, ComPortClient };
    static constexpr char terminalType[] = "VT100";
    // The most body bytes (after the option, IAC IAC counted once) a subnegotiation may carry.
    static constexpr qsizetype maxSubnegotiationSize = 4096;

    explicit TelnetCodec(Role role = Role::Terminal);
    ~TelnetCodec();
    TelnetCodec(const TelnetCodec&) = delete;
    TelnetCodec& operator=(const TelnetCodec&) = delete;

    // Takes bytes from the peer and returns the data they carry; answers to the peer's commands
    // join the outgoing bytes.
    [[nodiscard]] QByteArray receive(QByteArrayView wire);

    // Encodes data onto the outgoing bytes. A CR that ends the data waits for the next send,
    // which decides between CR LF and CR NUL, or for flush(); an empty send leaves it waiting.
    void send(QByteArrayView data);
    // Lets a waiting CR go as a lone carriage return.
    void flush();
    [[nodiscard]] bool hasPendingCr() const { return m_crPending; }

    // The wire bytes for the peer produced so far, handed over once.
    [[nodiscard]] QByteArray takeOutgoing();

    [[nodiscard]] bool sendsBinary() const { return m_sendBinary; }
    [[nodiscard]] bool receivesBinary() const { return m_receiveBinary; }

    // The peer broke the stream beyond repair (it started compression we never agreed to, or the
    // parser gave up): nothing more is decoded and the connection should be dropped.
    [[nodiscard]] bool isBroken() const { return m_broken; }

    // The option of the first subnegotiation dropped for its length, handed over once: later ones
    // on the same connection are dropped without a word.
    [[nodiscard]] std::optional<int> takeDroppedSubnegotiation();

    // The COM-PORT-OPTION machine of a ComPortClient, null for a terminal. Its requests join the
    // outgoing bytes as subnegotiations, in order with the data sent.
    [[nodiscard]] ComPortOption* comPort() const { return m_comPort.get(); }

private:
    // Where the peer's stream stands, as far as subnegotiations need it.
    enum class Scan { Data, Iac, Option, SbOption, SbData, SbIac, Drop, DropIac };

    struct Free {
        void operator()(telnet_t* telnet) const;
    };

    static void onEvent(telnet_t* telnet, telnet_event_t* event, void* self);
    void handle(const telnet_event_t& event);
    void appendReceived(const char* bytes, size_t size);
    void decode(QByteArrayView wire);
    void scan(QByteArrayView wire);
    void holdSubnegotiationByte(char byte, bool bodyByte);
    void sendRaw(QByteArrayView bytes);
    void releaseCr(bool followedByLf);

    std::unique_ptr<telnet_t, Free> m_telnet;
    std::unique_ptr<ComPortOption> m_comPort;
    QByteArray m_outgoing;
    QByteArray* m_received = nullptr; // where receive() collects, only while it runs
    Scan m_scan = Scan::Data;
    bool m_iacHeld = false;          // an IAC that ended the last receive() waits for its command byte
    unsigned char m_negotiation = 0; // WILL, WONT, DO or DONT, while its option byte is awaited
    QByteArray m_subnegotiation;     // IAC SB and what followed, until its IAC SE
    qsizetype m_subnegotiationBody = 0;
    std::optional<int> m_droppedOption;
    bool m_dropNoted = false;
    bool m_sendBinary = false;
    bool m_receiveBinary = false;
    bool m_reportsTerminalType = false;
    bool m_crPending = false;
    bool m_afterCr = false;
    bool m_broken = false;
};
