#pragma once

#include <QByteArrayView>
#include <QtEndian>
#include <array>
#include <cstddef>

// A reflected table-driven CRC, one table lookup per byte. tables[0] is the classic 256-entry table
// of the polynomial; tables[1..7] extend it so that eight bytes are looked up independently of each
// other ("slicing by 8"), which frees the loop from the one-byte-at-a-time dependency chain.
template <typename Register, Register polynomial> class ReflectedCrc {
public:
    static constexpr int slices = 8;
    using Table = std::array<Register, 256>;

    static constexpr std::array<Table, slices> tables = [] {
        std::array<Table, slices> result{};
        for (unsigned i = 0; i < 256; ++i) {
            Register crc = static_cast<Register>(i);
            for (int bit = 0; bit < 8; ++bit)
                crc = static_cast<Register>((crc & 1U) ? (crc >> 1) ^ polynomial : crc >> 1);
            result[0][i] = crc;
        }
        for (int slice = 1; slice < slices; ++slice)
            for (unsigned i = 0; i < 256; ++i) {
                const Register previous = result[slice - 1][i];
                result[slice][i] = static_cast<Register>((previous >> 8) ^ result[0][previous & 0xFFU]);
            }
        return result;
    }();

    [[nodiscard]] static Register update(Register crc, QByteArrayView bytes) noexcept {
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
        qsizetype count = bytes.size();
        for (; count >= slices; count -= slices, in += slices) {
            const quint32 low = static_cast<quint32>(crc) ^ qFromLittleEndian<quint32>(in);
            const quint32 high = qFromLittleEndian<quint32>(in + 4);
            crc = static_cast<Register>(tables[7][low & 0xFFU] ^ tables[6][(low >> 8) & 0xFFU] ^
                                        tables[5][(low >> 16) & 0xFFU] ^ tables[4][low >> 24] ^
                                        tables[3][high & 0xFFU] ^ tables[2][(high >> 8) & 0xFFU] ^
                                        tables[1][(high >> 16) & 0xFFU] ^ tables[0][high >> 24]);
        }
        for (; count > 0; --count, ++in)
            crc = static_cast<Register>(tables[0][(*in ^ crc) & 0xFFU] ^ (crc >> 8));
        return crc;
    }
};
