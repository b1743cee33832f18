// Line breaking, indents, alignment, justification and vertical placement
// of rows in one ordinary box. Boxes are 400 wide with 15 margins: the line
// is 370 (0.1 mm) long, ten 五号 CJK characters of 37.

#include "text_fixture.h"

#include "component/text/text_layout.h"
#include "component/text/text_layout_dump.h"
#include "component/text/text_measure.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace lanmo {
namespace {

class LayoutBreakTest : public ::testing::Test {
protected:
    void SetUp() override { test::RegisterAll(); }

    // A 400-wide box holding `text` (UTF-8), first-line indent `indent`,
    // alignment `align`.
    CTextObj& Box(const char* text, int indent = 0, int align = 3, int width = 400)
    {
        box_ = std::make_unique<CTextObj>();
        box_->SetBounds(0, 0, width, 3000);
        box_->SetPlainText(Gbk(text));
        box_->SetAttribute(view_, kAttrFirstLineIndent, indent);
        box_->SetAttribute(view_, kAttrAlignment, align);
        return *box_;
    }

    static std::vector<std::string> RowTexts(const CTextObj& box)
    {
        std::vector<std::string> out;
        for (const auto& row : box.Rows())
            out.push_back(row->GetText().ToUtf8());
        return out;
    }

    static Rect RowRect(const CTextObj& box, int i) { return box.Row(i)->GetBounds(); }

    test::TestView view_;
    std::unique_ptr<CTextObj> box_;
};

using Rows = std::vector<std::string>;

TEST_F(LayoutBreakTest, ChineseRowsAndTheirBounds)
{
    CTextObj& box = Box("一二三四五六七八九十甲乙丙丁戊己庚辛壬癸子丑寅卯辰");
    ASSERT_EQ(box.RowCount(), 3);
    EXPECT_EQ(RowTexts(box), (Rows{"一二三四五六七八九十", "甲乙丙丁戊己庚辛壬癸", "子丑寅卯辰"}));
    // Line spacing 20 above runs 37 high; justified rows keep the full
    // width, the paragraph's last row its own.
    EXPECT_EQ(RowRect(box, 0), (Rect{15, 15, 385, 72}));
    EXPECT_EQ(RowRect(box, 1), (Rect{15, 72, 385, 129}));
    EXPECT_EQ(RowRect(box, 2), (Rect{15, 129, 200, 186}));
    EXPECT_EQ(box.Row(2)->Run(0)->GetBounds(), (Rect{0, 20, 185, 57}));
}

TEST_F(LayoutBreakTest, ForbiddenLineStartAndLineEnd)
{
    struct Case {
        const char* text;
        Rows rows;
    } cases[] = {
        // "。" may not start a row: the character before it goes down too.
        {"一二三四五六七八九十。甲乙", {"一二三四五六七八九", "十。甲乙"}},
        // Two closing marks: one more character each time.
        {"一二三四五六七八九。」甲", {"一二三四五六七八", "九。」甲"}},
        // "（" may not end a row.
        {"一二三四五六七八九（甲乙）", {"一二三四五六七八九", "（甲乙）"}},
        // Latin closing marks are in the list as well.
        {"一二三四五六七八九十!", {"一二三四五六七八九", "十!"}},
        // Nothing to do when the row breaks before an ordinary character.
        {"一二三四五六七八九十甲", {"一二三四五六七八九十", "甲"}},
    };
    for (const Case& c : cases) {
        CTextObj& box = Box(c.text);
        EXPECT_EQ(RowTexts(box), c.rows) << c.text;
    }
}

TEST_F(LayoutBreakTest, BreakListsHoldTheirCharacters)
{
    EXPECT_EQ(NoLineStartCodes().size(), 30u);
    EXPECT_EQ(NoLineEndCodes().size(), 15u);
    const std::string comma = test::Cells("，");
    const std::string open = test::Cells("《");
    EXPECT_TRUE(IsNoLineStart(CellCode(comma.data())));
    EXPECT_FALSE(IsNoLineEnd(CellCode(comma.data())));
    EXPECT_TRUE(IsNoLineEnd(CellCode(open.data())));
    EXPECT_TRUE(IsNoLineStart(CellCode(test::Cells("%").data())));
    EXPECT_FALSE(IsNoLineStart(CellCode(test::Cells("中").data())));
}

// Latin widths come from the measurement basis; the expected breaks follow
// from the same widths.
int64_t LatinSum(std::string_view text)
{
    // Typed text takes the default attributes.
    const auto& w = LatinWidths(CharAttributes());
    int64_t sum = 0;
    for (char c : text)
        sum += w[static_cast<unsigned char>(c) - 32];
    return sum;
}

TEST_F(LayoutBreakTest, LatinWordsStayWholeUnlessLongerThanARow)
{
    // A line that holds "hello wor" but not "hello worl": the word moves whole.
    const int width = static_cast<int>((LatinSum("hello wor") + 9) / 10) + 30;
    CTextObj& box = Box("hello world", 0, 3, width);
    EXPECT_EQ(RowTexts(box), (Rows{"hello ", "world"}));
    // The first row ends in a space, so it is stretched to the full line.
    EXPECT_EQ(RowRect(box, 0).Width(), width - 30);

    // A word longer than the row is broken between characters, each row as
    // full as it can be.
    const std::string word = "abcdefghijklmnopqrstuvwxyz";
    const int narrow = static_cast<int>((LatinSum("abcdefgh") + 9) / 10) + 30;
    CTextObj& longBox = Box(word.c_str(), 0, 0, narrow);
    const int64_t avail = int64_t(10) * (narrow - 30);
    Rows expected(1);
    int64_t used = 0;
    for (char c : word) {
        const int64_t a = LatinSum(std::string(1, c));
        if (used + a > avail && !expected.back().empty()) {
            expected.emplace_back();
            used = 0;
        }
        expected.back() += c;
        used += a;
    }
    ASSERT_GE(expected.size(), 3u);
    EXPECT_EQ(RowTexts(longBox), expected);
}

TEST_F(LayoutBreakTest, MixedScriptsBreakWithTheirOwnRules)
{
    // Eight CJK characters, then a Latin word that does not fit behind them.
    CTextObj& box = Box("一二三四五六七八abcdefgh九");
    ASSERT_EQ(box.RowCount(), 2);
    EXPECT_EQ(RowTexts(box), (Rows{"一二三四五六七八", "abcdefgh九"}));
    // The first row is stretched: its CJK run takes the free width.
    EXPECT_EQ(box.Row(0)->RunCount(), 1);
    EXPECT_EQ(box.Row(0)->Run(0)->GetBounds().Width(), 370);
    EXPECT_EQ(box.Row(1)->RunCount(), 2);
}

TEST_F(LayoutBreakTest, FirstLineIndents)
{
    struct Case {
        int indent;
        int align;
        int firstLeft;
        int firstRowChars;
    } cases[] = {
        {2, 3, 74, 8},     // two characters of 37
        {-50, 3, 50, 8},   // 5 mm
        {0, 3, 0, 10},
        {2, 1, 0, 10},     // centred paragraphs get none
        {20, 0, 333, 1},   // limited to the width less one character
    };
    for (const Case& c : cases) {
        CTextObj& box = Box("一二三四五六七八九十甲乙丙丁戊己庚辛壬癸", c.indent, c.align);
        ASSERT_GE(box.RowCount(), 2) << c.indent;
        EXPECT_EQ(box.Row(0)->Run(0)->GetLeft(), c.firstLeft) << c.indent;
        EXPECT_EQ(box.Row(0)->GetText().ToUtf8().size() / 3, static_cast<std::size_t>(c.firstRowChars)) << c.indent;
        EXPECT_EQ(box.Row(1)->Run(0)->GetLeft(), 0) << c.indent;
    }
}

// A paragraph whose first run holds only its mark: the mark takes the
// attributes of the text after it when the row is poured, so the indent
// counts characters of that text, in the first layout and in every later one.
TEST_F(LayoutBreakTest, FirstLineIndentOfAParagraphStartingWithABareMark)
{
    // The second paragraph's text in 三号 (56), its mark left in 五号 (37).
    CTextObj& box = Box("甲\r\n一二三四五六七八九十", 2, 0);
    ASSERT_TRUE(box.ApplyAttributeToRange(4, box.TextLength(), kAttrFontNum, -6));
    ASSERT_GE(box.RowCount(), 3);
    const CSentence& first = *box.Row(1)->Run(0);
    ASSERT_TRUE(first.StartsWithMark());
    EXPECT_EQ(RunHeight(first), 56);
    EXPECT_EQ(first.GetLeft(), 2 * 56);
    const Rows rows = RowTexts(box);
    EXPECT_EQ(rows[1], "\r一二三四");

    // A layout that changes nothing leaves the indent where it is.
    box.ReformatText(0);
    EXPECT_EQ(box.Row(1)->Run(0)->GetLeft(), 2 * 56);
    EXPECT_EQ(RowTexts(box), rows);
}

// An object standing in the text is one character as wide as the object: it
// goes to the next row when it does not fit behind the text, never past the
// text edge, and it stays in the text, and in the file, wherever it lands.
TEST_F(LayoutBreakTest, ObjectsInTheTextWrapByTheirWidthAndStay)
{
    struct Case {
        const char* before;
        int row;    // the row the object ends up in
        int left;   // its left edge in that row
    } cases[] = {
        {"一二", 0, 74},                // 74 + 200 fits in 370
        {"一二三四五六七八", 1, 0},     // 296 + 200 does not (one character would)
        {"一二三四五六七八九十", 1, 0}, // the row is full
    };
    for (const Case& c : cases) {
        CTextObj& box = Box(c.before, 0, 0);
        auto obj = std::make_unique<CBasicObj>();
        obj->SetRectRaw(0, 0, 200, 100);
        const CBasicObj* raw = obj.get();
        auto run = std::make_unique<CSentence>();
        run->SetText(test::Cells("\x16"));
        run->Attributes().SetFollowObj(std::move(obj));
        box.Row(0)->AppendRun(std::move(run));
        box.ReformatText(0);
        ASSERT_EQ(box.RowCount(), c.row + 1) << c.before;
        const CTextRow& row = *box.Row(c.row);
        const CSentence& held = *row.Run(row.RunCount() - 1);
        ASSERT_EQ(held.Attributes().followObj(), raw) << c.before;
        EXPECT_EQ(raw->GetParent(), &held) << c.before;
        EXPECT_EQ(held.GetLeft(), c.left) << c.before;
        EXPECT_EQ(held.GetBounds().Width(), 200) << c.before;
        EXPECT_EQ(RunHeight(held), 100) << c.before;
        EXPECT_LE(row.GetRight(), 385) << c.before;
        EXPECT_EQ(box.GetText().ToUtf8(), std::string(c.before) + "\x16") << c.before;

        // Saved, read back and laid out again: the object is still in the
        // record, and the bytes do not change.
        const QByteArray bytes = test::Store(box);
        EXPECT_TRUE(bytes.contains("CAttrib_FollowObj")) << c.before;
        auto loaded = test::Load<CTextObj>(bytes);
        ASSERT_NE(loaded, nullptr);
        loaded->ReformatText(0);
        ASSERT_EQ(loaded->RowCount(), c.row + 1) << c.before;
        const CTextRow& again = *loaded->Row(c.row);
        ASSERT_NE(again.Run(again.RunCount() - 1)->Attributes().followObj(), nullptr) << c.before;
        EXPECT_EQ(test::Store(*loaded), bytes) << c.before;
    }
}

TEST_F(LayoutBreakTest, AlignmentsPlaceAndStretchRows)
{
    struct Case {
        int align;
        Rect row;
        int runWidth;
    } cases[] = {
        {0, {15, 15, 200, 72}, 185},
        {1, {107, 15, 292, 72}, 185},
        {2, {200, 15, 385, 72}, 185},
        {3, {15, 15, 200, 72}, 185},   // the last row of a paragraph stays
        {4, {15, 15, 385, 72}, 370},   // full justify stretches it too
        {7, {15, 15, 200, 72}, 185},
    };
    for (const Case& c : cases) {
        CTextObj& box = Box("一二三四五", 0, c.align);
        ASSERT_EQ(box.RowCount(), 1);
        EXPECT_EQ(RowRect(box, 0), c.row) << c.align;
        EXPECT_EQ(box.Row(0)->Run(0)->GetBounds().Width(), c.runWidth) << c.align;
    }
    // The stretched run spreads 18.5 mm over its four gaps; the last takes the rest.
    CTextObj& full = Box("一二三四五", 0, 4);
    const CSentence& stretched = *full.Row(0)->Run(0);
    ASSERT_TRUE(stretched.IsJustified());
    std::vector<int> adv;
    EXPECT_EQ(stretched.DrawnAdvances(&adv), 5 * 370 + 1850);
    EXPECT_EQ(adv, (std::vector<int>{370 + 462, 370 + 462, 370 + 462, 370 + 464, 370}));
}

// The extra width of a stretched run goes to the gaps after double-byte
// characters, before them, and after spaces; the last gap takes the rest.
// The last run of a row gives its trailing spaces nothing.
TEST(JustifySpread, GapsAndShares)
{
    struct Case {
        const char* text;
        int64_t extra;
        bool lastRunOfRow;
        std::vector<int> added;
    } cases[] = {
        {"一二三", 10, false, {5, 5, 0}},
        {"一二三", 11, false, {5, 6, 0}},
        {"ab cd", 9, false, {0, 0, 9, 0, 0}},          // only the space
        {"ab cd  ", 11, false, {0, 0, 5, 0, 0, 6, 0}},  // a trailing space shares
        {"ab cd  ", 10, true, {0, 0, 10, 0, 0, 0, 0}},  // ... unless last in the row
        {"a一b", 8, false, {4, 4, 0}},                  // around the double-byte one
        {"\r一二", 6, false, {0, 6, 0}},               // never after the mark
        {"abc", 6, false, {0, 0, 0}},                   // no gap: nothing added
        {"一二", 0, false, {0, 0}},
    };
    for (const Case& c : cases) {
        const std::string cells = test::Cells(c.text);
        std::vector<int> adv(cells.size() / 2, 100);
        const int64_t added = SpreadOverGaps(cells, c.extra, c.lastRunOfRow, &adv);
        std::vector<int> got;
        for (int a : adv)
            got.push_back(a - 100);
        EXPECT_EQ(got, c.added) << c.text << " " << c.lastRunOfRow;
        const bool anyGap = c.extra > 0 && got != std::vector<int>(got.size(), 0);
        EXPECT_EQ(added, anyGap ? c.extra : 0) << c.text;
        EXPECT_EQ(SpreadOverGaps(cells, c.extra, c.lastRunOfRow, nullptr), added) << c.text;
    }
}

// A justified run keeps only its extra width: what it draws with follows its
// text, and editing the run gives back its natural advances.
TEST_F(LayoutBreakTest, JustifiedRunsDeriveTheirAdvances)
{
    CTextObj& box = Box("一二三四五", 0, 4);
    CSentence& run = *box.Row(0)->Run(0);
    ASSERT_TRUE(run.IsJustified());
    EXPECT_EQ(run.JustifyExtra(), 1850);
    std::vector<int> natural;
    MeasureAdvances(run, &natural);
    std::vector<int> drawn;
    EXPECT_EQ(run.DrawnAdvances(&drawn), MeasureAdvances(run, nullptr) + 1850);
    ASSERT_EQ(drawn.size(), natural.size());
    EXPECT_GT(drawn[0], natural[0]);
    EXPECT_EQ(drawn[4], natural[4]);
    run.AppendCells(test::Cells("六"));
    EXPECT_FALSE(run.IsJustified());
    EXPECT_EQ(run.DrawnAdvances(&drawn), MeasureAdvances(run, nullptr));
}

TEST_F(LayoutBreakTest, NothingToStretchLeavesTheSpaceAtTheEnd)
{
    struct Case {
        const char* text;
        int align;
        int runWidth;
    } cases[] = {
        {"一", 4, 37},          // one character alone is not stretched
        {"\r\n", 4, 15},        // an empty paragraph: only the mark
        {"abcdef\r\nx", 4, 0},  // a Latin last run without a space
    };
    for (const Case& c : cases) {
        CTextObj& box = Box(c.text, 0, c.align);
        ASSERT_GE(box.RowCount(), 1);
        const int w = box.Row(0)->Run(box.Row(0)->RunCount() - 1)->GetBounds().Width();
        if (c.runWidth > 0)
            EXPECT_EQ(w, c.runWidth) << c.text;
        else
            EXPECT_EQ(w, RunWidth(*box.Row(0)->Run(0))) << c.text;
        EXPECT_EQ(RowRect(box, 0).Width(), 370) << c.text;
    }
}

TEST_F(LayoutBreakTest, ParagraphMarkIsKnownByItsCode)
{
    // Spacing -37 gives every CJK character a zero advance; they still flow
    // into the paragraph's row, and only the mark starts a new one.
    CTextObj& box = Box("一二三\r\n四五");
    ASSERT_TRUE(box.ApplyAttributeToRange(0, box.TextLength(), kAttrCharMargin, -37));
    box.ReformatText(0);
    EXPECT_EQ(RowTexts(box), (Rows{"一二三", "\r四五"}));
}

TEST_F(LayoutBreakTest, SuperscriptAndSubscriptPlacement)
{
    CTextObj& box = Box("中文字", 0, 0);
    ASSERT_TRUE(box.ApplyAttributeToRange(2, 4, kAttrSenType, 1));
    ASSERT_TRUE(box.ApplyAttributeToRange(4, 6, kAttrSenType, 2));
    box.ReformatText(0);
    ASSERT_EQ(box.Row(0)->RunCount(), 3);
    const Rect normal = box.Row(0)->Run(0)->GetBounds();
    const Rect sup = box.Row(0)->Run(1)->GetBounds();
    const Rect sub = box.Row(0)->Run(2)->GetBounds();
    EXPECT_EQ(normal, (Rect{0, 20, 37, 57}));
    // 278 in 0.01 mm: (278 + 5) / 40 = 7 above the normal run's top.
    EXPECT_EQ(sup.top, 13);
    EXPECT_EQ(sup.Height(), 28);
    // A subscript after a superscript sits by the row: s + b - 2m/3.
    EXPECT_EQ(sub.top, 20 + 37 - 2 * 28 / 3);
    // Runs of one row are packed one after the other.
    EXPECT_EQ(sup.left, normal.right);
    EXPECT_EQ(sub.left, sup.right);
}

TEST_F(LayoutBreakTest, MixedSizesAlignVertically)
{
    struct Case {
        int ver;
        int smallTop;
    } cases[] = {{0, 20}, {1, 20 + (74 - 37) / 2}, {2, 20 + 74 - 37}};
    for (const Case& c : cases) {
        CTextObj& box = Box("中文", 0, 0);
        ASSERT_TRUE(box.ApplyAttributeToRange(0, 2, kAttrFontNum, -4));   // 二号 for the first
        box.SetAttribute(view_, kAttrVerAlignment, c.ver);
        ASSERT_EQ(box.Row(0)->RunCount(), 2);
        const int big = RunHeight(*box.Row(0)->Run(0));
        ASSERT_EQ(big, 74);
        EXPECT_EQ(box.Row(0)->Run(1)->GetTop(), c.smallTop) << c.ver;
        EXPECT_EQ(RowRect(box, 0).Height(), 20 + 74) << c.ver;
    }
}

TEST_F(LayoutBreakTest, NarrowBoxesStillLayOut)
{
    // 2 mm wide with 1.5 mm margins: the line is 2 long; one character per row.
    CTextObj& box = Box("一二三", 0, 0, 20);
    EXPECT_EQ(AvailableWidth(box), 2);
    EXPECT_EQ(RowTexts(box), (Rows{"一", "二", "三"}));
}

TEST_F(LayoutBreakTest, NestedLayoutsKeepTheDepth)
{
    CTextObj& box = Box("一二三");
    EXPECT_FALSE(IsLayoutInProgress());
    {
        LayoutScope outer;
        box.ReformatText(0);   // a layout inside a layout
        EXPECT_TRUE(IsLayoutInProgress());
        EXPECT_EQ(LayoutDepth(), 1);
    }
    EXPECT_FALSE(IsLayoutInProgress());
}

TEST_F(LayoutBreakTest, DumpShowsRowsRunsAndText)
{
    CTextObj& box = Box("一二三四五六七八九十甲\r\nab");
    const QJsonObject dump = DumpTextLayout(box);
    EXPECT_EQ(dump[QStringLiteral("width")].toInt(), 370);
    const QJsonArray rows = dump[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toObject()[QStringLiteral("text")].toString(), QStringLiteral("一二三四五六七八九十"));
    EXPECT_EQ(rows[2].toObject()[QStringLiteral("text")].toString(), QStringLiteral("\nab"));
    EXPECT_EQ(rows[1].toObject()[QStringLiteral("bounds")].toArray(), (QJsonArray{15, 72, 52, 129}));
    const QJsonArray runs = rows[0].toObject()[QStringLiteral("runs")].toArray();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].toObject()[QStringLiteral("bounds")].toArray(), (QJsonArray{0, 20, 370, 57}));
}

} // namespace
} // namespace lanmo
