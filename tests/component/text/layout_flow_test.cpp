// Body text flowing from column to column and page to page, and text
// flowing around objects that wrap it.

#include "text_fixture.h"

#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/text/text_layout.h"
#include "component/text/text_layout_dump.h"

#include <gtest/gtest.h>

namespace lanmo {
namespace {

std::string Repeat(std::string_view unit, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += unit;
    return s;
}

// n CJK characters cycling through ten distinct ones.
std::string Chinese(int n)
{
    static const char* chars[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    std::string s;
    for (int i = 0; i < n; ++i)
        s += chars[i % 10];
    return s;
}

CTextObj* Column(const CWorkForm& wf, int chainIndex)
{
    return dynamic_cast<CTextObj*>(wf.ChainBox(chainIndex));
}

// The whole body text of a work form, box after box.
std::string BodyText(const CWorkForm& wf)
{
    std::string all;
    for (int k = 0; CTextObj* box = Column(wf, k); ++k)
        all += box->GetText().ToUtf8();
    return all;
}

// Every box: rows one under the other, within the usable height (the first
// row of a box is always taken), no row without text.
void ExpectSoundChain(const CWorkForm& wf)
{
    for (int k = 0; CTextObj* box = Column(wf, k); ++k) {
        int lastBottom = box->BoxAttributes().topMargin;
        for (int i = 0; i < box->RowCount(); ++i) {
            const Rect r = box->Row(i)->GetBounds();
            EXPECT_GE(r.top, lastBottom) << "box " << k << " row " << i;
            if (i > 0) {
                EXPECT_LE(r.bottom, UsableHeight(*box)) << "box " << k << " row " << i;
            }
            EXPECT_GT(box->Row(i)->GetLength(), 0u);
            lastBottom = r.bottom;
        }
    }
}

class LayoutFlowTest : public ::testing::Test {
protected:
    void SetUp() override { test::RegisterAll(); }
    // A4 work form; columns 1700 wide (1670 of line: 45 characters) and
    // 2570 high (2555 usable: the first row 37, then rows of 57: 44 rows).
    CWorkForm& Form(int columns = 1)
    {
        wf_ = std::make_unique<CWorkForm>();
        wf_->m_columnCount = columns;
        wf_->AddPage();
        return *wf_;
    }
    test::TestView view_;
    std::unique_ptr<CWorkForm> wf_;
};

TEST_F(LayoutFlowTest, ColumnTextsAreLinkedIntoOneChain)
{
    CWorkForm& wf = Form(2);
    wf.AddPage();
    for (int k = 0; k < 4; ++k) {
        ASSERT_NE(Column(wf, k), nullptr) << k;
        EXPECT_EQ(Column(wf, k)->ContinuationIndex(), k);
        EXPECT_EQ(Column(wf, k)->GetPage(), wf.GetPage(k / 2));
    }
    EXPECT_EQ(Column(wf, 4), nullptr);
}

// The work form keeps its ruled lines in its first column text; column
// texts made later, for new pages or more columns, take them over.
TEST_F(LayoutFlowTest, NewColumnTextsTakeTheRuledLinesOfTheFirst)
{
    CWorkForm& wf = Form(1);
    Column(wf, 0)->BoxAttributes().ruledLines = 1;
    Column(wf, 0)->BoxAttributes().ruledLineColor = 0x0000FF;
    Column(wf, 0)->BoxAttributes().promptText = Gbk("只在第一栏");
    wf.AddPage();
    wf.m_columnCount = 2;
    wf.BuildColumnTexts(*wf.GetPage(0));
    for (CTextObj* box : {Column(wf, 1), static_cast<CTextObj*>(wf.GetPage(0)->ColumnTexts()[1].get())}) {
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->BoxAttributes().ruledLines, 1);
        EXPECT_EQ(box->BoxAttributes().ruledLineColor, 0x0000FFu);
        EXPECT_TRUE(box->BoxAttributes().promptText.empty());
    }
}

TEST_F(LayoutFlowTest, TextFlowsOntoASecondPage)
{
    CWorkForm& wf = Form();
    CTextObj& first = *Column(wf, 0);
    // First-line indent 2: the first row holds 43 characters, then 45 each:
    // 50 rows, 44 on the first page and 6 on the second.
    const std::string text = Chinese(43 + 45 * 49);
    first.SetPlainText(Gbk(text));
    first.ReformatText(0);
    ASSERT_EQ(wf.GetPageCount(), 2);
    CTextObj& second = *Column(wf, 1);
    EXPECT_EQ(first.RowCount(), 44);
    EXPECT_EQ(second.RowCount(), 6);
    // The first row of a box in a chain has no line spacing above it.
    EXPECT_EQ(first.Row(0)->GetBounds(), (Rect{15, 15, 1685, 52}));
    EXPECT_EQ(first.Row(43)->GetBounds(), (Rect{15, 52 + 57 * 42, 1685, 52 + 57 * 43}));
    EXPECT_EQ(second.Row(0)->GetBounds(), (Rect{15, 15, 1685, 52}));
    EXPECT_EQ(second.Row(5)->GetBounds(), (Rect{15, 52 + 57 * 4, 15 + 45 * 37, 52 + 57 * 5}));
    EXPECT_EQ(BodyText(wf), text);
    ExpectSoundChain(wf);

    // Deleting most of the text brings it back and drops the empty page.
    first.DeleteRange(first.FromAbsolute(0), first.FromAbsolute(2 * 1000));
    first.ReformatText(0);
    EXPECT_EQ(wf.GetPageCount(), 1);
    EXPECT_EQ(BodyText(wf), text.substr(3 * 1000));
    ExpectSoundChain(wf);
}

TEST_F(LayoutFlowTest, TextFlowsIntoTheSecondColumn)
{
    // Two columns of (2100 - 65 - 400) / 2 = 817: lines of 787, 21 characters.
    CWorkForm& wf = Form(2);
    CTextObj& first = *Column(wf, 0);
    first.SetPlainText(Gbk(Chinese(21 * 50)));
    first.SetAttribute(view_, kAttrFirstLineIndent, 0);
    EXPECT_EQ(wf.GetPageCount(), 1);
    EXPECT_EQ(first.RowCount(), 44);
    ASSERT_NE(Column(wf, 1), nullptr);
    EXPECT_EQ(Column(wf, 1)->RowCount(), 6);
    EXPECT_EQ(Column(wf, 1)->GetPage(), wf.GetPage(0));
    ExpectSoundChain(wf);
}

TEST_F(LayoutFlowTest, AColumnTooLowForARowStillEnds)
{
    CWorkForm& wf = Form();
    // 30 units of column height: not even one row fits; each box takes one.
    ASSERT_TRUE(wf.SetMargins(200, 1470, 200, 1470));
    wf.BuildColumnTexts(*wf.GetPage(0));
    CTextObj& first = *Column(wf, 0);
    first.SetPlainText(Gbk(Chinese(100)));
    first.SetAttribute(view_, kAttrFirstLineIndent, 0);
    EXPECT_EQ(wf.GetPageCount(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Column(wf, k)->RowCount(), 1) << k;
    EXPECT_EQ(BodyText(wf), Chinese(100));
}

// The last row of a column that ends exactly at the usable height takes
// characters back from the next column when text is deleted from it, as a
// fresh layout of the same text would have them.
TEST_F(LayoutFlowTest, ALastRowEndingAtTheUsableHeightIsRefilled)
{
    // Columns 580 high: 565 usable, exactly ten rows (37, then nine of 57).
    const auto makeForm = [](CWorkForm& wf) {
        wf.m_columnCount = 1;
        wf.AddPage();
        ASSERT_TRUE(wf.SetMargins(200, 1195, 200, 1195));
        wf.BuildColumnTexts(*wf.GetPage(0));
    };
    CWorkForm wf;
    makeForm(wf);
    CTextObj& first = *Column(wf, 0);
    first.SetPlainText(Gbk(Chinese(45 * 25)));
    first.SetAttribute(view_, kAttrFirstLineIndent, 0);
    ASSERT_EQ(first.RowCount(), 10);
    ASSERT_EQ(first.Row(9)->GetBottom(), UsableHeight(first));

    // Three characters deleted from the middle of that last row.
    first.SetCaret(first.FromAbsolute(9 * 90 + 10));
    for (int i = 0; i < 3; ++i)
        first.DeleteForward(view_);
    ExpectSoundChain(wf);
    EXPECT_EQ(first.Row(9)->GetLength(), 90u);
    EXPECT_EQ(first.Row(9)->GetBounds().Width(), 1670);

    CWorkForm fresh;
    makeForm(fresh);
    Column(fresh, 0)->SetPlainText(Gbk(BodyText(wf)));
    Column(fresh, 0)->SetAttribute(view_, kAttrFirstLineIndent, 0);
    ASSERT_EQ(fresh.GetPageCount(), wf.GetPageCount());
    for (int k = 0; Column(wf, k); ++k)
        EXPECT_EQ(DumpTextLayout(*Column(wf, k)), DumpTextLayout(*Column(fresh, k))) << "box " << k;
}

TEST_F(LayoutFlowTest, LongTextLaysOutPageAfterPageAndReflowsLikeAFreshLayout)
{
    CWorkForm& wf = Form(2);
    std::string text;
    for (int p = 0; p < 120; ++p) {
        text += Chinese(30 + (p * 37) % 400);
        text += Repeat(" latin words", p % 7);
        text += "\r\n";
    }
    CTextObj& first = *Column(wf, 0);
    first.SetPlainText(Gbk(text));
    first.ReformatText(0);
    EXPECT_GT(wf.GetPageCount(), 5);
    ExpectSoundChain(wf);
    EXPECT_EQ(BodyText(wf), text);

    // Typing in the middle re-lays out only what moves; the result is the
    // layout a fresh document of the same text gets.
    const int mid = wf.GetPageCount() / 2 * 2;
    CTextObj& box = *Column(wf, mid);
    const auto expectFreshLayout = [&](const char* after) {
        ExpectSoundChain(wf);
        CWorkForm fresh;
        fresh.m_columnCount = 2;
        fresh.AddPage();
        Column(fresh, 0)->SetPlainText(Gbk(BodyText(wf)));
        Column(fresh, 0)->ReformatText(0);
        ASSERT_EQ(fresh.GetPageCount(), wf.GetPageCount()) << after;
        for (int k = 0; Column(wf, k); ++k)
            EXPECT_EQ(DumpTextLayout(*Column(wf, k)), DumpTextLayout(*Column(fresh, k))) << after << ", box " << k;
    };
    box.SetCaret(box.FromAbsolute(40));
    box.InsertTyped(view_, Gbk("插入的字"), false);
    expectFreshLayout("typing");

    // Deleting back over the start of a row pulls text up, and deleting a
    // selection that spans rows closes the gap: each with one layout.
    box.SetCaret({3, 0, static_cast<int32_t>(box.Row(3)->Run(0)->MinCaretOffset())});
    for (int i = 0; i < 3; ++i)
        box.DeleteBackward(view_);
    expectFreshLayout("backspace");
    box.SetSelection(box.FromAbsolute(10), box.FromAbsolute(300));
    box.DeleteForward(view_);
    expectFreshLayout("deleting a selection");
}

// ---------------------------------------------------------------- wrapping

class LayoutWrapTest : public ::testing::Test {
protected:
    void SetUp() override { test::RegisterAll(); }
    // A 400 x 600 box at the page's origin and an object in wrap mode
    // `mode` over x 150..250 (box coordinates) and y `top`..`bottom`.
    CTextObj& Setup(int mode, int left = 150, int right = 250, int top = 0, int bottom = 200)
    {
        page_ = std::make_unique<CTablePage>();
        auto box = std::make_unique<CTextObj>();
        box->SetBounds(0, 0, 400, 600);
        box->SetWrapMode(0);
        box_ = static_cast<CTextObj*>(page_->AppendObject(std::move(box)));
        auto obj = std::make_unique<CBasicObj>();
        obj->SetBounds(left, top, right, bottom);
        obj->SetWrapMode(static_cast<int16_t>(mode));
        obj->SetWrapDistances({0, 0, 0, 0});
        page_->AppendObject(std::move(obj));
        box_->SetPlainText(Gbk(Chinese(40)));
        box_->SetAttribute(view_, kAttrFirstLineIndent, 0);
        return *box_;
    }
    test::TestView view_;
    std::unique_ptr<CTablePage> page_;
    CTextObj* box_ = nullptr;
};

TEST_F(LayoutWrapTest, RowsAvoidObjectsByTheirWrapMode)
{
    struct Case {
        int mode;
        int left, right;
        std::vector<Rect> firstRowRuns;   // runs of row 0, relative to the row
        int cutRows;
    } cases[] = {
        // Both sides: three characters left of the object, three right of it.
        {1, 150, 250, {{0, 20, 135, 57}, {235, 20, 370, 57}}, 4},
        // Left side only, right side only.
        {4, 150, 250, {{0, 20, 135, 57}}, 4},
        {5, 150, 250, {{235, 20, 370, 57}}, 4},
        // The wider side: 85 on the left, 135 on the right.
        {3, 100, 250, {{235, 20, 370, 57}}, 4},
    };
    for (const Case& c : cases) {
        CTextObj& box = Setup(c.mode, c.left, c.right);
        ASSERT_GE(box.RowCount(), 1);
        std::vector<Rect> runs;
        for (const auto& run : box.Row(0)->Runs())
            runs.push_back(run->GetBounds());
        EXPECT_EQ(runs, c.firstRowRuns) << c.mode;
        int cut = 0;
        for (const auto& row : box.Rows())
            cut += row->IsCutByObjects() ? 1 : 0;
        // Rows at 15, 72, 129 and 186 meet the object (it ends at 200).
        EXPECT_EQ(cut, c.cutRows) << c.mode;
        EXPECT_EQ(box.Row(4)->GetTop(), 243) << c.mode;
        EXPECT_EQ(test::Utf8Text(box), Chinese(40)) << c.mode;
    }
}

TEST_F(LayoutWrapTest, TopAndBottomModeMovesRowsBelowTheObject)
{
    CTextObj& box = Setup(2, 150, 250, 0, 100);
    EXPECT_EQ(box.Row(0)->GetTop(), 100);
    EXPECT_FALSE(box.Row(0)->IsCutByObjects());
    EXPECT_EQ(box.RowCount(), 4);
    // An object across the whole line moves rows in every mode.
    CTextObj& wide = Setup(1, 0, 400, 0, 100);
    EXPECT_EQ(wide.Row(0)->GetTop(), 100);
}

TEST_F(LayoutWrapTest, AContainerNeverCutsTheBoxItHolds)
{
    page_ = std::make_unique<CTablePage>();
    auto container = std::make_unique<CBasicObj>();
    container->SetBounds(0, 0, 400, 600);
    container->SetWrapMode(1);
    CBasicObj* holder = page_->AppendObject(std::move(container));
    auto inner = std::make_unique<CTextObj>();
    inner->SetBounds(0, 0, 400, 600);
    CTextObj* box = inner.get();
    holder->AddChild(std::move(inner));
    box->SetPlainText(Gbk(Chinese(20)));
    box->SetAttribute(view_, kAttrFirstLineIndent, 0);
    ASSERT_EQ(box->RowCount(), 2);
    EXPECT_FALSE(box->Row(0)->IsCutByObjects());
    EXPECT_EQ(box->Row(0)->GetTop(), 15);
    EXPECT_TRUE(CollectObstacles(*box).empty());
}

} // namespace
} // namespace lanmo
