#include "links/TelnetCodec.h"

#include "links/ComPortOption.h"

// libtelnet.h uses size_t and va_list without including their headers.
#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <libtelnet.h>
#include <new>
#include <utility>

namespace {

constexpr telnet_telopt_t supportedOptions[] = {
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_ECHO, TELNET_WONT, TELNET_DO},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_TTYPE, TELNET_WILL, TELNET_DONT},
    {-1, 0, 0},
};

constexpr telnet_telopt_t comPortClientOptions[] = {
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {ComPortOption::telnetOption, TELNET_WILL, TELNET_DONT},
    {-1, 0, 0},
};

} // namespace

void TelnetCodec::Free::operator()(telnet_t* telnet) const {
    telnet_free(telnet);
}

TelnetCodec::TelnetCodec(Role role)
    : m_telnet(telnet_init(role == Role::ComPortClient ? comPortClientOptions : supportedOptions,
                           &TelnetCodec::onEvent, 0, this)) {
    if (!m_telnet)
        throw std::bad_alloc();
    if (role != Role::ComPortClient)
        return;
    m_comPort = std::make_unique<ComPortOption>([this](QByteArrayView body) {
        telnet_subnegotiation(m_telnet.get(), ComPortOption::telnetOption, body.data(),
                              static_cast<size_t>(body.size()));
    });
    telnet_negotiate(m_telnet.get(), TELNET_WILL, TELNET_TELOPT_BINARY);
    telnet_negotiate(m_telnet.get(), TELNET_DO, TELNET_TELOPT_BINARY);
    telnet_negotiate(m_telnet.get(), TELNET_WILL, ComPortOption::telnetOption);
}

TelnetCodec::~TelnetCodec() = default;

QByteArray TelnetCodec::receive(QByteArrayView wire) {
    QByteArray data;
    if (m_broken || wire.isEmpty())
        return data;
    data.reserve(wire.size());
    m_received = &data;
    scan(wire);
    m_received = nullptr;
    return data;
}

std::optional<int> TelnetCodec::takeDroppedSubnegotiation() {
    return std::exchange(m_droppedOption, std::nullopt);
}

void TelnetCodec::decode(QByteArrayView wire) {
    if (!wire.isEmpty() && !m_broken)
        telnet_recv(m_telnet.get(), wire.data(), static_cast<size_t>(wire.size()));
}

// Data and commands go on to libtelnet as they come, in runs; a subnegotiation is taken out of the
// run and goes on whole once its IAC SE has come, or never.
void TelnetCodec::scan(QByteArrayView wire) {
    static constexpr char iac = static_cast<char>(TELNET_IAC);
    qsizetype from = 0; // the first byte neither decoded nor held
    for (qsizetype at = 0; at < wire.size() && !m_broken; ++at) {
        const auto byte = static_cast<unsigned char>(wire[at]);
        switch (m_scan) {
        case Scan::Data:
            if (byte == TELNET_IAC)
                m_scan = Scan::Iac;
            break;
        case Scan::Iac:
            if (byte == TELNET_SB) {
                if (!std::exchange(m_iacHeld, false))
                    decode(wire.sliced(from, at - 1 - from));
                m_subnegotiation = QByteArray(1, iac) + static_cast<char>(TELNET_SB);
                m_subnegotiationBody = 0;
                m_scan = Scan::SbOption;
                from = at + 1;
                break;
            }
            if (std::exchange(m_iacHeld, false))
                decode(QByteArrayView(&iac, 1));
            m_scan = byte >= TELNET_WILL && byte <= TELNET_DONT ? Scan::Option : Scan::Data;
            m_negotiation = byte;
            break;
        case Scan::Option:
            // libtelnet tells no event when the peer refuses what we asked for; told here, after
            // what came before it.
            if (m_comPort && m_negotiation == TELNET_DONT && byte == ComPortOption::telnetOption) {
                decode(wire.sliced(from, at + 1 - from));
                from = at + 1;
                m_comPort->setAgreed(false);
            }
            m_scan = Scan::Data;
            break;
        case Scan::SbOption:
            m_scan = Scan::SbData;
            holdSubnegotiationByte(static_cast<char>(byte), false);
            from = at + 1;
            break;
        case Scan::SbData:
            if (byte == TELNET_IAC) {
                m_subnegotiation += iac;
                m_scan = Scan::SbIac;
            } else {
                holdSubnegotiationByte(static_cast<char>(byte), true);
            }
            from = at + 1;
            break;
        case Scan::SbIac:
            from = at + 1;
            if (byte == TELNET_IAC) {
                m_scan = Scan::SbData;
                holdSubnegotiationByte(iac, true);
                break;
            }
            // IAC SE ends it; any other command ends it too (as libtelnet reads it), and is then
            // read as the command it is.
            m_subnegotiation += static_cast<char>(TELNET_SE);
            m_scan = Scan::Data;
            decode(std::exchange(m_subnegotiation, {}));
            if (byte != TELNET_SE) {
                m_iacHeld = true;
                m_scan = Scan::Iac;
                from = at--;
            }
            break;
        case Scan::Drop:
            if (byte == TELNET_IAC)
                m_scan = Scan::DropIac;
            from = at + 1;
            break;
        case Scan::DropIac:
            from = at + 1;
            if (byte == TELNET_IAC) {
                m_scan = Scan::Drop;
            } else if (byte == TELNET_SE) {
                m_scan = Scan::Data;
            } else {
                m_iacHeld = true;
                m_scan = Scan::Iac;
                from = at--;
            }
            break;
        }
    }
    if (m_broken || from == wire.size())
        return;
    // An IAC at the very end waits for the next byte: it may begin a subnegotiation.
    const bool endsInIac = m_scan == Scan::Iac && !m_iacHeld;
    if (std::exchange(m_iacHeld, false))
        decode(QByteArrayView(&iac, 1));
    decode(wire.sliced(from, wire.size() - from - (endsInIac ? 1 : 0)));
    m_iacHeld = endsInIac;
}

void TelnetCodec::holdSubnegotiationByte(char byte, bool bodyByte) {
    if (bodyByte && ++m_subnegotiationBody > maxSubnegotiationSize) {
        const auto option = static_cast<unsigned char>(m_subnegotiation.at(2));
        if (!std::exchange(m_dropNoted, true))
            m_droppedOption = option;
        if (m_comPort && option == ComPortOption::telnetOption)
            m_comPort->noteOversized(QByteArrayView(m_subnegotiation).sliced(3));
        m_subnegotiation.clear();
        m_scan = Scan::Drop;
        return;
    }
    m_subnegotiation += byte;
}

void TelnetCodec::send(QByteArrayView data) {
    if (data.isEmpty())
        return;
    if (m_crPending)
        releaseCr(data.front() == '\n');
    if (m_sendBinary) {
        sendRaw(data);
        return;
    }
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype cr = data.indexOf('\r', start);
        if (cr < 0) {
            sendRaw(data.sliced(start));
            return;
        }
        if (cr + 1 == data.size()) {
            sendRaw(data.sliced(start, cr - start));
            m_crPending = true;
            return;
        }
        sendRaw(data.sliced(start, cr + 1 - start));
        if (data[cr + 1] != '\n')
            sendRaw(QByteArrayView("\0", 1));
        start = cr + 1;
    }
}

void TelnetCodec::flush() {
    if (m_crPending)
        releaseCr(false);
}

QByteArray TelnetCodec::takeOutgoing() {
    return std::exchange(m_outgoing, {});
}

void TelnetCodec::onEvent(telnet_t*, telnet_event_t* event, void* self) {
    static_cast<TelnetCodec*>(self)->handle(*event);
}

void TelnetCodec::handle(const telnet_event_t& event) {
    switch (event.type) {
    case TELNET_EV_DATA:
        appendReceived(event.data.buffer, event.data.size);
        break;
    case TELNET_EV_SEND:
        m_outgoing.append(event.data.buffer, static_cast<qsizetype>(event.data.size));
        break;
    case TELNET_EV_DO:
    case TELNET_EV_DONT:
        // Our side of an option changed.
        if (event.neg.telopt == TELNET_TELOPT_BINARY)
            m_sendBinary = event.type == TELNET_EV_DO;
        else if (event.neg.telopt == ComPortOption::telnetOption && m_comPort)
            m_comPort->setAgreed(event.type == TELNET_EV_DO);
        else if (event.neg.telopt == TELNET_TELOPT_TTYPE)
            m_reportsTerminalType = event.type == TELNET_EV_DO;
        break;
    case TELNET_EV_WILL:
    case TELNET_EV_WONT:
        // The peer's side changed.
        if (event.neg.telopt == TELNET_TELOPT_BINARY) {
            m_receiveBinary = event.type == TELNET_EV_WILL;
            m_afterCr = false;
        }
        break;
    case TELNET_EV_SUBNEGOTIATION:
        if (event.sub.telopt == ComPortOption::telnetOption && m_comPort)
            m_comPort->receive(QByteArrayView(event.sub.buffer, static_cast<qsizetype>(event.sub.size)));
        break;
    case TELNET_EV_TTYPE:
        if (event.ttype.cmd == TELNET_TTYPE_SEND && m_reportsTerminalType)
            telnet_ttype_is(m_telnet.get(), terminalType);
        break;
    case TELNET_EV_COMPRESS:
        // libtelnet starts inflating on the peer's word alone, though we refused the option:
        // what follows is no longer our stream.
        if (event.compress.state != 0)
            m_broken = true;
        break;
    case TELNET_EV_ERROR:
        m_broken = true;
        break;
    default:
        break;
    }
}

void TelnetCodec::appendReceived(const char* bytes, size_t size) {
    if (m_broken || m_received == nullptr || size == 0)
        return;
    const char* next = bytes;
    const char* const end = bytes + size;
    if (m_receiveBinary) {
        m_received->append(next, end - next);
        return;
    }
    // The NUL after a CR only says "a lone CR"; a CR may end one data event and its NUL start the next.
    if (std::exchange(m_afterCr, false) && *next == '\0')
        ++next;
    while (next < end) {
        const auto* cr = static_cast<const char*>(std::memchr(next, '\r', static_cast<size_t>(end - next)));
        if (cr == nullptr) {
            m_received->append(next, end - next);
            return;
        }
        m_received->append(next, cr + 1 - next);
        next = cr + 1;
        if (next == end)
            m_afterCr = true;
        else if (*next == '\0')
            ++next;
    }
}

void TelnetCodec::sendRaw(QByteArrayView bytes) {
    if (!bytes.isEmpty())
        telnet_send(m_telnet.get(), bytes.data(), static_cast<size_t>(bytes.size()));
}

void TelnetCodec::releaseCr(bool followedByLf) {
    m_crPending = false;
    sendRaw("\r");
    if (!followedByLf && !m_sendBinary)
        sendRaw(QByteArrayView("\0", 1));
}
