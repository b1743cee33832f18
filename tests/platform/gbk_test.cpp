#include "platform/gbk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lanmo {
namespace {

using namespace std::string_literals;

TEST(Gbk, EncodesAndDecodesKnownCharacters)
{
    struct Case { const char* utf8; std::string gbk; };
    const Case cases[] = {
        {"A1 b", "A1 b"},
        {"宋体", "\xCB\xCE\xCC\xE5"},
        {"岚墨编辑器", "\xE1\xB0\xC4\xAB\xB1\xE0\xBC\xAD\xC6\xF7"},
        {"界面初始化", "\xBD\xE7\xC3\xE6\xB3\xF5\xCA\xBC\xBB\xAF"},
        {"·—", "\xA1\xA4\xA1\xAA"},
        {"€", "\x80"},                  // code page 936's single-byte euro sign
        {"癩盷", "\xB0\x5D\xB1\x5D"},    // trail bytes that look like ']'
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        const GbkString g = Gbk(c.utf8);
        EXPECT_EQ(g.bytes(), c.gbk);
        EXPECT_EQ(g.ToUtf8(), c.utf8);
        EXPECT_EQ(g.ToQString(), QString::fromUtf8(c.utf8));
        EXPECT_EQ(GbkString::FromQString(QString::fromUtf8(c.utf8)), g);
        EXPECT_EQ(GbkString::FromUtf16(g.ToUtf16()), g);
    }
}

TEST(Gbk, UnencodableCharactersBecomeOneQuestionMarkEach)
{
    struct Case { std::u16string utf16; std::string gbk; };
    const Case cases[] = {
        {u"a\U0001F600b", "a?b"},          // a surrogate pair is one character
        {u"\u00A5\u30FB", "??"},           // not in GBK
        {std::u16string(u"x") + char16_t(0xD800) + u"y", "x?y"},   // lone high half
        {std::u16string(1, char16_t(0xDC00)) + u"\u5B8B", "?\xCB\xCE"},  // lone low half
        {u"\uFFFD", "?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GbkString::FromUtf16(c.utf16).bytes(), c.gbk);

    EXPECT_EQ(Gbk("a\xFF" "b\x80" "c").bytes(), "a?b?c");   // malformed UTF-8
}

TEST(Gbk, InvalidBytesDecodeToOneReplacementEachWithoutSwallowingTheNext)
{
    struct Case { std::string gbk; std::u16string utf16; };
    const Case cases[] = {
        {"\x81", u"\uFFFD"},                       // lone lead byte at the end
        {"\x80" "A", u"\u20AC" "A"},
        {"\xAA\xA1" "A", u"\uFFFD" "A"},          // an unassigned pair is one character
        {"\xFF\xB0\xA1", u"\uFFFD\u554A"},
        {"\xB0" "0", u"\uFFFD" "0"},               // digit is no trail byte
        {"\xB0\x7F", u"\uFFFD\x7F"},
        {"\xB0\xFF\xB0\xA1", u"\uFFFD\uFFFD\u554A"},
        {"\xB0\xB0\xA1", u"\u978D\uFFFD"},         // pairs are taken from the left
        {"\xB0\x0D\x0A", u"\uFFFD\r\n"},
    };
    for (const Case& c : cases) {
        const GbkString g(c.gbk);
        EXPECT_EQ(g.ToUtf16(), c.utf16);
        EXPECT_EQ(g.ToQString(), QString::fromStdU16String(c.utf16));
        EXPECT_EQ(g.ToUtf8(), QString::fromStdU16String(c.utf16).toStdString());
    }
}

// Every well-formed pair decodes to exactly one character, and every one the
// code page holds encodes back to the same two bytes, so text read from a
// document survives a trip through Unicode.
TEST(Gbk, EveryWellFormedPairRoundTrips)
{
    int assigned = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            const GbkString g(std::string{char(lead), char(trail)});
            const std::u16string u = g.ToUtf16();
            ASSERT_EQ(u.size(), 1u) << std::hex << lead << ' ' << trail;
            if (u[0] == char16_t(0xFFFD))
                continue;
            ++assigned;
            ASSERT_EQ(GbkString::FromUtf16(u), g) << std::hex << lead << ' ' << trail;
        }
    }
    // Nearly all of GBK's two-byte characters (the user-defined areas stay
    // unassigned), so the loop above really checked them.
    EXPECT_GT(assigned, 21000);
}

TEST(Gbk, IteratorWalksWholeCharacters)
{
    struct Step { std::size_t offset, length; bool broken; };
    struct Case { std::string gbk; std::vector<Step> steps; };
    const Case cases[] = {
        {"", {}},
        {"a\xCB\xCE" "b", {{0, 1, false}, {1, 2, false}, {3, 1, false}}},
        {"\xCB\xCE\xCC", {{0, 2, false}, {2, 1, true}}},
        {"\x80\xFF" "z", {{0, 1, false}, {1, 1, true}, {2, 1, false}}},
        {"\xB0" "0\xB0\x40", {{0, 1, true}, {1, 1, false}, {2, 2, false}}},
    };
    for (const Case& c : cases) {
        GbkCharIterator it(c.gbk);
        GbkChar ch;
        std::vector<Step> steps;
        while (it.Next(ch))
            steps.push_back({ch.offset, ch.length, ch.broken});
        ASSERT_EQ(steps.size(), c.steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].offset, c.steps[i].offset);
            EXPECT_EQ(steps[i].length, c.steps[i].length);
            EXPECT_EQ(steps[i].broken, c.steps[i].broken);
        }
        EXPECT_EQ(it.position(), c.gbk.size());
        EXPECT_FALSE(it.Next(ch));
        EXPECT_EQ(GbkCharCount(c.gbk), c.steps.size());
        // The decoder sees the same characters as the iterator.
        EXPECT_EQ(GbkString(c.gbk).ToUtf16().size(), c.steps.size());
    }
}

// Upper-casing touches ASCII letters only, never the trail byte of a
// double-byte character that happens to look like one.
TEST(Gbk, AsciiUpperKeepsDoubleByteCharacters)
{
    EXPECT_EQ(GbkAsciiUpper("menu(\x81\x61|b)"), "MENU(\x81\x61|B)");
    EXPECT_EQ(GbkAsciiUpper("checkbox()"), "CHECKBOX()");
    EXPECT_EQ(GbkAsciiUpper("z\x81"), "Z\x81");   // a lone lead byte at the end
}

TEST(Gbk, CellForm)
{
    struct Case { std::string text; std::string cells; };
    const Case cases[] = {
        {"", ""},
        {"ab", "a\0b\0"s},
        {"\xCB\xCE" "A\r", "\xCB\xCE" "A\0\r\0"s},
        {"\x80\x41", "\x80\x41"s},          // a high first byte keeps its partner
        {"x\xCB", "x\0\xCB\0"s},           // a lone high byte loses its padding
    };
    for (const Case& c : cases)
        EXPECT_EQ(FromCellForm(c.cells), c.text);
    EXPECT_EQ(std::string(kParagraphMark, 2), "\r\0"s);
    EXPECT_EQ(FromCellForm("\r\0"s), "\r");
    // Damaged cell text with an odd length loses nothing and reads no further.
    EXPECT_EQ(FromCellForm("a\0b"s), "ab");
    EXPECT_EQ(FromCellForm("a\0\xCB"s), "a\xCB");
}

} // namespace
} // namespace lanmo
