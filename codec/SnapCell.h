#pragma once

#include <QString>

// Grid-snapshot cell of one byte: "(hh)" in lower-case hex for 0x20 and below and for 0x80 and
// above, otherwise the byte itself as a one-character text (0x7F included).
[[nodiscard]] QString SnapCellText(unsigned char byte);

// The tool tip of a byte's cell, the whole of what the narrow cell abbreviates: hex, decimal and
// the character ("0x0d · 13 · CR"); a byte of 0x80 and above is no character on its own.
[[nodiscard]] QString SnapCellHint(unsigned char byte);
