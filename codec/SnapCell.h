#pragma once

#include <QString>

// Grid-snapshot cell of one byte: "(hh)" in lower-case hex for 0x20 and below and for 0x80 and
// above, otherwise the byte itself as a one-character text (0x7F included).
[[nodiscard]] QString SnapCellText(unsigned char byte);
