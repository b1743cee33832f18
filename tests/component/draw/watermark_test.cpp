// The watermark dialog's values: suggestions, sizes and their preselection,
// "删除", and what OK stores.
#include "draw_fixture.h"

#include "component/draw/watermark.h"

#include <gtest/gtest.h>

namespace lanmo::test {
namespace {

// Checks the watermark dialog data against a work form: a new CWorkForm's defaults, the fixed
// suggestion and size lists, how a stored size maps to a list index, and what ApplyTo writes back.
// The data is read from a form with From, edited, then written with ApplyTo, which marks the view
// modified and invalidates it.
TEST(WatermarkTest, DefaultsSuggestionsAndSizes)
{
    CWorkForm wf;
    EXPECT_EQ(wf.m_watermarkSize, 5000);
    EXPECT_EQ(wf.m_watermarkColor, 0xE1E1E1u);
    EXPECT_EQ(wf.m_watermarkHorizontal, 0);
    EXPECT_TRUE(wf.m_watermarkText.empty());

    const QStringList s = WatermarkDialogData::Suggestions();
    ASSERT_EQ(s.size(), 23);
    EXPECT_EQ(s.front(), QStringLiteral("公司绝密"));
    EXPECT_EQ(s[18], QStringLiteral("DON'T COPY"));
    EXPECT_EQ(s.back(), QStringLiteral("SAMPLE"));

    const auto& sizes = WatermarkDialogData::Sizes();
    ASSERT_EQ(sizes.size(), 3u);
    const std::pair<const char*, uint16_t> expected[] = {{"大型", 6000}, {"标准", 5000}, {"小型", 4000}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sizes[i].text, QString::fromUtf8(expected[i].first));
        EXPECT_EQ(sizes[i].size, expected[i].second);
    }
}

TEST(WatermarkTest, SizeIsPreselectedOnlyWhenItIsOneOfTheThree)
{
    WatermarkDialogData d;
    // Only 6000, 5000 and 4000 map to indices 0 to 2; 4500 gives -1, and PickSize(-1) then leaves
    // that size as it is.
    for (const auto& [size, index] : {std::pair<uint16_t, int>{6000, 0}, {5000, 1}, {4000, 2}, {4500, -1}}) {
        d.size = size;
        EXPECT_EQ(d.SizeIndex(), index) << size;
    }
    d.size = 4500;
    d.PickSize(-1);   // nothing picked: the stored size stays
    EXPECT_EQ(d.size, 4500);
    d.PickSize(0);
    EXPECT_EQ(d.size, 6000);
}

TEST(WatermarkTest, OkAndDeleteStoreTheValuesButNotTheColour)
{
    CWorkForm wf;
    wf.m_watermarkColor = 0x808080;
    TestView view;
    // ApplyTo writes the text, face, size and direction but keeps the form's colour of 0x808080;
    // Delete empties the text even after a new one was chosen.
    WatermarkDialogData d = WatermarkDialogData::From(wf);
    d.text = QStringLiteral("机密");
    d.face = QStringLiteral("黑体");
    d.PickSize(2);
    d.horizontal = true;
    d.ApplyTo(wf, view);
    EXPECT_EQ(wf.m_watermarkText, Gbk("机密"));
    EXPECT_EQ(wf.m_watermarkFont, Gbk("黑体"));
    EXPECT_EQ(wf.m_watermarkSize, 4000);
    EXPECT_EQ(wf.m_watermarkHorizontal, 1);
    EXPECT_EQ(wf.m_watermarkColor, 0x808080u);
    EXPECT_EQ(view.modified, 1);
    EXPECT_GT(view.invalidations, 0);

    WatermarkDialogData again = WatermarkDialogData::From(wf);
    EXPECT_EQ(again.text, QStringLiteral("机密"));
    again.text = QStringLiteral("草案");   // chosen, then "删除"
    again.Delete();
    again.ApplyTo(wf, view);
    EXPECT_TRUE(wf.m_watermarkText.empty());
    EXPECT_EQ(view.modified, 2);
}

} // namespace
} // namespace lanmo::test
