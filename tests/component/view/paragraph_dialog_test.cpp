// The paragraph dialog's data: filled from a box, unit switching, limits,
// and applied back to the paragraphs and margins.
#include "component/draw/register_draw.h"
#include "component/model/object_view.h"
#include "component/model/register_model.h"
#include "component/text/register_text.h"
#include "component/text/text_obj.h"
#include "component/view/paragraph_dialog.h"

#include <gtest/gtest.h>

namespace lanmo {
namespace {

// One unit one pixel at 100 %, under the protection a test sets.
class ParagraphView : public FixedScaleView {
public:
    ParagraphView() : FixedScaleView(100, 254) {}
    // Returns the field, so a test can switch the view to read-only.
    DocProtection Protection() const override { return protection; }
    DocProtection protection = DocProtection::None;
};

class ParagraphDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        RegisterDrawClasses();
        RegisterTextClasses();
        box_.SetBounds(0, 0, 400, 600);
        // Twelve characters, enough that the box needs two rows once its margin grows.
        box_.SetPlainText(Gbk("一二三四五六七八九十甲乙"));
    }
    ParagraphView view_;
    CTextObj box_;
};

TEST_F(ParagraphDialogTest, FilledFromTheBoxAndAppliedBack)
{
    // The box's defaults come back as a 2-character indent and a 1.5 mm left margin.
    ParagraphData d = FillParagraphData(&box_, true);
    EXPECT_EQ(d.alignment, 3);
    EXPECT_EQ(d.verAlignment, 2);
    EXPECT_DOUBLE_EQ(d.lineSpaceMm, 2.0);
    EXPECT_EQ(d.indentUnit, ParagraphData::IndentUnit::Characters);
    EXPECT_DOUBLE_EQ(d.indent, 2);
    EXPECT_DOUBLE_EQ(d.leftMm, 1.5);
    EXPECT_DOUBLE_EQ(d.bottomMm, 0);

    d.alignment = 1;
    d.lineSpaceMm = 4.5;
    // Switching the unit converts the current value: 2 characters become 20 mm.
    d.SetIndentUnit(ParagraphData::IndentUnit::Millimetres);
    EXPECT_DOUBLE_EQ(d.indent, 20);
    d.indent = 5;
    d.leftMm = 3;
    // Stored values are in tenths of a millimetre: 4.5 mm of line space becomes 45, a 3 mm margin
    // 30, and a 5 mm indent -50, where the negative sign marks a millimetre indent.
    ASSERT_TRUE(ApplyParagraphData(view_, box_, d));
    EXPECT_EQ(box_.Row(0)->Paragraph().alignment, 1);
    EXPECT_EQ(box_.Row(0)->Paragraph().lineSpace, 45);
    EXPECT_EQ(box_.Row(0)->Paragraph().firstLineIndent, -50);
    EXPECT_EQ(box_.BoxAttributes().leftMargin, 30);
    // The layout followed: one centred row of 12 characters does not fit in
    // 400 - 30 - 15, so two rows; centred rows get no indent.
    ASSERT_EQ(box_.RowCount(), 2);
    EXPECT_EQ(box_.Row(0)->Run(0)->GetLeft(), 0);
    EXPECT_EQ(box_.Row(0)->GetBounds().Height(), 45 + 37);

    // A millimetre indent comes back as millimetres.
    const ParagraphData again = FillParagraphData(&box_, false);
    EXPECT_EQ(again.indentUnit, ParagraphData::IndentUnit::Millimetres);
    EXPECT_DOUBLE_EQ(again.indent, 5);
}

TEST_F(ParagraphDialogTest, LimitsDefaultsAndProtection)
{
    // Without a box the data keeps its defaults: a 2-character indent.
    const ParagraphData none = FillParagraphData(nullptr, false);
    EXPECT_EQ(none.indentUnit, ParagraphData::IndentUnit::Characters);
    EXPECT_DOUBLE_EQ(none.indent, 2);

    struct Case {
        ParagraphData::IndentUnit unit;
        double indent, lineSpace, margin;
        double indentOut, lineSpaceOut, marginOut;
        int stored;
    } cases[] = {
        {ParagraphData::IndentUnit::Characters, 12, 200, 150, 10, 150, 100, 10},
        {ParagraphData::IndentUnit::Millimetres, 60, -1, -5, 50, 0, 0, -500},
        {ParagraphData::IndentUnit::Millimetres, 2.5, 1.5, 3, 2.5, 1.5, 3, -25},
    };
    // Clamp limits the values. Character indents stop at 10 and are stored positive (10);
    // millimetre indents stop at 50 mm and are stored negative in tenths (-500, or -25 for 2.5
    // mm); line space tops out at 150; the margin stays between 0 and 100.
    for (const Case& c : cases) {
        ParagraphData d;
        d.indentUnit = c.unit;
        d.indent = c.indent;
        d.lineSpaceMm = c.lineSpace;
        d.leftMm = c.margin;
        d.Clamp();
        EXPECT_DOUBLE_EQ(d.indent, c.indentOut);
        EXPECT_DOUBLE_EQ(d.lineSpaceMm, c.lineSpaceOut);
        EXPECT_DOUBLE_EQ(d.leftMm, c.marginOut);
        EXPECT_EQ(d.StoredIndent(), c.stored);
    }

    // Under read-only protection the apply is refused and the alignment stays 3.
    view_.protection = DocProtection::ReadOnly;
    ParagraphData d = FillParagraphData(&box_, false);
    d.alignment = 0;
    EXPECT_FALSE(ApplyParagraphData(view_, box_, d));
    EXPECT_EQ(box_.Row(0)->Paragraph().alignment, 3);
}

} // namespace
} // namespace lanmo
