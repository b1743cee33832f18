#pragma once
// Password strings as the document file keeps them. The open password and the
// work form passwords are stored scrambled byte by byte with an offset that
// depends only on the byte's position; the protection password is stored as
// it is. The offsets are part of the file format, the same for every file
// ever written: they hide nothing and are no key, so nothing may change them
// (a different base makes every protected file unopenable). Every reader and
// writer goes through these functions.

#include "platform/gbk.h"

#include <cstddef>
#include <cstdint>

namespace lanmo {

// k(i) for the 1-based position i: 23 + 7 i, modulo 256.
uint8_t PasswordOffset(std::size_t position);

// The string that will be stored for `password`: empty stays empty; one
// leading CR LF pair is dropped; a string whose first byte is then not
// printable ASCII (0x20..0x7F) cannot be held by the file and gives empty.
GbkString StorablePassword(const GbkString& password);

// True when the file keeps `password` unchanged through a save and a load.
bool CanStorePassword(const GbkString& password);

// Scrambles StorablePassword(password) for writing.
GbkString ScramblePassword(const GbkString& password);
// Restores a stored (scrambled) string.
GbkString UnscramblePassword(const GbkString& stored);

} // namespace lanmo
