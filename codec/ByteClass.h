#pragma once

// A byte that stands for itself as text: printable ASCII, space included.
[[nodiscard]] constexpr bool isPrintable(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x7E;
}
