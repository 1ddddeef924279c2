#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QtGlobal>
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// The client side of the telnet COM-PORT-OPTION (RFC 2217, option 44), free of I/O and timers:
// settings go out as subnegotiation bodies through the sink it is given, and the server's
// subnegotiation bodies (unescaped, without IAC SB 44 and IAC SE) come in through receive(). The
// telnet around it, and the deadline for the server's agreement, belong to its users.
//
// Every command the server answers (code + 100) with the value it has set, which may differ from
// the one asked: such an answer is a refusal. Asks are matched to answers per setting in order, so a
// pulse (on, then off) is judged ask by ask.
//
// What a server can make it hold is bounded, however much it sends: one answer per setting, one
// entry per kind of fault and the latest line states wait in news() until taken, with counts for
// the rest; a held request replaces an earlier one for the same setting.
class ComPortOption {
public:
    static constexpr unsigned char telnetOption = 44;
    static constexpr unsigned char serverOffset = 100; // a server's code is the client's plus this
    static constexpr char signature[] = "Kestrum";
    // Asks awaiting an answer, per setting; past this the oldest is forgotten.
    static constexpr std::size_t maxPendingAsks = 16;
    // How much of a faulty body a fault keeps, for its message.
    static constexpr qsizetype faultSampleSize = 16;

    enum class Parity : quint8 { None = 1, Odd = 2, Even = 3, Mark = 4, Space = 5 };
    enum class StopBits : quint8 { One = 1, Two = 2, OneAndHalf = 3 };
    // SET-CONTROL values. DsrDtr asks DSR for the outbound side and DTR for the inbound one.
    enum class FlowControl : quint8 { None = 1, XonXoff = 2, RtsCts = 3, DsrDtr = 19 };
    static constexpr quint8 inboundDtrFlow = 18;
    enum class Purge : quint8 { Receive = 1, Transmit = 2, Both = 3 };
    enum class Agreement { Pending, Agreed, Refused };

    // What an answer is about. FlowControl holds SET-CONTROL's outbound values (1, 2, 3, 17, 19),
    // InboundFlowControl its inbound ones (14, 15, 16, 18); Dtr, Rts and Break hold 1 for on and 0
    // for off; the rest hold their RFC values (the rate itself for BaudRate).
    enum class Setting {
        BaudRate,
        DataSize,
        Parity,
        StopBits,
        FlowControl,
        InboundFlowControl,
        Dtr,
        Rts,
        Break,
        Purge,
        LineStateMask,
        ModemStateMask,
    };
    static constexpr std::size_t settingCount = 12;

    // NOTIFY-MODEMSTATE bits.
    enum ModemState : quint8 {
        DeltaCts = 0x01,
        DeltaDsr = 0x02,
        TrailingEdgeRi = 0x04,
        DeltaDcd = 0x08,
        Cts = 0x10,
        Dsr = 0x20,
        Ri = 0x40,
        Dcd = 0x80,
    };
    static constexpr quint8 modemDeltas = 0x0F;
    // NOTIFY-LINESTATE bits; the bit's position indexes News::lineStateCounts.
    enum LineState : quint8 {
        DataReady = 0x01,
        OverrunError = 0x02,
        ParityError = 0x04,
        FramingError = 0x08,
        BreakDetect = 0x10,
        HoldingRegisterEmpty = 0x20,
        ShiftRegisterEmpty = 0x40,
        TimeoutError = 0x80,
    };

    struct Answer {
        Setting setting;
        quint32 value;                // what the server has set
        std::optional<quint32> asked; // what we asked, if this answers an ask and not a query
        [[nodiscard]] bool refused() const { return asked && *asked != value; }
        friend bool operator==(const Answer&, const Answer&) = default;
    };

    enum class Fault {
        Empty,          // a subnegotiation with no command
        UnknownCommand, // a code no server sends
        WrongLength,    // a value shorter or longer than its command's
        BadValue,       // a value its command does not define
        Oversized,      // longer than the telnet layer holds; dropped there
    };
    struct FaultCount {
        Fault fault;
        quint64 count;
        QByteArray first; // the first such body, cut to faultSampleSize
        friend bool operator==(const FaultCount&, const FaultCount&) = default;
    };

    // What came since the last takeNews().
    struct News {
        QList<Answer> answers;                    // in order of arrival, the latest per setting
        std::optional<quint8> modemState;         // the latest, with the deltas of those before it OR-ed in
        std::array<quint64, 8> lineStateCounts{}; // per LineState bit, how many notifications had it
        quint64 notifications = 0;                // NOTIFY-MODEMSTATE and NOTIFY-LINESTATE
        QList<FaultCount> faults;                 // one per kind, in order of first arrival
        std::optional<QByteArray> signature;
        std::optional<bool> suspended; // the server's latest FLOWCONTROL-SUSPEND (true) or RESUME
        [[nodiscard]] bool isEmpty() const;
        friend bool operator==(const News&, const News&) = default;
    };

    using Sink = std::function<void(QByteArrayView body)>;

    explicit ComPortOption(Sink sink);

    // The server's word on our WILL COM-PORT-OPTION: its DO (true) or DONT. Agreed, the requests
    // held until then go out, in the order first asked; refused, they are dropped.
    void setAgreed(bool agreed);
    [[nodiscard]] Agreement agreement() const { return m_agreement; }

    // Any rate above 0 (0 is the protocol's query).
    void setBaudRate(quint32 rate);
    // 5 to 8.
    void setDataSize(int bits);
    void setParity(Parity parity);
    void setStopBits(StopBits stopBits);
    void setFlowControl(FlowControl flow);
    void setDtr(bool on);
    void setRts(bool on);
    void setBreak(bool on);
    void purge(Purge buffers);
    void setModemStateMask(quint8 mask);
    void setLineStateMask(quint8 mask);
    // Asks for the value in use; its answer carries no ask. Purge and the masks have no query.
    void query(Setting setting);
    void requestSignature();

    // A server subnegotiation body: the command byte and its value.
    void receive(QByteArrayView body);
    // The telnet layer dropped an option-44 subnegotiation for its length; sample is its start.
    void noteOversized(QByteArrayView sample);

    // Whether an ask of the setting still waits for its answer. A server may never answer one (ser2net
    // does not answer DTR or RTS on a device without modem lines); the link judges that by its own
    // deadline and then forgets the asks, so that later answers are not judged against them.
    [[nodiscard]] bool awaitsAnswer(Setting setting) const;
    void forgetAsks(Setting setting);

    // The latest value the server answered for a setting.
    [[nodiscard]] std::optional<quint32> confirmed(Setting setting) const;
    // The latest NOTIFY-MODEMSTATE, if any came.
    [[nodiscard]] std::optional<quint8> modemState() const { return m_modemState; }
    [[nodiscard]] News takeNews();

private:
    enum class Command : quint8 {
        Signature = 0,
        SetBaudRate = 1,
        SetDataSize = 2,
        SetParity = 3,
        SetStopSize = 4,
        SetControl = 5,
        NotifyLineState = 6,
        NotifyModemState = 7,
        FlowControlSuspend = 8,
        FlowControlResume = 9,
        SetLineStateMask = 10,
        SetModemStateMask = 11,
        PurgeData = 12,
    };
    struct Held {
        std::size_t slot; // the setting, or settingCount + setting for a query
        QByteArray body;
        std::optional<std::pair<Setting, quint32>> ask;
    };

    void request(Command command, QByteArrayView value, std::size_t slot,
                 std::optional<std::pair<Setting, quint32>> ask);
    void send(const Held& request);
    void answer(Setting setting, quint32 value);
    void answerControl(quint8 value);
    void notifyModemState(quint8 value);
    void notifyLineState(quint8 value);
    void fault(Fault kind, QByteArrayView body);

    Sink m_sink;
    Agreement m_agreement = Agreement::Pending;
    std::vector<Held> m_held; // at most one per slot
    std::array<std::deque<quint32>, settingCount> m_pending;
    std::array<std::optional<quint32>, settingCount> m_confirmed;
    std::optional<quint8> m_modemState;
    News m_news;
};
