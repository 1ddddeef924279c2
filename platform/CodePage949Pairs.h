#pragma once

// Double-byte characters of code page 949, byte by byte: a lead byte starts one, a trail byte
// completes it. Text arrives a byte at a time, so the terminal and the console judge bytes here
// and decode a whole pair from one table instead of converting text per cell.
namespace CodePage949 {

inline constexpr unsigned char FirstLeadByte = 0x81;
inline constexpr unsigned char LastLeadByte = 0xFE;

[[nodiscard]] constexpr bool isLeadByte(unsigned char byte) {
    return byte >= FirstLeadByte && byte <= LastLeadByte;
}

// No other byte can complete a pair.
[[nodiscard]] constexpr bool isTrailByte(unsigned char byte) {
    return (byte >= 0x41 && byte <= 0x5A) || (byte >= 0x61 && byte <= 0x7A) || (byte >= 0x81 && byte <= 0xFE);
}

// The character of lead + trail, or 0 when the pair is not a code page 949 character (the lead
// byte then shows as "?" and the trail byte stands on its own, as toUnicode() has it). The table
// behind it is filled from toUnicode() one lead byte at a time, on first use of that lead byte, so
// text without a lead byte costs nothing; any thread may ask.
[[nodiscard]] char16_t decodePair(unsigned char lead, unsigned char trail);

} // namespace CodePage949
