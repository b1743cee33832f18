#pragma once
// Password strings as the document file keeps them. The open password and the
// work form passwords are stored scrambled byte by byte with an offset that
// depends only on the byte's position; the protection password is stored as
// it is. The offset comes from the application profile so that no build has
// it baked in; every reader and writer goes through these functions.

#include "platform/gbk.h"

#include <cstddef>
#include <cstdint>

namespace lanmo {

// Profile key (section "Settings") of the scrambling base and its default.
// The key is never offered in any dialog; it exists so that the value is
// not a constant of the code.
inline constexpr const char* kPasswordOffsetKey = "PasswordOffset";
inline constexpr int kDefaultPasswordOffset = 23;

// The base read from the profile (once per call; it is cheap).
int PasswordScrambleBase();

// k(i) for the 1-based position i.
uint8_t PasswordOffset(int base, std::size_t position);

// The string that will be stored for `password`: empty stays empty; one
// leading CR LF pair is dropped; a string whose first byte is then not
// printable ASCII (0x20..0x7F) cannot be held by the file and gives empty.
GbkString StorablePassword(const GbkString& password);

// True when the file keeps `password` unchanged through a save and a load.
bool CanStorePassword(const GbkString& password);

// Scrambles StorablePassword(password) for writing.
GbkString ScramblePassword(const GbkString& password);
GbkString ScramblePassword(const GbkString& password, int base);
// Restores a stored (scrambled) string.
GbkString UnscramblePassword(const GbkString& stored);
GbkString UnscramblePassword(const GbkString& stored, int base);

} // namespace lanmo
