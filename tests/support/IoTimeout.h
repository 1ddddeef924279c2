#pragma once

// How long a test waits, in milliseconds, for bytes or a connection to come through a
// pseudo-terminal or loopback. Only a failing test waits that long, so it is generous enough for a
// loaded machine and the sanitizer builds.
constexpr int ioTimeout = 30000;
