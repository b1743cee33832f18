/*
 * Turns passwords into the byte strings a document file keeps. StorablePassword trims and checks
 * the string. ScramblePassword subtracts a position-based offset from each byte of that result,
 * and UnscramblePassword adds the offset back; both wrap modulo 256.
 */
#include "component/model/password.h"

namespace lanmo {
namespace {

// The base of the offsets that every file written so far was scrambled with.
constexpr unsigned kScrambleBase = 23;

} // namespace

// Example: position 1 gives 23 + 7 = 30; position 34 gives 261, which wraps to 5.
uint8_t PasswordOffset(std::size_t position)
{
    // A position-dependent step keeps equal letters from scrambling to equal
    // bytes.
    return static_cast<uint8_t>((kScrambleBase + 7u * static_cast<unsigned>(position)) & 0xFFu);
}

GbkString StorablePassword(const GbkString& password)
{
    if (password.empty())
        return {};
    std::string bytes = password.bytes();
    // Only one leading CR LF pair is removed. A second pair stays and then fails the printable
    // test below, because CR is below 0x20.
    if (bytes.size() >= 2 && bytes[0] == '\r' && bytes[1] == '\n')
        bytes.erase(0, 2);
    if (bytes.empty())
        return {};
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first < 0x20 || first > 0x7F)
        return {};
    return GbkString(std::move(bytes));
}

bool CanStorePassword(const GbkString& password)
{
    // True only when trimming and checking leave the string as it was; an empty password passes.
    return StorablePassword(password) == password;
}

GbkString ScramblePassword(const GbkString& password)
{
    std::string bytes = StorablePassword(password).bytes();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(static_cast<uint8_t>(bytes[i]) - PasswordOffset(i + 1));
    return GbkString(std::move(bytes));
}

GbkString UnscramblePassword(const GbkString& stored)
{
    std::string bytes = stored.bytes();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(static_cast<uint8_t>(bytes[i]) + PasswordOffset(i + 1));
    return GbkString(std::move(bytes));
}

} // namespace lanmo
