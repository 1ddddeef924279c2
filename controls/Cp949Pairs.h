#pragma once

#include <array>
#include <optional>

// What a console cell shows for a two-byte code page 949 sequence, from a table filled from the
// platform's conversion one lead byte at a time, so wide text costs the console no conversion per
// write and text without a lead byte costs nothing.
class Cp949Pairs {
public:
    // The character of lead + trail, or 0 when the pair is not a code page 949 character (the
    // lead byte then shows as "?" and the trail byte stands on its own, as the platform's
    // conversion has it).
    [[nodiscard]] char16_t decode(unsigned char lead, unsigned char trail);

private:
    static constexpr int FirstLead = 0x81;
    static constexpr int LastLead = 0xFE;
    using Row = std::array<char16_t, 256>;

    [[nodiscard]] static Row buildRow(unsigned char lead);

    std::array<std::optional<Row>, LastLead - FirstLead + 1> m_rows;
};
