#pragma once
// GBK (code page 936) text: the one byte-string type of the model, the one
// conversion policy to and from Unicode, the two-byte cell form of text, and
// iteration by whole characters.
//
// Conversion goes through glibc's iconv with code page CP936 (GBK, with 0x80
// as the euro sign), under one policy, both directions, everywhere:
//  - Unicode -> GBK: a character that GBK cannot hold becomes "?" (0x3F).
//  - GBK -> Unicode: each character as GbkCharIterator delimits it; one that
//    the code page does not hold (a lead byte without a valid trail byte, a
//    lone lead byte at the end, 0xFF, an unassigned pair such as the
//    user-defined area) becomes one U+FFFD, and decoding goes on with the
//    next character, so a broken lead byte never swallows the one after it.

#include <QString>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lanmo {

// A string of GBK bytes. Model text never lives in QString or UTF-8; it is
// converted at the edges (input, display, file formats that are Unicode).
class GbkString {
public:
    GbkString() = default;
    explicit GbkString(std::string bytes) : bytes_(std::move(bytes)) {}
    GbkString(const char* bytes, std::size_t size) : bytes_(bytes, size) {}

    // From Unicode through the conversion policy above.
    static GbkString FromUtf8(std::string_view utf8);
    static GbkString FromUtf16(std::u16string_view utf16);
    static GbkString FromQString(const QString& text);

    std::string ToUtf8() const;
    std::u16string ToUtf16() const;
    QString ToQString() const;

    const std::string& bytes() const { return bytes_; }
    std::string& bytes() { return bytes_; }
    const char* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    void clear() { bytes_.clear(); }
    GbkString& operator+=(const GbkString& other) { bytes_ += other.bytes_; return *this; }
    friend GbkString operator+(GbkString a, const GbkString& b) { a += b; return a; }

    friend bool operator==(const GbkString&, const GbkString&) = default;
    friend std::strong_ordering operator<=>(const GbkString& a, const GbkString& b) { return a.bytes_ <=> b.bytes_; }

private:
    std::string bytes_;
};

// Shorthand for literals written in source as UTF-8: Gbk("宋体").
inline GbkString Gbk(std::string_view utf8) { return GbkString::FromUtf8(utf8); }

// True when b can start a double-byte GBK character (0x81..0xFE).
constexpr bool IsGbkLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// One character of a GBK byte string: where it starts and how many bytes it
// has (1 or 2). `broken` marks a one-byte character that is not valid GBK
// (a lead byte with no valid trail byte after it, or 0xFF).
struct GbkChar {
    std::size_t offset = 0;
    std::size_t length = 0;
    bool broken = false;
};

// Walks a GBK byte string by whole characters, never reading past the end:
// a lone lead byte at the end is one broken one-byte character.
class GbkCharIterator {
public:
    explicit GbkCharIterator(std::string_view bytes) : bytes_(bytes) {}
    // Fills `out` with the next character; false at the end.
    bool Next(GbkChar& out);
    std::size_t position() const { return pos_; }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// Number of whole characters in a GBK byte string.
std::size_t GbkCharCount(std::string_view bytes);
// The text with its ASCII letters upper-cased; double-byte characters, whose
// trail bytes may look like letters, stay as they are.
std::string GbkAsciiUpper(std::string_view bytes);

// The cell form of text: every character in exactly two bytes. A double-byte
// character is its lead and trail byte; a single-byte character is the byte
// and 0x00; the paragraph mark is 0x0D 0x00 (text goes into it by whole
// characters, see GbkToCells of the text engine). Conversion back turns a
// pair with a first byte below 0x80 into that one byte and any other pair
// into both bytes, except that the 0x00 partner of a lone high byte is
// dropped (it is padding, and a NUL inside text would cut it short) and an
// odd last byte of damaged cell text comes back alone.
std::string FromCellForm(std::string_view cells);

inline constexpr char kParagraphMark[2] = {'\x0D', '\x00'};

} // namespace lanmo
