#pragma once

// A printable byte, 0x20 to 0x7E, is shown as itself in the text view and in a HEX line's text;
// every other byte is shown marked, as its hex digits.
[[nodiscard]] constexpr bool isPrintable(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x7E;
}
