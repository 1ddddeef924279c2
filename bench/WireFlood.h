#pragma once

#include "Flood.h"

#include <QByteArray>

// The flood as the far end puts it on the line, made once and written over and over, so that
// making it costs the writer nothing while the reader is measured.
//
// Serial: the mixed bytes of FloodSource, 255 included. Telnet: the same bytes as a telnet peer
// sends them, 255 doubled (IAC IAC), with a command among the data every few hundred bytes (NOP,
// Go Ahead, and the will/do of Suppress Go Ahead, which the receiver answers once); a pattern
// ends between two commands and never after a CR, so its repeats join into one valid stream.
QByteArray floodPattern(Wire link, qsizetype atLeast);

// Writes the pattern over and over to fd until total bytes are written, as fast as the far side
// takes them, and throws away whatever comes back (a terminal's answers, telnet replies).
// False when the descriptor fails.
bool pushFlood(int fd, const QByteArray& pattern, qint64 total);
