/*
 * Tests conversion of GBK text into the cell form, which uses two bytes per character, along with
 * the checks on that form, the cutting of plain text into paragraphs and script pieces, and the
 * font size tables. In the cell form, a single-byte character is followed by a zero byte and a
 * valid double-byte character keeps both its bytes; FromCellForm turns the cell form back into
 * GBK. The font size tests trace size codes to heights, Chinese size names and point sizes, and
 * map old stored heights back to codes.
 */
#include "component/text/cell_text.h"
#include "component/text/font_size.h"
#include "platform/gbk.h"

#include <gtest/gtest.h>

namespace lanmo {
namespace {

// Builds a byte string from integers, so test data can hold zeros and bytes above 0x7F.
std::string Bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int v : b)
        s += char(v);
    return s;
}

TEST(CellText, ConvertsGbkToTwoBytesACharacter)
{
    struct Case {
        const char* what;
        std::string gbk;
        std::string cells;
    } cases[] = {
        {"latin", "ab", Bytes({'a', 0, 'b', 0})},
        {"double-byte", Bytes({0xD6, 0xD0}), Bytes({0xD6, 0xD0})},
        {"trail byte in 0x40-0x7E", Bytes({0x81, 0x40, 'x'}), Bytes({0x81, 0x40, 'x', 0})},
        {"lone lead byte at the end", Bytes({'a', 0xD6}), Bytes({'a', 0, 0xD6, 0})},
        {"broken lead byte does not swallow CR", Bytes({0xD6, '\r', 'a'}), Bytes({0xD6, 0, '\r', 0, 'a', 0})},
        {"0x80 alone", Bytes({0x80, 'a'}), Bytes({0x80, 0, 'a', 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every result must also pass IsValidCellForm. This includes a lead byte with no valid
        // trail byte, which becomes a character of its own padded with a zero, as with the CR that
        // follows it.
        EXPECT_EQ(GbkToCells(c.gbk), c.cells);
        EXPECT_TRUE(IsValidCellForm(c.cells));
    }
    // A trail byte in 0x40-0x7E comes back unchanged.
    EXPECT_EQ(FromCellForm(Bytes({0x81, 0x40})), Bytes({0x81, 0x40}));
}

TEST(CellText, RecognisesTheTwoByteForm)
{
    // An empty string counts as a valid cell form.
    EXPECT_TRUE(IsValidCellForm(""));
    EXPECT_TRUE(IsValidCellForm(Bytes({'\r', 0, 0xD6, 0xD0})));
    EXPECT_FALSE(IsValidCellForm(Bytes({'a', 0, 'b'})));      // odd length
    EXPECT_FALSE(IsValidCellForm(Bytes({'a', 'b'})));         // ordinary text
    EXPECT_FALSE(IsValidCellForm(Bytes({0xD6})));             // a lone lead byte
}

TEST(CellText, ScriptOfARunIsItsFirstCharacterAfterTheMark)
{
    // A run that starts with a CR pair is judged by the character after it. An empty run or a CR
    // pair alone counts as Latin.
    EXPECT_TRUE(IsLatinCells(""));
    EXPECT_TRUE(IsLatinCells(Bytes({'\r', 0})));
    EXPECT_TRUE(IsLatinCells(Bytes({'\r', 0, 'a', 0})));
    EXPECT_FALSE(IsLatinCells(Bytes({'\r', 0, 0xD6, 0xD0})));
    EXPECT_FALSE(IsLatinCells(Bytes({0xD6, 0xD0, 'a', 0})));
}

TEST(CellText, SplitsPlainTextIntoParagraphsAndScripts)
{
    struct Case {
        const char* utf8;
        const char* picture;   // paragraphs by "/", pieces by "|", L or C before each piece
    } cases[] = {
        {"ab中文cd", "Lab|C中文|Lcd"},
        {"a\r\nb", "La/Lb"},
        {"a\nb\rc", "La/Lb/Lc"},
        {"a\r\rb", "La//Lb"},
        {"\ta", "L    a"},
        {"a\x01\x1f" "b", "Lab"},
        {"中\n", "C中/"},
    };
    // Each piece is written back as UTF-8 with an L or C mark. CR LF, lone LF and lone CR each end
    // a paragraph, and two CRs give an empty paragraph. A tab becomes four spaces and control
    // characters drop out. A trailing newline leaves an empty last paragraph.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        std::string picture;
        const auto paragraphs = SplitPlainText(Gbk(c.utf8).bytes());
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                picture += "/";
            for (std::size_t k = 0; k < paragraphs[i].pieces.size(); ++k) {
                if (k > 0)
                    picture += "|";
                picture += paragraphs[i].pieces[k].latin ? "L" : "C";
                picture += GbkString(FromCellForm(paragraphs[i].pieces[k].cells)).ToUtf8();
            }
        }
        EXPECT_EQ(picture, c.picture);
    }
}

TEST(FontSize, HeightsOfCodes)
{
    struct Case {
        int code;
        int height;
    } cases[] = {{0, 1267}, {-1, 1110}, {-9, 370}, {-14, 185}, {-15, 370}, {-20, 370},
                 {10, 353}, {12, 423}, {72, 2540}};
    // Positive codes are points converted at 2540 per 72 points: 12 gives 423 and 72 gives 2540.
    // The negative codes -15 and -20 give the same height as -9.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(SizeCodeHeight(c.code), c.height);
    }
    // There is a Chinese size name for 9 but an empty string for 15, and the last point size
    // offered is 748.
    EXPECT_EQ(ChineseSizeName(9), "五号");
    EXPECT_EQ(ChineseSizeName(15), "");
    EXPECT_EQ(PointSizeList().back(), "748");
}

TEST(FontSize, OldStyleHeightsBecomePoints)
{
    struct Case {
        int stored;
        int code;
    } cases[] = {{370, 10}, {371, 371}, {185, 5}, {26400, 748}, {184, 184}, {-9, -9}, {12, 12}};
    // Stored values that match an old-style height turn back into a point size: 370 becomes 10,
    // 185 becomes 5 and 26400 becomes 748. Values one off a table height, small numbers and
    // negative codes pass through unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(SizeCodeFromStored(c.stored), c.code);
    }
}

} // namespace
} // namespace lanmo
