#pragma once

#include <QtGlobal>
#include <array>

// How received bytes read in the HEX view and the stored dump: a line's address "xxxxxxxx:", a
// group " xx" for each byte, and the bytes as text, printable ones as they are and the others as
// "[xx]"; a dump line joins address, groups, three blanks and text and ends in CR LF.
namespace HexText {

constexpr qsizetype LineBytes = 16;
constexpr qsizetype AddressSize = 9;
constexpr qsizetype GroupsSize = 3 * LineBytes;
// The room a whole dump line may take.
constexpr qsizetype DumpLineRoom = AddressSize + GroupsSize + 3 + 4 * LineBytes + 2;

[[nodiscard]] std::array<char, AddressSize> address(quint32 address);

// A byte's two lower-case hex digits at out. Returns their end.
char* putDigits(char* out, unsigned char byte);

// Up to 16 bytes as groups at out, which has room for 3 * count + 1 characters. Returns their end.
char* putGroups(char* out, const unsigned char* bytes, qsizetype count);

// Up to 16 bytes as text at out, which has room for 4 * count characters. Returns its end.
char* putText(char* out, const unsigned char* bytes, qsizetype count);

// A line of up to 16 bytes as the dump holds it (a line still unfinished has fewer), at out with
// DumpLineRoom characters of room. Returns its end.
char* putDumpLine(char* out, quint32 address, const unsigned char* bytes, qsizetype count = LineBytes);

} // namespace HexText
