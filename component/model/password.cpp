#include "component/model/password.h"

#include "platform/profile.h"

namespace lanmo {

int PasswordScrambleBase()
{
    return Profile::Instance().SettingInt(kPasswordOffsetKey, kDefaultPasswordOffset);
}

uint8_t PasswordOffset(int base, std::size_t position)
{
    // A position-dependent step keeps equal letters from scrambling to equal
    // bytes; the base shifts the whole sequence.
    return static_cast<uint8_t>((static_cast<unsigned>(base) + 7u * static_cast<unsigned>(position)) & 0xFFu);
}

GbkString StorablePassword(const GbkString& password)
{
    if (password.empty())
        return {};
    std::string bytes = password.bytes();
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
    return StorablePassword(password) == password;
}

GbkString ScramblePassword(const GbkString& password, int base)
{
    std::string bytes = StorablePassword(password).bytes();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(static_cast<uint8_t>(bytes[i]) - PasswordOffset(base, i + 1));
    return GbkString(std::move(bytes));
}

GbkString UnscramblePassword(const GbkString& stored, int base)
{
    std::string bytes = stored.bytes();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(static_cast<uint8_t>(bytes[i]) + PasswordOffset(base, i + 1));
    return GbkString(std::move(bytes));
}

GbkString ScramblePassword(const GbkString& password)
{
    return ScramblePassword(password, PasswordScrambleBase());
}

GbkString UnscramblePassword(const GbkString& stored)
{
    return UnscramblePassword(stored, PasswordScrambleBase());
}

} // namespace lanmo
