#include "text_fixture.h"

#include "component/text/text_dump.h"
#include "component/text/text_measure.h"

#include <gtest/gtest.h>

namespace lanmo {
namespace {

using test::Cells;
using test::RunPicture;
using test::Utf8Text;

class TextEditTest : public ::testing::Test {
protected:
    void SetUp() override { test::RegisterAll(); }
    // A box holding `text`, the caret at absolute offset `caret`.
    CTextObj& Box(const char* text, int64_t caret)
    {
        box_.SetPlainText(Gbk(text));
        box_.SetCaret(box_.FromAbsolute(caret));
        return box_;
    }
    test::TestView view_;
    CTextObj box_;
};

TEST_F(TextEditTest, PlainTextBecomesParagraphsOfScriptRuns)
{
    CTextObj& box = Box("中文ab\r\n第二\tx\x07y\rz", 0);
    EXPECT_EQ(RunPicture(box), "中文|ab/^第二|    xy/^z");
    EXPECT_EQ(box.Row(0)->Paragraph().firstLineIndent, 2);
    EXPECT_FALSE(box.Row(0)->Run(0)->IsLatin());
    EXPECT_TRUE(box.Row(0)->Run(1)->IsLatin());
    EXPECT_FALSE(box.Row(1)->Run(0)->IsLatin());   // the script skips the mark
    EXPECT_EQ(Utf8Text(box), "中文ab\r\n第二    xy\r\nz");
    EXPECT_EQ(TextObjPlainText(box), "中文ab\n第二    xy\nz\n");
}

TEST_F(TextEditTest, TypingGoesIntoTheMatchingRunOrANewOne)
{
    struct Case {
        const char* text;
        int64_t caret;
        const char* typed;
        const char* picture;
        int64_t caretAfter;
    } cases[] = {
        {"中文ab", 2, "字", "中字文|ab", 4},      // inside a CJK run
        {"中文ab", 4, "c", "中文|cab", 6},         // end of CJK run: into the next Latin run
        {"中文ab", 4, "字", "中文字|ab", 6},       // end of run, same script
        {"ab中文", 4, "x", "abx|中文", 6},         // start of the CJK run: into the previous run
        {"ab中文", 6, "x", "ab|中|x|文", 8},       // inside a run of the other script: split
        {"ab", 0, "中", "中|ab", 2},
        {"ab\r\ncd", 6, "中", "ab/^中|cd", 8},     // after the mark, never before it
        {"ab\r\ncd", 4, "x", "abx/^cd", 6},        // the end of a paragraph is before the next mark
        {"中", 2, "a\r\nb", "中|a/^b", 8},         // typed line break starts a paragraph
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" + ") + c.typed);
        CTextObj& box = Box(c.text, c.caret);
        box.InsertTyped(view_, Gbk(c.typed), false);
        EXPECT_EQ(RunPicture(box), c.picture);
        EXPECT_EQ(box.ToAbsolute(box.Caret()), c.caretAfter);
    }
}

TEST_F(TextEditTest, DeleteAndBackspaceWorkOnWholeCharacters)
{
    struct Case {
        const char* text;
        int64_t caret;
        bool backspace;
        const char* picture;
        int64_t caretAfter;
    } cases[] = {
        {"中文ab", 2, false, "中|ab", 2},
        {"中文ab", 2, true, "文|ab", 0},
        {"中文ab", 0, true, "中文|ab", 0},           // nothing before the caret
        {"中文ab", 8, false, "中文|ab", 8},           // nothing after it
        {"中文ab", 6, true, "中文|b", 4},
        {"ab\r\n中文", 6, true, "ab|中文", 4},        // Backspace after the mark joins paragraphs
        {"ab\r\n中文", 4, false, "ab|中文", 4},       // Delete at a paragraph's end does too
        {"中\r\n\r\nx", 6, true, "中/^x", 4},         // an empty paragraph goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CTextObj& box = Box(c.text, c.caret);
        if (c.backspace)
            box.DeleteBackward(view_);
        else
            box.DeleteForward(view_);
        EXPECT_EQ(RunPicture(box), c.picture);
        EXPECT_EQ(box.ToAbsolute(box.Caret()), c.caretAfter);
    }
}

TEST_F(TextEditTest, RunPrimitivesNeverGoBelowZeroOrSplitACharacter)
{
    CSentence run;
    run.SetText(Cells("中a"));
    EXPECT_EQ(run.DeleteBefore(0), 0u);
    EXPECT_EQ(run.TextRef(), Cells("中a"));
    EXPECT_EQ(run.DeleteBefore(3), 0u);        // an odd offset is a character boundary first
    EXPECT_EQ(run.TextRef(), Cells("a"));
    run.SetText(Cells("\r中文"));
    EXPECT_EQ(run.CaretLeft(2), 2u);           // never before the mark
    EXPECT_EQ(run.CaretRight(0), 2u);
    EXPECT_EQ(run.InsertCells(0, Cells("x")), 4u);
    EXPECT_EQ(run.TextRef(), Cells("\rx中文"));
    std::unique_ptr<CSentence> right = run.SplitAt(5);
    EXPECT_EQ(run.TextRef(), Cells("\rx"));
    EXPECT_EQ(right->TextRef(), Cells("中文"));
    EXPECT_FALSE(right->IsLatin());
    CSentence mark;
    mark.SetText(Cells("\r"));
    EXPECT_TRUE(mark.IsOnlyMark());
    EXPECT_TRUE(mark.IsLatin());
    mark.InsertCells(0, Cells("中"));
    EXPECT_FALSE(mark.IsLatin());              // its script comes from the first text
    EXPECT_EQ(mark.TextRef(), Cells("\r中"));
}

// The visible part of a run is set through the run and kept by its row; it
// is forgotten once the row's runs change, and a run outside a row has none.
TEST_F(TextEditTest, RunClipsAreKeptByTheRowUntilItsRunsChange)
{
    CTextRow row;
    CSentence* a = row.AppendRun(std::make_unique<CSentence>());
    CSentence* b = row.AppendRun(std::make_unique<CSentence>());
    a->SetClipRect({0, 0, 10, 20});
    b->SetClipRect({5, 0, 15, 20});
    EXPECT_EQ(a->ClipRect(), (Rect{0, 0, 10, 20}));
    EXPECT_EQ(b->ClipRect(), (Rect{5, 0, 15, 20}));
    b->SetClipRect({});
    EXPECT_EQ(b->ClipRect(), Rect{});
    EXPECT_EQ(a->ClipRect(), (Rect{0, 0, 10, 20}));
    std::unique_ptr<CSentence> taken = row.RemoveRun(b);
    EXPECT_EQ(a->ClipRect(), Rect{});
    taken->SetClipRect({1, 2, 3, 4});
    EXPECT_EQ(taken->ClipRect(), Rect{});
}

TEST_F(TextEditTest, OvertypeReplacesWholeCharacters)
{
    struct Case {
        const char* text;
        int64_t caret;
        const char* typed;
        const char* result;
    } cases[] = {
        {"中文ab", 0, "x", "x文ab"},
        {"中文ab", 2, "字符串", "中字符串"},      // not beyond the end
        {"ab中文", 2, "字", "a字中文"},
        {"ab", 4, "c", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CTextObj& box = Box(c.text, c.caret);
        box.InsertTyped(view_, Gbk(c.typed), true);
        EXPECT_EQ(Utf8Text(box), c.result);
    }
}

TEST_F(TextEditTest, EnterSplitsAndDeletingTheMarkMerges)
{
    CTextObj& box = Box("中文abc", 6);
    box.InsertParagraph(view_);
    EXPECT_EQ(RunPicture(box), "中文|a/^bc");
    EXPECT_EQ(box.Caret(), (TextPosition{1, 0, 2}));
    box.InsertParagraph(view_);
    EXPECT_EQ(RunPicture(box), "中文|a/^/^bc");
    box.DeleteBackward(view_);
    box.DeleteBackward(view_);
    EXPECT_EQ(RunPicture(box), "中文|abc");
    EXPECT_EQ(box.ToAbsolute(box.Caret()), 6);
}

TEST_F(TextEditTest, SelectionDeletesAcrossParagraphsAndScripts)
{
    CTextObj& box = Box("一二ab\r\n三四cd", 0);
    box.SetSelection(box.FromAbsolute(2), box.FromAbsolute(12));
    box.InsertTyped(view_, Gbk("X"), false);
    EXPECT_EQ(RunPicture(box), "一|X|四|cd");
    EXPECT_FALSE(box.HasSelection());
}

TEST_F(TextEditTest, AttributesOverARangeSplitAndMergeRuns)
{
    CTextObj& box = Box("中文字ab\r\ncd", 0);
    ASSERT_TRUE(box.ApplyAttributeToRange(2, 8, kAttrWeight, 700));
    EXPECT_EQ(RunPicture(box), "中|文字|a|b/^cd");
    EXPECT_EQ(box.Row(0)->Run(1)->GetWeight(), 700);
    EXPECT_EQ(box.Row(0)->Run(2)->GetWeight(), 700);
    EXPECT_EQ(box.Row(0)->Run(3)->GetWeight(), 400);
    ASSERT_TRUE(box.ApplyAttributeToRange(0, 16, kAttrWeight, 400));
    EXPECT_EQ(RunPicture(box), "中文字|ab/^cd");   // equal runs merge again
    EXPECT_FALSE(box.ApplyAttributeToRange(0, 4, 12, 1));   // not a character attribute
}

TEST_F(TextEditTest, SetAttributeDispatchesByCode)
{
    CTextObj& box = Box("中ab", 0);
    CSentence& run = *box.Row(0)->Run(0);
    for (int code : {2, 3, 4, 5, 7, 8, 9, 10, 11, 31, 32})
        EXPECT_TRUE(run.SetAttribute(view_, code, 1)) << code;
    for (int code : {0, 6, 12, 14, 15, 16, 29, 36, 99})
        EXPECT_FALSE(run.SetAttribute(view_, code, 1)) << code;
    EXPECT_TRUE(run.SetAttribute(view_, kAttrFontName, Gbk("黑体")));
    EXPECT_EQ(run.GetFontName(), Gbk("黑体"));

    // A row takes paragraph codes itself and hands character codes to its runs.
    CTextRow& row = *box.Row(0);
    EXPECT_TRUE(row.SetAttribute(view_, kAttrAlignment, 1));
    EXPECT_EQ(row.GetAlignment(), 1);
    EXPECT_TRUE(row.SetAttribute(view_, kAttrItalic, 1));
    EXPECT_EQ(row.Run(1)->GetItalic(), 1);

    // A box not being edited applies to every run.
    EXPECT_TRUE(box.SetAttribute(view_, kAttrUnderLine, 1));
    for (const auto& r : box.Row(0)->Runs())
        EXPECT_EQ(r->GetUnderline(), 1);
    EXPECT_FALSE(box.SetAttribute(view_, 99, 1));

    // With no rows the typing attributes take it.
    CTextObj empty;
    EXPECT_TRUE(empty.SetAttribute(view_, kAttrWeight, 700));
    EXPECT_EQ(empty.GetWeight(), 700);
    EXPECT_EQ(empty.TypingAttributes().style().weight, 700);
}

TEST_F(TextEditTest, MacrosColourRunsAndCheckBoxNeedsTheBox)
{
    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {{"□", true}, {"□ ", true}, {"□□", false}, {"x", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CSentence run;
        run.SetText(Cells(c.text));
        EXPECT_EQ(run.SetAttributeValue(kAttrSenMacro, Gbk("checkbox()")), c.accepted);
    }
    CSentence run;
    run.SetText(Cells("go"));
    run.SetAttributeValue(kAttrUnderLine, 1);
    ASSERT_TRUE(run.SetAttributeValue(kAttrSenMacro, Gbk("MENU(a|b)")));
    EXPECT_EQ(run.GetTextColor(), 0xFF0000u);
    ASSERT_TRUE(run.SetAttributeValue(kAttrSenMacro, GbkString()));
    EXPECT_EQ(run.GetTextColor(), 0u);
    EXPECT_EQ(run.GetUnderline(), 0);
}

TEST_F(TextEditTest, PositionsAndAbsoluteOffsets)
{
    CTextObj& box = Box("中文ab\r\ncd", 0);
    EXPECT_EQ(box.ToAbsolute(kNoPosition), -1);
    EXPECT_EQ(box.FromAbsolute(-1), kNoPosition);
    EXPECT_EQ(box.ToAbsolute({0, 0, 0}), 0);
    struct Case {
        int64_t absolute;
        TextPosition position;
    } cases[] = {{0, {0, 0, 0}}, {2, {0, 0, 2}}, {4, {0, 0, 4}}, {6, {0, 1, 2}},
                 {8, {0, 1, 4}}, {10, {1, 0, 2}}, {14, {1, 0, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.absolute);
        EXPECT_EQ(box.FromAbsolute(c.absolute), c.position);
    }
    // Before the mark (absolute 8 is the end of the row above), after it 10.
    EXPECT_EQ(box.ToAbsolute({1, 0, 0}), 8);
    EXPECT_EQ(box.NormalizeCaret({1, 0, 0}), (TextPosition{1, 0, 2}));
    EXPECT_EQ(box.CaretRightOf({0, 1, 4}), (TextPosition{1, 0, 2}));
    EXPECT_EQ(box.CaretLeftOf({1, 0, 2}), (TextPosition{0, 1, 4}));
    EXPECT_EQ(box.CaretLeftOf({0, 1, 0}), (TextPosition{0, 0, 2}));
    EXPECT_EQ(box.CaretLeftOf({0, 0, 0}), (TextPosition{0, 0, 0}));
    EXPECT_EQ(box.EndPosition(), (TextPosition{1, 0, 6}));
}

TEST_F(TextEditTest, GettersFollowTheCurrentRowOrTheTypingAttributes)
{
    CTextObj& box = Box("ab", 0);
    box.Row(0)->Run(0)->SetAttributeValue(kAttrWeight, 700);
    box.TypingAttributes().SetInt(kAttrWeight, 400);
    EXPECT_EQ(box.GetWeight(), 700);
    CTextObj empty;
    EXPECT_EQ(empty.GetFontName(), Gbk("宋体"));
    EXPECT_EQ(empty.GetFontNum(), -9);
    EXPECT_EQ(empty.GetBackColor(), 0xFFFFFFu);
    EXPECT_EQ(empty.GetMargins(), (Rect{15, 15, 15, 0}));
}

TEST_F(TextEditTest, CloneCopiesRowsRunsAndAttributes)
{
    CTextObj& box = Box("中文ab\r\ncd", 0);
    box.ApplyAttributeToRange(0, 2, kAttrItalic, 1);
    std::unique_ptr<CBasicObj> copy = box.Clone();
    auto* text = dynamic_cast<CTextObj*>(copy.get());
    ASSERT_TRUE(text);
    EXPECT_EQ(RunPicture(*text), RunPicture(box));
    EXPECT_EQ(text->Row(0)->Run(0)->GetItalic(), 1);
    EXPECT_EQ(text->Row(1)->GetParent(), text);
    EXPECT_EQ(text->Row(1)->Run(0)->GetParent(), text->Row(1));
}

TEST(TextMeasure, CjkAdvanceComesFromTheAttributes)
{
    struct Case {
        int size;
        int scale;
        int margin;
        int senType;
        const char* face;
        int advance;
    } cases[] = {
        {-9, 100, 0, 0, "宋体", 370},
        {-9, 50, 0, 0, "宋体", 185},
        {-9, 100, 2, 0, "宋体", 390},
        {-9, 100, 0, 1, "宋体", 277},
        {-9, 0, 0, 0, "宋体", 370},        // no division by a zero scale
        {-9, 0, 0, 0, "@宋体", 370},
        {-9, 200, 0, 0, "@宋体", 185},
        {12, 100, 0, 0, "宋体", 423},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.advance);
        CharAttributes a;
        a.SetInt(kAttrFontNum, c.size);
        a.SetInt(kAttrCharWidthScale, c.scale);
        a.SetInt(kAttrCharMargin, c.margin);
        a.SetInt(kAttrSenType, c.senType);
        a.SetText(kAttrFontName, Gbk(c.face));
        EXPECT_EQ(CjkAdvance(a), c.advance);
    }
}

TEST(TextMeasure, RunWidthsOnTheFixedBasis)
{
    CSentence mark;
    mark.SetText(Cells("\r"));
    EXPECT_EQ(RunWidth(mark), 15);
    CSentence cjk;
    cjk.SetText(Cells("\r中文"));
    EXPECT_EQ(RunWidth(cjk), 74);   // the mark takes no width
    EXPECT_EQ(cjk.GetCellWidth(), 37);

    CSentence latin;
    latin.SetText(Cells("iiii"));
    CSentence wide;
    wide.SetText(Cells("MMMM"));
    const int narrow = RunWidth(latin);
    EXPECT_GT(narrow, 0);
    EXPECT_GT(RunWidth(wide), narrow);
    // Cached: measuring again creates no font and gives the same width.
    const int misses = WidthCacheMisses();
    EXPECT_EQ(RunWidth(latin), narrow);
    EXPECT_EQ(WidthCacheMisses(), misses);
    // Spacing adds to every character; a scale of 0 counts as 100.
    latin.SetAttributeValue(kAttrCharMargin, 1);
    EXPECT_EQ(RunWidth(latin), narrow + 4);
    latin.SetAttributeValue(kAttrCharMargin, 0);
    latin.SetAttributeValue(kAttrCharWidthScale, 0);
    EXPECT_EQ(RunWidth(latin), narrow);
    // Eleven different fonts push the first out of the ten entries.
    for (int size = 20; size < 31; ++size) {
        latin.SetAttributeValue(kAttrFontNum, size);
        RunWidth(latin);
    }
    latin.SetAttributeValue(kAttrFontNum, 20);
    const int before = WidthCacheMisses();
    RunWidth(latin);
    EXPECT_EQ(WidthCacheMisses(), before + 1);
}

} // namespace
} // namespace lanmo
