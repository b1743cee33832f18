// Page numbers: the number and text each page shows, where its frame lies,
// the frame itself, and the values of the page-number dialog.
#include "draw_fixture.h"

#include "component/draw/page_head_foot.h"
#include "component/draw/page_number.h"
#include "component/text/register_text.h"

#include <gtest/gtest.h>

namespace lanmo::test {
namespace {

class PageNumberTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDrawClasses();
        RegisterTextClasses();
    }
    // Adds pages until the form has n, then calls AttachPages before any number frames are made.
    void Pages(int n)
    {
        while (wf.GetPageCount() < n)
            wf.AddPage();
        wf.AttachPages();
    }
    // The text of each page's number frame ("" for none).
    std::vector<QString> Texts()
    {
        std::vector<QString> out;
        for (int i = 0; i < wf.GetPageCount(); ++i) {
            // A page that gets no number frame yields an empty string.
            auto frame = MakePageNumberForPage(view, wf, i);
            out.push_back(frame ? frame->GetText().ToQString() : QString());
        }
        return out;
    }
    TestView view;
    CWorkForm wf;
};

TEST_F(PageNumberTest, FirstPageUnnumberedStartingAtFive)
{
    Pages(3);
    wf.m_pageNumberFormat = 2;
    wf.m_pageNumberPosition = 4;
    wf.m_firstPageNumber = 5;
    wf.m_firstPageUnnumbered = 1;
    // The first page is skipped, so pages 2 and 3 show 5 and 6.
    EXPECT_EQ(Texts(), (std::vector<QString>{QString(), QStringLiteral("- 5 -"), QStringLiteral("- 6 -")}));
    wf.m_showTotalPages = 1;
    // With the total shown, the total is 6, the last number shown, not the page count of 3.
    EXPECT_EQ(Texts(), (std::vector<QString>{QString(), QStringLiteral("- 5/6 -"), QStringLiteral("- 6/6 -")}));

    wf.m_pageNumberFormat = 5;
    wf.m_firstPageNumber = 1;
    wf.m_firstPageUnnumbered = 0;
    // With the first page numbered from 1 and the total still on, format 5 shows the 3-page count.
    EXPECT_EQ(Texts()[0], QStringLiteral("第 1 页  共 3 页"));
    wf.m_pageNumberFormat = 3;
    EXPECT_EQ(Texts()[0], QStringLiteral("1.3"));
    wf.m_pageNumberFormat = 0;
    // Format 0 produces no frame on any page.
    EXPECT_EQ(Texts(), (std::vector<QString>{QString(), QString(), QString()}));
}

TEST_F(PageNumberTest, TextsOfEveryFormat)
{
    struct Case {
        int format;
        const char* plain;
        const char* withTotal;
    };
    // Each format is checked with and without a total of 9. Formats 7 and 12 fall back to the bare
    // number and ignore the total.
    const Case cases[] = {
        {0, "", ""},           {1, "7", "7/9"},         {2, "- 7 -", "- 7/9 -"},
        {3, "7.", "7.9"},      {4, "( 7 )", "( 7/9 )"}, {5, "第 7 页", "第 7 页  共 9 页"},
        {6, "·7·", "·7/9·"}, {7, "7", "7"},           {12, "7", "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PageNumberText(c.format, 7, {}).ToQString(), QString::fromUtf8(c.plain)) << c.format;
        EXPECT_EQ(PageNumberText(c.format, 7, Gbk("9")).ToQString(), QString::fromUtf8(c.withTotal)) << c.format;
    }
}

TEST_F(PageNumberTest, FrameRectanglesOnADefaultA4Page)
{
    // L 200, R 1900, C 1050, header distance 150, e = 2970 - 170 = 2800,
    // m = 150 + (2800 - 150) / 2 = 1475.
    struct Case {
        int position;
        int number;
        Rect rect;
        int alignment;
    };
    // Each case gives the expected rectangle and alignment: 0 left, 1 centred, 2 right. The frames
    // are 900 wide, and a frame at L 200 or R 1900 sits 450 either side of it. The middle ones
    // span m ± 112, so 1363..1587. Position 5 is a 450 x 450 square at the bottom right. Position
    // 8 uses the right side for the odd number 3 and the left side for the even number 4.
    const Case cases[] = {
        {0, 1, {200, -150, 1100, 150}, 0},   {1, 1, {600, -150, 1500, 150}, 1},
        {2, 1, {1000, -150, 1900, 150}, 2},  {3, 1, {200, 2800, 1100, 3100}, 0},
        {4, 1, {600, 2800, 1500, 3100}, 1},  {5, 1, {1450, 2800, 1900, 3250}, 2},
        {6, 1, {1450, 1363, 2350, 1587}, 1}, {7, 1, {-250, 1363, 650, 1587}, 1},
        {8, 3, {1450, 1363, 2350, 1587}, 1}, {8, 4, {-250, 1363, 650, 1587}, 1},
    };
    for (const Case& c : cases) {
        const auto place = PageNumberRect(wf, c.number, c.position);
        ASSERT_TRUE(place) << c.position;
        EXPECT_EQ(place->rect, c.rect) << "position " << c.position << " number " << c.number;
        EXPECT_EQ(place->alignment, c.alignment) << c.position;
    }
    // Positions outside 0..8 give no place.
    EXPECT_FALSE(PageNumberRect(wf, 1, 9));
    EXPECT_FALSE(PageNumberRect(wf, 1, -1));

    // Below the footer when asked to, by the footer's height.
    auto footer = std::make_unique<CPageHeadFoot>();
    footer->SetBounds(200, 2800, 1900, 2860);
    wf.SetFooter(std::move(footer));
    EXPECT_EQ(PageNumberRect(wf, 1, 4)->rect, (Rect{600, 2800, 1500, 3100}));
    wf.m_numberBelowFooter = 1;
    // With a 60-high footer (2800..2860), asking for the number below the footer moves the frame
    // down by 60, from 2800..3100 to 2860..3160.
    EXPECT_EQ(PageNumberRect(wf, 1, 4)->rect, (Rect{600, 2860, 1500, 3160}));
}

TEST_F(PageNumberTest, TheFrameHasNoBorderAndItsPositionsAlignment)
{
    Pages(1);
    // Number 12, format 1 and position 2 give the top-right rectangle above, right alignment and
    // the plain text "12".
    auto frame = MakePageNumber(view, wf, 12, 1, 2, {});
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetBounds(), (Rect{1000, -150, 1900, 150}));
    EXPECT_EQ(frame->GetPenStyle(), kPenNull);
    EXPECT_EQ(frame->GetText(), Gbk("12"));
    ASSERT_EQ(frame->RowCount(), 1);
    EXPECT_EQ(frame->Row(0)->GetAlignment(), 2);
    // Format 0 makes no frame.
    EXPECT_FALSE(MakePageNumber(view, wf, 12, 0, 2, {}));
}

TEST_F(PageNumberTest, DialogValues)
{
    EXPECT_EQ(PageNumberDialogData::FormatItems(),
              (QStringList{QStringLiteral("不显示页号"), QStringLiteral("1"), QStringLiteral("- 1 -"),
                           QStringLiteral("1."), QStringLiteral("( 1 )"), QStringLiteral("第 1 页"),
                           QStringLiteral("·1·")}));
    ASSERT_EQ(PageNumberDialogData::PositionItems().size(), 9);
    EXPECT_EQ(PageNumberDialogData::PositionItems()[8], QStringLiteral("单页居右,双页居左"));

    // A new work form: no number, bottom right, from 1, first page numbered.
    PageNumberDialogData d = PageNumberDialogData::From(wf);
    EXPECT_EQ(d.format, 0);
    EXPECT_EQ(d.position, 5);
    EXPECT_EQ(d.firstNumber, 1);
    EXPECT_TRUE(d.numberFirstPage);
    EXPECT_FALSE(d.showTotal);

    d.format = 2;
    d.position = 4;
    d.firstNumber = 5;
    d.numberFirstPage = false;
    d.showTotal = true;
    // ApplyTo inverts numberFirstPage into m_firstPageUnnumbered and stores showTotal as 1.
    ASSERT_TRUE(d.ApplyTo(wf));
    EXPECT_EQ(wf.m_pageNumberFormat, 2);
    EXPECT_EQ(wf.m_pageNumberPosition, 4);
    EXPECT_EQ(wf.m_firstPageNumber, 5);
    EXPECT_EQ(wf.m_firstPageUnnumbered, 1);
    EXPECT_EQ(wf.m_showTotalPages, 1);

    // The bad values are format 7, position 9, and first numbers 10000 and -1. Check returns a
    // message for each, and ApplyTo refuses without changing the form, so the format stays 2.
    for (auto bad : {PageNumberDialogData{7, 4, 5, true, false}, PageNumberDialogData{2, 9, 5, true, false},
                     PageNumberDialogData{2, 4, 10000, true, false}, PageNumberDialogData{2, 4, -1, true, false}}) {
        EXPECT_FALSE(bad.Check().isEmpty());
        EXPECT_FALSE(bad.ApplyTo(wf));
    }
    EXPECT_EQ(wf.m_pageNumberFormat, 2);
    // A first number of 0 is accepted.
    EXPECT_TRUE((PageNumberDialogData{2, 4, 0, true, false}).Check().isEmpty());
}

} // namespace
} // namespace lanmo::test
