#include "links/ComPortOption.h"
#include "links/TelnetCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

// The asks a link makes at open, so that answers have something to be judged against.
void openPort(ComPortOption& port) {
    port.setBaudRate(250000);
    port.setDataSize(8);
    port.setParity(ComPortOption::Parity::None);
    port.setStopBits(ComPortOption::StopBits::Two);
    port.setFlowControl(ComPortOption::FlowControl::DsrDtr);
    port.setDtr(true);
    port.setRts(true);
    port.setDtr(false);
    port.setModemStateMask(0xFF);
    port.setLineStateMask(0xFF);
}

struct Run {
    TelnetCodec codec{TelnetCodec::Role::ComPortClient};
    QByteArray data;
    QByteArray outgoing;

    Run() {
        openPort(*codec.comPort());
        outgoing = codec.takeOutgoing();
    }
    void receive(QByteArrayView wire) {
        data += codec.receive(wire);
        outgoing += codec.takeOutgoing();
    }
};

// What a server can make the client hold: one answer per setting, one entry per kind of fault,
// a signature no longer than a subnegotiation.
void requireBounded(const ComPortOption::News& news) {
    require(static_cast<std::size_t>(news.answers.size()) <= ComPortOption::settingCount);
    require(news.faults.size() <= 5);
    for (const auto& fault : news.faults)
        require(fault.first.size() <= ComPortOption::faultSampleSize);
    require(!news.signature || news.signature->size() <= TelnetCodec::maxSubnegotiationSize);
}

} // namespace

// Any server stream, cut into chunks anywhere, gives what it gives whole: the same data, the same
// answers on the wire, the same news, the same state. Nothing it says grows what the client holds
// beyond its bounds, and the data never carries more than came in.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const auto chunkSize = static_cast<qsizetype>(data[0] % 32 + 1);
    const QByteArrayView input(data + 1, static_cast<qsizetype>(size - 1));

    Run whole;
    whole.receive(input);
    Run chunked;
    ComPortOption::News chunkedNews;
    for (qsizetype at = 0; at < input.size(); at += chunkSize) {
        chunked.receive(input.sliced(at, std::min(chunkSize, input.size() - at)));
        // The link takes the news as it goes; that must not change what is told in all.
        auto news = chunked.codec.comPort()->takeNews();
        requireBounded(news);
        chunkedNews.notifications += news.notifications;
        for (std::size_t bit = 0; bit < news.lineStateCounts.size(); ++bit)
            chunkedNews.lineStateCounts[bit] += news.lineStateCounts[bit];
    }

    const ComPortOption& port = *whole.codec.comPort();
    const ComPortOption::News wholeNews = whole.codec.comPort()->takeNews();
    requireBounded(wholeNews);
    require(whole.data.size() <= input.size());
    require(whole.data == chunked.data);
    require(whole.outgoing == chunked.outgoing);
    require(whole.codec.isBroken() == chunked.codec.isBroken());
    require(wholeNews.notifications == chunkedNews.notifications);
    require(wholeNews.lineStateCounts == chunkedNews.lineStateCounts);
    require(port.agreement() == chunked.codec.comPort()->agreement());
    require(port.modemState() == chunked.codec.comPort()->modemState());
    for (std::size_t setting = 0; setting < ComPortOption::settingCount; ++setting) {
        const auto which = static_cast<ComPortOption::Setting>(setting);
        require(port.confirmed(which) == chunked.codec.comPort()->confirmed(which));
    }
    return 0;
}
