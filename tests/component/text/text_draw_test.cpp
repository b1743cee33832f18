// Drawing of text boxes: what each run paints, checked at chosen pixels of
// an image at 254 dpi and 100 %, one document unit one pixel.

#include "text_fixture.h"

#include "platform/draw/draw_context.h"
#include "tests/support/colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>

namespace lanmo {
namespace {

using test::Pixel;

class TextDrawTest : public ::testing::Test {
protected:
    void SetUp() override { test::RegisterAll(); }

    // A 1000 x 400 box at the origin holding `text` in 24 points, left
    // aligned, without indent.
    CTextObj& Box(const char* text)
    {
        box_ = std::make_unique<CTextObj>();
        box_->SetBounds(0, 0, 1000, 400);
        box_->SetPlainText(Gbk(text));
        box_->SetAttribute(view_, kAttrFirstLineIndent, 0);
        box_->SetAttribute(view_, kAttrAlignment, 0);
        EXPECT_TRUE(box_->ApplyAttributeToRange(0, box_->TextLength(), kAttrFontNum, 24));
        box_->ReformatText(0);
        return *box_;
    }

    QImage Draw()
    {
        QImage img(1000, 400, QImage::Format_RGB32);
        img.fill(Qt::white);
        DrawContext dc(img, DeviceKind::Image, 254, 100);
        box_->Draw(view_, dc);
        return img;
    }

    // The first run of the first row on the page.
    Rect FirstRun() const
    {
        const CTextRow& row = *box_->Row(0);
        return row.Run(0)->GetBounds().Offset(box_->GetLeft() + row.GetLeft(), box_->GetTop() + row.GetTop());
    }

    test::TestView view_;
    std::unique_ptr<CTextObj> box_;
};

// Pixels of `colour` in columns [x0, x1) over the height of `r`.
int CountIn(const QImage& img, const Rect& r, int x0, int x1, ColorRef colour)
{
    int n = 0;
    for (int y = std::max(0, r.top - 40); y < std::min(img.height(), r.bottom + 40); ++y)
        for (int x = x0; x < x1; ++x)
            n += Pixel(img, x, y) == colour ? 1 : 0;
    return n;
}

// Characters set closer than they are wide overlap; the last one must not
// paint past the end of its run, where the next run or an object the text
// flows around begins.
TEST_F(TextDrawTest, RunsDrawOnlyWithinTheirOwnExtent)
{
    CTextObj& box = Box("■■■");
    ASSERT_TRUE(box.ApplyAttributeToRange(0, box.TextLength(), kAttrCharMargin, -40));
    box.ReformatText(0);
    ASSERT_EQ(box.Row(0)->RunCount(), 1);
    const Rect run = FirstRun();
    // Three advances of 84.7 - 40 = 44.7: the run is 134 wide, its last
    // character starts at 89 and is about 85 wide.
    ASSERT_EQ(run.Width(), 134);
    const QImage img = Draw();
    EXPECT_GT(CountIn(img, run, run.right - 30, run.right, test::kBlack), 0) << "the characters drew nothing";
    EXPECT_EQ(CountIn(img, run, run.right, run.right + 60, test::kBlack), 0) << "ink past the run's right edge";
}

// Solid block letters: layers in the text colour behind a front face that is
// filled with what lies behind the text (the run's background, else the
// box's fill, else the paper).
TEST_F(TextDrawTest, BlockLettersFillTheirFaceWithTheBackground)
{
    struct Case {
        const char* what;
        ColorRef runBackground;   // kWhite: none
        std::optional<ColorRef> boxFill;
        ColorRef face;
    } cases[] = {
        {"run background", test::kYellow, std::nullopt, test::kYellow},
        {"box fill", test::kWhite, test::kGreen, test::kGreen},
        {"run background over box fill", test::kYellow, test::kGreen, test::kYellow},
        {"nothing behind", test::kWhite, std::nullopt, test::kWhite},
    };
    for (const Case& c : cases) {
        CTextObj& box = Box("■");
        if (c.boxFill)
            box.SetFill(0, *c.boxFill);
        if (c.runBackground != test::kWhite) {
            ASSERT_TRUE(box.ApplyAttributeToRange(0, box.TextLength(), kAttrSenGroundColor,
                                                  static_cast<int>(c.runBackground)));
        }
        // The letter's middle, found on the plain drawing.
        const QImage plain = Draw();
        int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                if (Pixel(plain, x, y) == test::kBlack) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GT(right - left, 20) << c.what;
        ASSERT_GT(bottom - top, 20) << c.what;
        const int cx = (left + right) / 2;
        const int cy = (top + bottom) / 2;
        ASSERT_EQ(Pixel(plain, cx, cy), test::kBlack) << c.what;

        ASSERT_TRUE(box.ApplyAttributeToRange(0, box.TextLength(), kAttrTextEffect, 2));
        const QImage block = Draw();
        EXPECT_EQ(Pixel(block, cx, cy), c.face) << c.what;
        // The layers show below and right of the face, in the text colour.
        EXPECT_EQ(Pixel(block, right + 3, cy), test::kBlack) << c.what;
    }
}

// A filled box away from the page's corner fills its own rectangle, not one
// twice as far from the corner.
TEST_F(TextDrawTest, AFilledBoxIsFilledWhereItStands)
{
    CTextObj& box = Box("");
    box.SetBounds(200, 100, 400, 200);
    box.SetFill(0, test::kBlue);
    box.ReformatText(0);
    const QImage img = Draw();
    EXPECT_EQ(Pixel(img, 300, 150), test::kBlue);      // inside the box
    EXPECT_EQ(Pixel(img, 500, 250), test::kWhite);     // where a doubled offset puts the fill
    EXPECT_EQ(Pixel(img, 150, 150), test::kWhite);
}

} // namespace
} // namespace lanmo
