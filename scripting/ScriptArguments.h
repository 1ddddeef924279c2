#pragma once

#include "scripting/ScriptPanel.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <stdexcept>
#include <utility>

// What the script API reads out of its arguments, apart from Lua, so it can be tested and fuzzed
// on its own. Each function raises ArgumentError with the text the script's error shows.

class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// hex"01 03": hexadecimal digit pairs, groups of pairs separated by blanks ("0103 04").
[[nodiscard]] QByteArray parseHexBytes(QByteArrayView text);

// A line table's fields as the script wrote them: key and the value's text (a number as Lua
// writes it). Keys: baud, data, parity, stop, flow; any other key is refused, so a misspelt one
// does not pass for a setting left alone.
using LineFields = QList<std::pair<QByteArray, QByteArray>>;
[[nodiscard]] LineSettings parseLineSettings(const LineFields& fields);

// dtr/rts: "on", "off" (booleans come as these), or a number of milliseconds to pulse.
[[nodiscard]] LineLevel parseLineLevel(QByteArrayView text);

// A wait in milliseconds (expect's deadline, sleep) as a timer can hold it.
[[nodiscard]] int parseWaitMs(double milliseconds);
