// A page drawn with its header, footer, page number and watermark, as the
// page view, printing and page pictures draw it.
#include "component/draw/page_head_foot.h"
#include "component/draw/poly_line.h"
#include "component/draw/page_number.h"
#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/view/page_image.h"
#include "component/view/page_painter.h"
#include "component/view/register_all.h"
#include "platform/draw/draw_context.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace lanmo {
namespace {

bool IsInk(const QImage& img, int x, int y)
{
    const QColor c = img.pixelColor(x, y);
    return c.red() < 128 && c.green() < 128 && c.blue() < 128;
}

// Dark pixels within a rectangle of the image.
int InkIn(const QImage& img, const Rect& r)
{
    int n = 0;
    for (int y = std::max(0, r.top); y < std::min(img.height(), r.bottom); ++y)
        for (int x = std::max(0, r.left); x < std::min(img.width(), r.right); ++x)
            n += IsInk(img, x, y);
    return n;
}

int ColourIn(const QImage& img, const Rect& r, ColorRef colour)
{
    int n = 0;
    for (int y = std::max(0, r.top); y < std::min(img.height(), r.bottom); ++y)
        for (int x = std::max(0, r.left); x < std::min(img.width(), r.right); ++x)
            n += FromQColor(img.pixelColor(x, y)) == colour;
    return n;
}

class HeadFootPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterAllClasses();
        page = form.AddPage();
        form.AddPage();
        form.AttachPages();
        OffscreenPageView view(100, 254);
        auto header = std::make_unique<CPageHeadFoot>();
        header->SetText(view, Gbk("页眉页眉"));
        form.SetHeader(std::move(header));
        auto footer = std::make_unique<CPageHeadFoot>();
        footer->SetText(view, Gbk("页脚页脚"));
        form.SetFooter(std::move(footer));
        form.m_pageNumberFormat = 2;
        form.m_pageNumberPosition = 6;   // right margin, halfway down
        form.m_watermarkText = Gbk("机密");
        form.m_watermarkFont = Gbk("宋体");
        form.m_watermarkHorizontal = 1;
        form.m_watermarkColor = 0x0000FF;
        auto outline = std::make_unique<CPolyLine>();
        outline->SetKind(CPolyLine::kClosed);
        for (Point p : {Point{400, 400}, Point{700, 400}, Point{700, 600}, Point{400, 600}})
            outline->AddPoint(p, nullptr);
        outline->SetPen({kPenSolid, 0, 30});
        page->AppendObject(std::move(outline));
    }
    CWorkForm form;
    CTablePage* page = nullptr;
};

TEST_F(HeadFootPageTest, PagePictureShowsHeaderFooterNumberAndWatermark)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/page.png");
    QString why;
    // 254 dpi: one unit one pixel.
    const QImage rendered = RenderPageImage(form, 0, 100, false, 254);
    ASSERT_FALSE(rendered.isNull());
    ASSERT_TRUE(rendered.save(path, "PNG")) << why.toStdString();
    QImage img(path);
    ASSERT_EQ(img.size(), QSize(2100, 2970));
    if (const char* keep = std::getenv("LANMO_KEEP_PAGE_PNG"))
        img.save(QString::fromLocal8Bit(keep));

    // Header: its text between the margins above the header distance (150),
    // a line along its bottom 1 mm below it.
    EXPECT_GT(InkIn(img, {200, 0, 1900, 160}), 50);
    EXPECT_TRUE(IsInk(img, 1000, 160));
    EXPECT_TRUE(IsInk(img, 1850, 160));
    // Footer: the line along its top at the footer distance from the bottom,
    // the text below it.
    EXPECT_TRUE(IsInk(img, 1000, 2800));
    EXPECT_GT(InkIn(img, {200, 2801, 1900, 2900}), 50);
    // Nothing of them elsewhere between the margins.
    EXPECT_EQ(InkIn(img, {800, 200, 1450, 1300}), 0);
    // The page number "- 1 -" in its frame at the right margin.
    EXPECT_GT(InkIn(img, {1450, 1363, 2100, 1587}), 10);
    EXPECT_EQ(InkIn(img, {200, 1363, 1400, 1587}), 0);
    // The watermark, red, in the middle of the page.
    EXPECT_GT(ColourIn(img, {600, 1300, 1500, 1700}, 0x0000FF), 500);
    EXPECT_EQ(ColourIn(img, {0, 0, 2100, 1000}, 0x0000FF), 0);

    // A closed outline drawn with a wide pen is closed at its first corner
    // as at the others (the polygon below, pen 30 units).
    for (Point corner : {Point{392, 392}, Point{708, 392}, Point{708, 608}, Point{392, 608}})
        EXPECT_TRUE(IsInk(img, corner.x, corner.y)) << corner.x << "," << corner.y;
    EXPECT_FALSE(IsInk(img, 550, 500));

    // The second page shows its own number.
    const QImage second = RenderPageImage(form, 1, 100, false, 254);
    EXPECT_GT(InkIn(second, {1450, 1363, 2100, 1587}), 10);
    EXPECT_GT(InkIn(second, {200, 0, 1900, 160}), 50);
}

TEST_F(HeadFootPageTest, NoPrintHeaderIsLeftOutOfPrintOutputOnly)
{
    form.GetHeader()->SetNoPrint(1);
    for (const auto& [omit, expectInk] : {std::pair{false, true}, std::pair{true, false}}) {
        QImage img(2100, 2970, QImage::Format_RGB32);
        img.fill(Qt::white);
        OffscreenPageView view(100, 254);
        DrawContext dc(img, DeviceKind::Image, 254, 100);
        dc.SetOmitNoPrintObjects(omit);
        DrawPage(view, form, *page, dc);
        EXPECT_EQ(InkIn(img, {200, 0, 1900, 161}) > 0, expectInk) << omit;
        EXPECT_GT(InkIn(img, {200, 2801, 1900, 2900}), 50) << omit;
    }
}

} // namespace
} // namespace lanmo
