#include "platform/gbk.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace lanmo {

namespace {

constexpr char kUnencodable = '?';

// True for a byte that can follow a lead byte (0x40..0x7E, 0x80..0xFE).
constexpr bool IsGbkTrailByte(unsigned char b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE);
}

// One iconv conversion descriptor per direction and thread, opened on first
// use: opening one costs far more than converting a line of text.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much of [in, in + inLeft) as it can into `out` (appended).
    // Returns the iconv error that stopped it (0 when all input was taken).
    int Run(const char*& in, std::size_t& inLeft, std::string& out)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[4096];
        while (inLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t r = iconv(cd_, const_cast<char**>(&in), &inLeft, &dst, &dstLeft);
            out.append(buffer, std::size_t(dst - buffer));
            if (r == std::size_t(-1) && errno != E2BIG)
                return errno;
        }
        return 0;
    }

private:
    iconv_t cd_;
};

// The text's own code page. glibc knows it as CP936 (GBK with 0x80 as the
// euro sign, as the platform's code page 936 has it).
constexpr const char* kCodePage = "CP936";

Converter& DecoderToUtf16()
{
    thread_local Converter c("UTF-16LE", kCodePage);
    return c;
}

Converter& DecoderToUtf8()
{
    thread_local Converter c("UTF-8", kCodePage);
    return c;
}

Converter& EncoderFromUtf16()
{
    thread_local Converter c(kCodePage, "UTF-16LE");
    return c;
}

void AppendReplacement(std::string& out, bool utf8)
{
    if (utf8)
        out += "\xEF\xBF\xBD";
    else
        out.append("\xFD\xFF", 2);
}

// Decodes GBK bytes; a character that the code page does not hold becomes
// one U+FFFD. What counts as one character is what GbkCharIterator says, so
// a broken lead byte never takes the next character with it.
std::string Decode(std::string_view bytes, bool utf8)
{
    std::string out;
    out.reserve(utf8 ? bytes.size() * 3 / 2 : bytes.size() * 2);
    Converter& c = utf8 ? DecoderToUtf8() : DecoderToUtf16();
    const char* in = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        if (c.Run(in, left, out) == 0)
            break;
        // An unmapped or broken sequence: skip one whole character.
        GbkCharIterator it(std::string_view(in, left));
        GbkChar ch;
        it.Next(ch);
        AppendReplacement(out, utf8);
        in += ch.length;
        left -= ch.length;
    }
    return out;
}

} // namespace

GbkString GbkString::FromUtf16(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size() * 2);
    Converter& c = EncoderFromUtf16();
    const char* in = reinterpret_cast<const char*>(utf16.data());
    std::size_t left = utf16.size() * 2;
    while (left > 0) {
        if (c.Run(in, left, out) == 0)
            break;
        // A character that GBK cannot hold: a whole surrogate pair, or a
        // stray half of one, or a single unit, is one "?".
        char16_t unit;
        std::memcpy(&unit, in, 2);
        std::size_t skip = 2;
        if (unit >= 0xD800 && unit <= 0xDBFF && left >= 4) {
            char16_t next;
            std::memcpy(&next, in + 2, 2);
            if (next >= 0xDC00 && next <= 0xDFFF)
                skip = 4;
        }
        out += kUnencodable;
        in += skip;
        left -= std::min(skip, left);
    }
    return GbkString(std::move(out));
}

GbkString GbkString::FromQString(const QString& text)
{
    return FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
}

GbkString GbkString::FromUtf8(std::string_view utf8)
{
    // Qt's decoder turns malformed UTF-8 into U+FFFD, which GBK cannot hold
    // either, so it ends up as "?" like any other unencodable character.
    return FromQString(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

std::string GbkString::ToUtf8() const
{
    return Decode(bytes_, true);
}

std::u16string GbkString::ToUtf16() const
{
    const std::string raw = Decode(bytes_, false);
    std::u16string out(raw.size() / 2, u'\0');
    std::memcpy(out.data(), raw.data(), out.size() * 2);
    return out;
}

QString GbkString::ToQString() const
{
    const std::string raw = Decode(bytes_, false);
    return QString(reinterpret_cast<const QChar*>(raw.data()), qsizetype(raw.size() / 2));
}

bool GbkCharIterator::Next(GbkChar& out)
{
    if (pos_ >= bytes_.size())
        return false;
    const auto b = static_cast<unsigned char>(bytes_[pos_]);
    out.offset = pos_;
    out.length = 1;
    out.broken = false;
    if (b >= 0x81) {
        if (IsGbkLeadByte(b) && pos_ + 1 < bytes_.size()
            && IsGbkTrailByte(static_cast<unsigned char>(bytes_[pos_ + 1])))
            out.length = 2;
        else
            out.broken = true;
    }
    pos_ += out.length;
    return true;
}

std::size_t GbkCharCount(std::string_view bytes)
{
    GbkCharIterator it(bytes);
    GbkChar ch;
    std::size_t n = 0;
    while (it.Next(ch))
        ++n;
    return n;
}

std::string GbkAsciiUpper(std::string_view bytes)
{
    std::string out(bytes);
    GbkCharIterator it(bytes);
    GbkChar ch;
    while (it.Next(ch))
        if (ch.length == 1 && out[ch.offset] >= 'a' && out[ch.offset] <= 'z')
            out[ch.offset] = static_cast<char>(out[ch.offset] - 'a' + 'A');
    return out;
}

std::string FromCellForm(std::string_view cells)
{
    std::string text;
    text.reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); i += 2) {
        const auto b = static_cast<unsigned char>(cells[i]);
        text += cells[i];
        // A zero after a high byte is only the padding a lone lead byte
        // was given; passing it on would put a NUL into the text. A trailing odd byte has no partner to pass on.
        if (b >= 0x80 && i + 1 < cells.size() && cells[i + 1] != '\0')
            text += cells[i + 1];
    }
    return text;
}

} // namespace lanmo
