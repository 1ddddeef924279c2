#pragma once

#include "framing/FrameDecoder.h"

#include <QByteArrayView>
#include <QLatin1StringView>
#include <memory>
#include <span>

// The decoders there are, by the name settings store. A new decoder is its own file and one line
// in the table in DecoderRegistry.cpp.
struct DecoderEntry {
    QLatin1StringView name;  // "modbus-rtu"
    QLatin1StringView title; // "Modbus RTU", the protocol's own name
    std::unique_ptr<FrameDecoder> (*make)();
};

[[nodiscard]] std::span<const DecoderEntry> frameDecoders();
[[nodiscard]] bool isFrameDecoderName(QByteArrayView name);
// None for an empty or unknown name.
[[nodiscard]] std::unique_ptr<FrameDecoder> makeFrameDecoder(QByteArrayView name);
