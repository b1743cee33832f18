// The page-setup dialog's data: filled from the work form in whole
// millimetres, its range checks, and OK storing everything back.
#include "component/draw/image.h"
#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/text/text_obj.h"
#include "component/view/page_setup.h"
#include "component/view/print_settings.h"
#include "component/view/register_all.h"

#include <gtest/gtest.h>

namespace lanmo {
namespace {

class PageSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterAllClasses();
        form.AddPage();
    }
    CWorkForm form;
    FixedScaleView view{100, 96};
};

TEST_F(PageSetupTest, ShowsThePaperUpright)
{
    struct Case {
        int width, height, orientation;
        int shownWidth, shownHeight;
        const char* paper;
    };
    const Case cases[] = {
        {1760, 1100, 1, 176, 110, "普通信封(小)176x110 毫米"},
        {2970, 2100, 2, 210, 297, "A4 210x297 毫米"},
        {1820, 2570, 1, 182, 257, "B5 182x257 毫米"},
        {1000, 1000, 1, 100, 100, "自定义"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        form.pageWidth_ = c.width;
        form.pageHeight_ = c.height;
        form.m_orientation = c.orientation;
        const PageSetupData data = FillPageSetupData(form);
        EXPECT_EQ(data.widthMm, c.shownWidth);
        EXPECT_EQ(data.heightMm, c.shownHeight);
        EXPECT_EQ(data.orientation, c.orientation);
        EXPECT_EQ(PaperRowName(data.paperRow), QString::fromUtf8(c.paper));
    }
}

TEST_F(PageSetupTest, PaperListAndSpinButtons)
{
    PageSetupData data = FillPageSetupData(form);
    data.ChoosePaper(12);
    EXPECT_EQ(data.widthMm, 90);
    EXPECT_EQ(data.heightMm, 55);
    data.SetSize(91, 55);
    EXPECT_EQ(data.paperRow, kCustomPaperRow);
}

// Values out of range keep the dialog open with the range message; so do
// margins that leave the columns no width (the work form would refuse them
// and keep its old margins under the new columns); a gap that leaves the
// columns no width becomes 1.
TEST_F(PageSetupTest, ChecksKeepTheDialogOpen)
{
    struct Case {
        const char* what;
        void (*change)(PageSetupData&);
        std::optional<QString> message;
        int storedGap;
    };
    const Case cases[] = {
        {"width 9", [](PageSetupData& d) { d.widthMm = 9; }, RangeMessage(10, 9999), 1},
        {"margin 51", [](PageSetupData& d) { d.leftMm = 51; }, RangeMessage(0, 50), 60},
        {"6 columns", [](PageSetupData& d) { d.columns = 6; }, RangeMessage(1, 5), 60},
        {"gap 51", [](PageSetupData& d) { d.gapMm = 51; }, RangeMessage(0, 50), 510},
        // 210 mm less 2 x 50 mm leaves 1100 units; 5 columns with gaps of
        // 280 units leave less than nothing: the gap becomes 1.
        {"gap leaves nothing",
         [](PageSetupData& d) { d.leftMm = d.rightMm = 50; d.columns = 5; d.gapMm = 28; }, std::nullopt, 1},
        // Margins that leave the page no width: the columns would have none.
        {"margins leave no width",
         [](PageSetupData& d) { d.widthMm = 100; d.leftMm = d.rightMm = 50; d.gapMm = 0; },
         RangeMessage(0, 49), 1},
        {"margins leave no height",
         [](PageSetupData& d) { d.heightMm = 60; d.topMm = d.bottomMm = 30; }, RangeMessage(0, 29), 60},
        {"fits", [](PageSetupData& d) { d.columns = 3; d.gapMm = 10; }, std::nullopt, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageSetupData data = FillPageSetupData(form);
        c.change(data);
        EXPECT_EQ(data.Check(), c.message);
        EXPECT_EQ(data.StoredGap(), c.storedGap);
    }
}

TEST_F(PageSetupTest, OkStoresEverything)
{
    auto* body = dynamic_cast<CTextObj*>(form.ChainBox(0));
    ASSERT_NE(body, nullptr);
    body->SetPlainText(Gbk("正文"));
    PageSetupData data = FillPageSetupData(form);
    data.ChoosePaper(2);   // A5
    data.orientation = 2;
    data.topMm = 10;
    data.leftMm = 15;
    data.backColor = PageSetupData::kAutomaticColor;
    data.headerMm = 12;
    data.columns = 2;
    data.gapMm = 8;
    data.drawRules = true;
    data.ruleColor = 0x0000FF;
    ASSERT_TRUE(ApplyPageSetupData(form, data, view));
    EXPECT_EQ(form.GetPageSize().cx, 2100);
    EXPECT_EQ(form.GetPageSize().cy, 1480);
    EXPECT_EQ(form.m_orientation, 2);
    EXPECT_EQ(form.GetMargins().top, 100);
    EXPECT_EQ(form.GetMargins().left, 150);
    EXPECT_EQ(form.m_backColor, 0xFFFFFFu);
    EXPECT_EQ(form.m_headerDistance, 120);
    EXPECT_EQ(form.m_columnCount, 2);
    EXPECT_EQ(form.m_columnGap, 80);
    ASSERT_EQ(form.GetPage(0)->ColumnTexts().size(), 2u);
    auto* first = dynamic_cast<CTextObj*>(form.ChainBox(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->BoxAttributes().ruledLines, 1);
    EXPECT_EQ(first->BoxAttributes().ruledLineColor, 0x0000FFu);

    // Reopened, the dialog shows what OK stored.
    const PageSetupData again = FillPageSetupData(form);
    EXPECT_EQ(again.widthMm, 148);
    EXPECT_EQ(again.heightMm, 210);
    EXPECT_EQ(PaperRowName(again.paperRow), QStringLiteral("A5 148x210 毫米"));
    EXPECT_TRUE(again.drawRules);

    PageSetupData refused = again;
    refused.columns = 9;
    EXPECT_FALSE(ApplyPageSetupData(form, refused, view));
    EXPECT_EQ(form.m_columnCount, 2);
}

// The command: nothing while the document is protected; Cancel changes
// nothing; OK records the undo step before the work form changes.
TEST_F(PageSetupTest, CommandRecordsTheUndoStepFirst)
{
    class ProtectedView : public FixedScaleView {
    public:
        ProtectedView() : FixedScaleView(100, 96) {}
        DocProtection Protection() const override { return DocProtection::ReadOnly; }
    } locked;
    int shown = 0, undos = 0;
    int widthAtUndo = 0;
    auto choose = [&](PageSetupData& d) {
        ++shown;
        d.ChoosePaper(2);
        return true;
    };
    auto undo = [&] {
        ++undos;
        widthAtUndo = form.GetPageSize().cx;
    };
    EXPECT_FALSE(PageSetupCommand(form, locked, choose, undo));
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(PageSetupCommand(form, view, [](PageSetupData&) { return false; }, undo));
    EXPECT_EQ(undos, 0);
    EXPECT_EQ(form.GetPageSize().cx, 2100);
    EXPECT_TRUE(PageSetupCommand(form, view, choose, undo));
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(widthAtUndo, 2100);
    EXPECT_EQ(form.GetPageSize().cx, 1480);
}

} // namespace
} // namespace lanmo
