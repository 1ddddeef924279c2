#include "framing/DecoderRegistry.h"

#include "framing/ModbusDecoder.h"
#include "framing/NmeaDecoder.h"

#include <algorithm>
#include <array>

namespace {

template <typename Decoder, auto... arguments> std::unique_ptr<FrameDecoder> make() {
    return std::make_unique<Decoder>(arguments...);
}

const std::array<DecoderEntry, 3> decoders = {{
    {QLatin1StringView("modbus-rtu"), QLatin1StringView("Modbus RTU"),
     make<ModbusDecoder, ModbusTransport::Rtu>},
    {QLatin1StringView("modbus-ascii"), QLatin1StringView("Modbus ASCII"),
     make<ModbusDecoder, ModbusTransport::Ascii>},
    {QLatin1StringView("nmea"), QLatin1StringView("NMEA 0183"), make<NmeaDecoder>},
}};

const DecoderEntry* find(QByteArrayView name) {
    const auto entry = std::find_if(decoders.begin(), decoders.end(),
                                    [&](const DecoderEntry& candidate) { return candidate.name == name; });
    return entry == decoders.end() ? nullptr : &*entry;
}

} // namespace

std::span<const DecoderEntry> frameDecoders() {
    return decoders;
}

bool isFrameDecoderName(QByteArrayView name) {
    return find(name) != nullptr;
}

std::unique_ptr<FrameDecoder> makeFrameDecoder(QByteArrayView name) {
    const DecoderEntry* entry = find(name);
    return entry ? entry->make() : nullptr;
}
