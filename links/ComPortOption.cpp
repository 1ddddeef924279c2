#include "links/ComPortOption.h"

#include <QtEndian>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

using Setting = ComPortOption::Setting;

constexpr std::size_t index(Setting setting) {
    return static_cast<std::size_t>(setting);
}

constexpr quint8 byte(auto value) {
    return static_cast<quint8>(value);
}

// SET-CONTROL's values by what they are about, and what an answer value says.
struct ControlValue {
    Setting setting;
    quint32 state; // as Answer::value holds it; a query code holds none
    bool isState;
};

std::optional<ControlValue> controlValue(quint8 value) {
    switch (value) {
    case 1:
    case 2:
    case 3:
    case 17:
    case 19:
        return ControlValue{Setting::FlowControl, value, true};
    case 0:
        return ControlValue{Setting::FlowControl, 0, false};
    case 14:
    case 15:
    case 16:
    case 18:
        return ControlValue{Setting::InboundFlowControl, value, true};
    case 13:
        return ControlValue{Setting::InboundFlowControl, 0, false};
    case 4:
    case 5:
    case 6:
        return ControlValue{Setting::Break, value == 5 ? 1u : 0u, value != 4};
    case 7:
    case 8:
    case 9:
        return ControlValue{Setting::Dtr, value == 8 ? 1u : 0u, value != 7};
    case 10:
    case 11:
    case 12:
        return ControlValue{Setting::Rts, value == 11 ? 1u : 0u, value != 10};
    default:
        return std::nullopt;
    }
}

} // namespace

bool ComPortOption::News::isEmpty() const {
    return *this == News{};
}

ComPortOption::ComPortOption(Sink sink)
    : m_sink(std::move(sink)) {}

void ComPortOption::setAgreed(bool agreed) {
    m_agreement = agreed ? Agreement::Agreed : Agreement::Refused;
    auto held = std::exchange(m_held, {});
    if (agreed) {
        for (const Held& request : held)
            send(request);
    }
}

void ComPortOption::setBaudRate(quint32 rate) {
    if (rate == 0)
        throw std::invalid_argument("a baud rate of 0 is the protocol's query");
    const quint32 wire = qToBigEndian(rate);
    request(Command::SetBaudRate, QByteArrayView(reinterpret_cast<const char*>(&wire), sizeof wire),
            index(Setting::BaudRate), std::pair{Setting::BaudRate, rate});
}

void ComPortOption::setDataSize(int bits) {
    if (bits < 5 || bits > 8)
        throw std::invalid_argument("data size outside 5 to 8 bits");
    const char value = static_cast<char>(bits);
    request(Command::SetDataSize, QByteArrayView(&value, 1), index(Setting::DataSize),
            std::pair{Setting::DataSize, static_cast<quint32>(bits)});
}

void ComPortOption::setParity(Parity parity) {
    const char value = static_cast<char>(parity);
    request(Command::SetParity, QByteArrayView(&value, 1), index(Setting::Parity),
            std::pair{Setting::Parity, static_cast<quint32>(parity)});
}

void ComPortOption::setStopBits(StopBits stopBits) {
    const char value = static_cast<char>(stopBits);
    request(Command::SetStopSize, QByteArrayView(&value, 1), index(Setting::StopBits),
            std::pair{Setting::StopBits, static_cast<quint32>(stopBits)});
}

void ComPortOption::setFlowControl(FlowControl flow) {
    const char value = static_cast<char>(flow);
    request(Command::SetControl, QByteArrayView(&value, 1), index(Setting::FlowControl),
            std::pair{Setting::FlowControl, static_cast<quint32>(flow)});
    if (flow == FlowControl::DsrDtr) {
        const char inbound = static_cast<char>(inboundDtrFlow);
        request(Command::SetControl, QByteArrayView(&inbound, 1), index(Setting::InboundFlowControl),
                std::pair{Setting::InboundFlowControl, quint32{inboundDtrFlow}});
    }
}

void ComPortOption::setDtr(bool on) {
    const char value = on ? 8 : 9;
    request(Command::SetControl, QByteArrayView(&value, 1), index(Setting::Dtr),
            std::pair{Setting::Dtr, on ? 1u : 0u});
}

void ComPortOption::setRts(bool on) {
    const char value = on ? 11 : 12;
    request(Command::SetControl, QByteArrayView(&value, 1), index(Setting::Rts),
            std::pair{Setting::Rts, on ? 1u : 0u});
}

void ComPortOption::setBreak(bool on) {
    const char value = on ? 5 : 6;
    request(Command::SetControl, QByteArrayView(&value, 1), index(Setting::Break),
            std::pair{Setting::Break, on ? 1u : 0u});
}

void ComPortOption::purge(Purge buffers) {
    const char value = static_cast<char>(buffers);
    request(Command::PurgeData, QByteArrayView(&value, 1), index(Setting::Purge),
            std::pair{Setting::Purge, static_cast<quint32>(buffers)});
}

void ComPortOption::setModemStateMask(quint8 mask) {
    const char value = static_cast<char>(mask);
    request(Command::SetModemStateMask, QByteArrayView(&value, 1), index(Setting::ModemStateMask),
            std::pair{Setting::ModemStateMask, quint32{mask}});
}

void ComPortOption::setLineStateMask(quint8 mask) {
    const char value = static_cast<char>(mask);
    request(Command::SetLineStateMask, QByteArrayView(&value, 1), index(Setting::LineStateMask),
            std::pair{Setting::LineStateMask, quint32{mask}});
}

void ComPortOption::query(Setting setting) {
    static constexpr char zero[4] = {};
    const auto ask = [&](Command command, QByteArrayView value) {
        request(command, value, settingCount + index(setting), std::nullopt);
    };
    const auto control = [&](char code) { ask(Command::SetControl, QByteArrayView(&code, 1)); };
    switch (setting) {
    case Setting::BaudRate:
        return ask(Command::SetBaudRate, QByteArrayView(zero, 4));
    case Setting::DataSize:
        return ask(Command::SetDataSize, QByteArrayView(zero, 1));
    case Setting::Parity:
        return ask(Command::SetParity, QByteArrayView(zero, 1));
    case Setting::StopBits:
        return ask(Command::SetStopSize, QByteArrayView(zero, 1));
    case Setting::FlowControl:
        return control(0);
    case Setting::InboundFlowControl:
        return control(13);
    case Setting::Break:
        return control(4);
    case Setting::Dtr:
        return control(7);
    case Setting::Rts:
        return control(10);
    case Setting::Purge:
    case Setting::LineStateMask:
    case Setting::ModemStateMask:
        break;
    }
    throw std::invalid_argument("the protocol has no query for this setting");
}

void ComPortOption::requestSignature() {
    request(Command::Signature, {}, 2 * settingCount, std::nullopt);
}

void ComPortOption::request(Command command, QByteArrayView value, std::size_t slot,
                            std::optional<std::pair<Setting, quint32>> ask) {
    Held held{slot, QByteArray(1, static_cast<char>(command)).append(value), ask};
    switch (m_agreement) {
    case Agreement::Agreed:
        send(held);
        return;
    case Agreement::Refused:
        return;
    case Agreement::Pending:
        break;
    }
    const auto same = std::find_if(m_held.begin(), m_held.end(),
                                   [slot](const Held& request) { return request.slot == slot; });
    if (same != m_held.end())
        *same = std::move(held);
    else
        m_held.push_back(std::move(held));
}

void ComPortOption::send(const Held& request) {
    if (request.ask) {
        auto& pending = m_pending[index(request.ask->first)];
        if (pending.size() == maxPendingAsks)
            pending.pop_front();
        pending.push_back(request.ask->second);
    }
    m_sink(request.body);
}

void ComPortOption::receive(QByteArrayView body) {
    if (body.isEmpty())
        return fault(Fault::Empty, body);
    const quint8 code = byte(body.front());
    const QByteArrayView value = body.sliced(1);
    if (code < serverOffset || code > serverOffset + byte(Command::PurgeData))
        return fault(Fault::UnknownCommand, body);
    const auto command = static_cast<Command>(code - serverOffset);

    if (command == Command::Signature) {
        if (value.isEmpty())
            m_sink(QByteArray(1, static_cast<char>(Command::Signature)) + signature);
        else
            m_news.signature = value.toByteArray();
        return;
    }
    if (command == Command::FlowControlSuspend || command == Command::FlowControlResume) {
        if (!value.isEmpty())
            return fault(Fault::WrongLength, body);
        m_news.suspended = command == Command::FlowControlSuspend;
        return;
    }
    if (command == Command::SetBaudRate) {
        if (value.size() != 4)
            return fault(Fault::WrongLength, body);
        const quint32 rate = qFromBigEndian<quint32>(value.data());
        if (rate == 0)
            return fault(Fault::BadValue, body);
        return answer(Setting::BaudRate, rate);
    }
    if (value.size() != 1)
        return fault(Fault::WrongLength, body);
    const quint8 one = byte(value.front());
    const auto within = [&](quint8 low, quint8 high, Setting setting) {
        if (one < low || one > high)
            return fault(Fault::BadValue, body);
        answer(setting, one);
    };
    switch (command) {
    case Command::SetDataSize:
        return within(5, 8, Setting::DataSize);
    case Command::SetParity:
        return within(byte(Parity::None), byte(Parity::Space), Setting::Parity);
    case Command::SetStopSize:
        return within(byte(StopBits::One), byte(StopBits::OneAndHalf), Setting::StopBits);
    case Command::PurgeData:
        return within(byte(Purge::Receive), byte(Purge::Both), Setting::Purge);
    case Command::SetControl: {
        const auto control = controlValue(one);
        if (!control || !control->isState)
            return fault(Fault::BadValue, body);
        return answer(control->setting, control->state);
    }
    case Command::SetLineStateMask:
        return answer(Setting::LineStateMask, one);
    case Command::SetModemStateMask:
        return answer(Setting::ModemStateMask, one);
    case Command::NotifyLineState:
        return notifyLineState(one);
    case Command::NotifyModemState:
        return notifyModemState(one);
    case Command::Signature:
    case Command::SetBaudRate:
    case Command::FlowControlSuspend:
    case Command::FlowControlResume:
        break;
    }
}

void ComPortOption::noteOversized(QByteArrayView sample) {
    fault(Fault::Oversized, sample);
}

void ComPortOption::answer(Setting setting, quint32 value) {
    auto& pending = m_pending[index(setting)];
    std::optional<quint32> asked;
    if (!pending.empty()) {
        asked = pending.front();
        pending.pop_front();
    }
    m_confirmed[index(setting)] = value;
    const Answer answer{setting, value, asked};
    auto& answers = m_news.answers;
    const auto same = std::find_if(answers.begin(), answers.end(),
                                   [setting](const Answer& earlier) { return earlier.setting == setting; });
    if (same != answers.end())
        answers.erase(same);
    answers.append(answer);
}

void ComPortOption::notifyModemState(quint8 value) {
    ++m_news.notifications;
    const quint8 earlierDeltas = m_news.modemState.value_or(0) & modemDeltas;
    m_news.modemState = static_cast<quint8>(value | earlierDeltas);
    m_modemState = value;
}

void ComPortOption::notifyLineState(quint8 value) {
    ++m_news.notifications;
    for (std::size_t bit = 0; bit < m_news.lineStateCounts.size(); ++bit) {
        if (value & (1u << bit))
            ++m_news.lineStateCounts[bit];
    }
}

void ComPortOption::fault(Fault kind, QByteArrayView body) {
    auto& faults = m_news.faults;
    const auto same = std::find_if(faults.begin(), faults.end(),
                                   [kind](const FaultCount& earlier) { return earlier.fault == kind; });
    if (same != faults.end())
        ++same->count;
    else
        faults.append({kind, 1, body.first(std::min(body.size(), faultSampleSize)).toByteArray()});
}

bool ComPortOption::awaitsAnswer(Setting setting) const {
    return !m_pending[index(setting)].empty();
}

void ComPortOption::forgetAsks(Setting setting) {
    m_pending[index(setting)].clear();
}

std::optional<quint32> ComPortOption::confirmed(Setting setting) const {
    return m_confirmed[index(setting)];
}

ComPortOption::News ComPortOption::takeNews() {
    return std::exchange(m_news, {});
}
