// Print settings and the print job: the paper table, scale by paper type,
// the dialogs' data, copies and collation, tiled copies, big pages, mirrored
// pages and the settings that last one job.
#include "component/draw/rectangle.h"
#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/text/text_obj.h"
#include "component/view/paper_table.h"
#include "component/view/print_job.h"
#include "component/view/print_settings.h"
#include "component/view/register_all.h"
#include "platform/draw/draw_context.h"
#include "platform/profile.h"
#include "platform/prompt.h"

#include <QPdfWriter>
#include <QBuffer>
#include <QTemporaryDir>

#include "tests/support/colours.h"

#include <gtest/gtest.h>

namespace lanmo {
namespace {

using namespace test;

TEST(PaperTableTest, RowsNamesAndPrinterPapers)
{
    ASSERT_EQ(PaperTable().size(), 15u);
    struct Case {
        int widthMm, heightMm;
        const char* shown;
    };
    const Case cases[] = {
        {297, 420, "A3 297x420 毫米"},
        {210, 297, "A4 210x297 毫米"},
        {182, 257, "B5 182x257 毫米"},
        {176, 110, "普通信封(小)176x110 毫米"},   // never "大信封 176x110 毫米"
        {90, 55, "名片(水平) 90x55 毫米"},
        {100, 100, "自定义"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(PaperRowName(PaperRowOf(c.widthMm, c.heightMm)), QString::fromUtf8(c.shown));
    }
    EXPECT_EQ(PrinterPaperFor(2100, 2970).id(), QPageSize::A4);
    EXPECT_EQ(PrinterPaperFor(1820, 2570).id(), QPageSize::JisB5);
    EXPECT_EQ(PrinterPaperFor(2105, 2970).id(), QPageSize::Custom);
    // A paper the table does not know goes to the printer as it is.
    const QPageSize square = PrinterPaperFor(1000, 1000);
    EXPECT_EQ(square.id(), QPageSize::Custom);
    EXPECT_DOUBLE_EQ(square.size(QPageSize::Millimeter).width(), 100.0);
    EXPECT_DOUBLE_EQ(square.size(QPageSize::Millimeter).height(), 100.0);
}

TEST(PaperTableTest, LandscapeWorkFormGivesItsPaperTurned)
{
    RegisterAllClasses();
    CWorkForm form;
    form.pageWidth_ = 2970;
    form.pageHeight_ = 2100;
    form.m_orientation = 2;
    const QPageLayout layout = PrinterLayoutFor(form);
    EXPECT_EQ(layout.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
}

TEST(PrintSettingsTest, ScaleByPaperType)
{
    struct Case {
        int entry, pageWidth, pageHeight, scale;
    };
    const Case cases[] = {
        {3, 2100, 2970, 70},    // A4 onto A5
        {1, 2100, 2970, 141},   // A4 onto A3
        {0, 2100, 2970, 100},   // "无缩放"
        {2, 2100, 2970, 100},   // A4 onto A4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(ScaleForPaperEntry(c.entry, c.pageWidth, c.pageHeight), c.scale);
        PrintSettingsData data;
        data.scaleBy = PrintSettingsData::ScaleBy::Paper;
        data.paperEntry = c.entry;
        PrintSettings settings;
        ApplyPrintSettingsData(data, c.pageWidth, c.pageHeight, settings);
        EXPECT_EQ(settings.printScale, c.scale);
    }
    EXPECT_EQ(PrintSettingsData::PaperEntries().size(), 9);
    EXPECT_EQ(PrintSettingsData::PaperEntries().front(), QStringLiteral("无缩放"));
}

TEST(PrintSettingsTest, DialogStartsAtOneHundredPercentEveryTime)
{
    PrintSettings settings;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        PrintSettingsData data = PrintSettingsData::From(settings);
        EXPECT_EQ(data.scaleBy, PrintSettingsData::ScaleBy::Percent);
        EXPECT_EQ(data.percent, 100);
        EXPECT_EQ(data.paperEntry, 0);
        EXPECT_FALSE(data.tiled);
        // The check boxes keep what was chosen.
        EXPECT_EQ(data.mirror, round == 1);
        data.mirror = true;
        data.percent = 250;
        ASSERT_FALSE(data.Check());
        ApplyPrintSettingsData(data, 2100, 2970, settings);
        EXPECT_EQ(settings.printScale, 250);
    }
    PrintSettingsData bad;
    bad.percent = 9;
    EXPECT_EQ(bad.Check(), RangeMessage(10, 400));
    BigPageData big;
    big.mode = 0;
    big.across = 11;
    EXPECT_EQ(big.Check(), RangeMessage(1, 10));
    TiledPrintData tiled;
    tiled.gapY = 101;
    EXPECT_EQ(tiled.Check(), RangeMessage(0, 100));
}

TEST(PrintJobTest, CopiesAndCollationByHand)
{
    struct Case {
        PrintRange range;
        std::vector<int> order;
    };
    const Case cases[] = {
        {{1, 3, 1, 3, 1, false}, {1, 2, 3}},
        {{1, 3, 1, 3, 2, false}, {1, 1, 2, 2, 3, 3}},
        {{1, 3, 1, 3, 2, true}, {1, 2, 3, 1, 2, 3}},
        {{1, 3, 3, 1, 1, false}, {3, 2, 1}},      // backwards
        {{1, 3, 0, 9, 1, false}, {1, 2, 3}},      // clamped
        {{1, 3, 2, 2, 3, true}, {2, 2, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JobPageOrder(c.range), c.order);
}

TEST(PrintJobTest, TiledCopiesPerSheet)
{
    struct Case {
        int R, V, pw, ph, gx, gy;
        int across, down, x0, y0;
    };
    const Case cases[] = {
        {295, 100, 100, 100, 0, 0, 3, 1, -2, 0},   // 2.95 across: the third is cut off
        {285, 100, 100, 100, 0, 0, 2, 1, 42, 0},   // 2.85 across: two
        {50, 50, 100, 100, 0, 0, 1, 1, 0, 0},      // none fits: one, at the corner
        {4961, 7016, 2126, 1299, 0, 0, 2, 5, 354, 260},   // 90 x 55 mm on A4 at 600 dpi
        {300, 300, 90, 90, 10, 10, 3, 3, -5, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.R);
        const TiledLayout t = ComputeTiledLayout(c.R, c.V, c.pw, c.ph, c.gx, c.gy);
        EXPECT_EQ(t.across, c.across);
        EXPECT_EQ(t.down, c.down);
        EXPECT_EQ(t.x0, c.x0);
        EXPECT_EQ(t.y0, c.y0);
    }
    // Corner marks: without gaps the copies share their edges, so only the
    // last row draws bottom-left marks... and only from the first column;
    // with gaps every copy has four.
    const TiledLayout touching = ComputeTiledLayout(200, 200, 100, 100, 0, 0);
    EXPECT_EQ(TiledCornerMarks(touching, 0, 0, {0, 0}, 100, 100, 9).size(), 2u);   // top-left, bottom-right
    EXPECT_EQ(TiledCornerMarks(touching, 0, 1, {0, 100}, 100, 100, 9).size(), 3u);   // + bottom-left
    EXPECT_EQ(TiledCornerMarks(touching, 1, 0, {100, 0}, 100, 100, 9).size(), 3u);   // + top-right
    const TiledLayout apart = ComputeTiledLayout(230, 230, 100, 100, 10, 10);
    const auto marks = TiledCornerMarks(apart, 0, 0, {5, 5}, 100, 100, 9);
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[0][0], (Point{5, 14}));
    EXPECT_EQ(marks[0][1], (Point{5, 5}));
    EXPECT_EQ(marks[0][2], (Point{14, 5}));
}

// Answers the job's dialogs from a script.
class ScriptedPrintDialogs : public PrintDialogs {
public:
    std::optional<PrintSettingsData> settings;   // nothing: Cancel
    std::optional<BigPageData> bigPage;
    bool printDialog = true;
    std::vector<PrintSettingsData> shown;

    bool RunPrintSettings(PrintSettingsData& data) override
    {
        shown.push_back(data);
        if (!settings)
            return false;
        data = *settings;
        return true;
    }
    bool RunBigPage(BigPageData& data) override
    {
        if (!bigPage)
            return false;
        data = *bigPage;
        return true;
    }
    bool RunPrintDialog(PrintRange&) override { return printDialog; }
};

class PrintJobFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterAllClasses();
        ASSERT_TRUE(dir.isValid());
        Profile::Instance().SetPath(dir.filePath(QStringLiteral("lanmo.ini")).toStdString());
        form.AddPage();   // two pages of A4
        form.AddPage();
    }
    // A4 printable area at 600 dpi, no margins.
    static PrintDevice A4Device() { return {600, {0, 0, 4961, 7016}}; }

    QTemporaryDir dir;
    CWorkForm form;
    FixedScaleView source{100, 96};
    PrintSettings settings;
};

// A big page replaces the print scale for one job; the job's end (and the
// preview's) brings the scale back, so the next ordinary job is not
// enlarged.
TEST_F(PrintJobFixture, BigPageScaleIsRestoredWhenTheJobEnds)
{
    for (bool preview : {false, true}) {
        SCOPED_TRACE(preview);
        settings.printScale = 80;
        ScriptedPrintDialogs dialogs;
        dialogs.settings = PrintSettingsData::From(settings);
        dialogs.settings->percent = 80;
        dialogs.settings->bigPageRequest = true;
        BigPageData big;
        big.mode = 0;
        big.across = 3;
        dialogs.bigPage = big;
        PrintJob job(form, source, settings, 1);
        PrintRequest request{preview, true, &dialogs};
        ASSERT_TRUE(job.Prepare(request));
        EXPECT_EQ(job.Range().from, 2);   // the current page only
        job.Begin(A4Device());
        // Three printable widths across: 300 %, and three rows of sheets.
        EXPECT_EQ(settings.printScale, 300);
        EXPECT_EQ(settings.tilesAcross, 3);
        EXPECT_EQ(settings.tilesDown, 3);
        EXPECT_EQ(job.Range().maxPage, 9);
        EXPECT_EQ(job.PageOrigin(5), (Point{-4961, -7016}));
        job.End(preview);
        EXPECT_FALSE(settings.bigPage);
        EXPECT_EQ(settings.printScale, 80);
        EXPECT_FALSE(settings.preview);

        // The next job without the big page prints at the restored scale.
        ScriptedPrintDialogs plain;
        PrintJob next(form, source, settings, 0);
        ASSERT_TRUE(next.Prepare({false, false, &plain}));
        next.Begin(A4Device());
        EXPECT_EQ(settings.printScale, 80);
        EXPECT_EQ(next.Range().maxPage, 2);
        next.End(false);
    }
}

TEST_F(PrintJobFixture, BigPageModesAndBases)
{
    struct Case {
        int mode, n, basis;
        int scale, across, down;
    };
    const Case cases[] = {
        {0, 3, 1, 300, 3, 3},
        {1, 2, 1, 200, 2, 2},
        {0, 2, 0, 200, 2, 2},   // screen basis: N x 100 %
        {2, 250, 1, 250, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 100 + c.n);
        BigPageData big;
        big.mode = c.mode;
        big.across = big.down = big.percent = c.n;
        big.basis = c.basis;
        ApplyBigPageData(big, settings);
        PrintJob job(form, source, settings, 0);
        job.Begin(A4Device());
        EXPECT_EQ(settings.printScale, c.scale);
        EXPECT_EQ(settings.tilesAcross, c.across);
        EXPECT_EQ(settings.tilesDown, c.down);
        job.End(false);
        EXPECT_EQ(settings.printScale, 100);
    }
}

TEST_F(PrintJobFixture, CancelEndsTheJobAndSelectedOnlyLastsOneJob)
{
    ScriptedPrintDialogs dialogs;   // Cancel in the settings
    settings.selectedOnly = true;
    PrintJob cancelled(form, source, settings, 0);
    EXPECT_FALSE(cancelled.Prepare({false, true, &dialogs}));

    dialogs.settings = PrintSettingsData::From(settings);
    dialogs.settings->monochrome = true;
    dialogs.printDialog = false;   // Cancel in the print dialog
    PrintJob noPrint(form, source, settings, 0);
    EXPECT_FALSE(noPrint.Prepare({false, true, &dialogs}));
    EXPECT_TRUE(settings.monochrome);   // stored on the settings' OK

    dialogs.printDialog = true;
    PrintJob job(form, source, settings, 0);
    ASSERT_TRUE(job.Prepare({false, true, &dialogs}));
    job.Begin({96, {0, 0, 100, 100}});
    EXPECT_TRUE(settings.paintingSuspended);
    job.End(false);
    EXPECT_FALSE(settings.selectedOnly);
    EXPECT_TRUE(settings.monochrome);
    EXPECT_FALSE(settings.paintingSuspended);
}

// "MirrorFactor" / 10 in floating point, kept within 1..2: 15 renders the
// picture at 1.5 times the print scale (integer division made it 1).
TEST_F(PrintJobFixture, MirrorFactorIsFractionalAndLimited)
{
    struct Case {
        int stored;
        double factor;
    };
    const Case cases[] = {{15, 1.5}, {12, 1.2}, {5, 1.0}, {40, 2.0}, {20, 2.0}, {-3, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(Profile::Instance().WriteInt(Gbk("Settings"), Gbk("MirrorFactor"), c.stored));
        EXPECT_DOUBLE_EQ(MirrorFactor(), c.factor);
    }
    const QImage picture = RenderMirrorPicture(source, form, *form.GetPage(0), 100, 1.5, settings);
    // A4 at 150 % at 96 dpi.
    EXPECT_EQ(picture.width(), 1191);
    EXPECT_EQ(picture.height(), 1684);
    EXPECT_EQ(picture.format(), QImage::Format_RGB888);
}

// A black square at the page's left edge comes out at the right edge.
TEST_F(PrintJobFixture, MirroredPageIsTurnedLeftToRight)
{
    auto square = std::make_unique<CRectangle>();
    square->SetBounds(0, 1000, 200, 1200);
    square->SetFill(0, kBlack);
    form.GetPage(0)->AppendObject(std::move(square));
    settings.mirror = true;
    PrintJob job(form, source, settings, 0);
    ASSERT_TRUE(job.Prepare({false, false, nullptr}));
    QImage sheet(794, 1123, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    job.Begin({96, {0, 0, 794, 1123}});
    {
        DrawContext dc(sheet, DeviceKind::Printer, 96, 100);
        job.PrintPage(dc, 1);
    }
    job.End(false);
    EXPECT_EQ(Pixel(sheet, 790, 415), kBlack);
    EXPECT_EQ(Pixel(sheet, 3, 415), kWhite);
}

// A mirror picture that cannot be made: "反片打印失败!", that page blank,
// and the next page prints.
TEST_F(PrintJobFixture, MirrorPictureTooLargeFailsThatPageOnly)
{
    form.pageWidth_ = 99990;
    form.pageHeight_ = 99990;
    settings.mirror = true;
    settings.printScale = 400;
    ScriptedPromptService prompts;
    PrintJob job(form, source, settings, 0);
    ASSERT_TRUE(job.Prepare({false, false, nullptr}));
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    QPdfWriter writer(&bytes);
    writer.setPageLayout(PrinterLayoutFor(form));
    const PrintLoopResult result = RunPrintLoop(job, writer, 72, nullptr, QStringLiteral("doc"), QStringLiteral("PDF"));
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.sheets, 2);
    ASSERT_EQ(prompts.records().size(), 2u);   // once a page
    EXPECT_EQ(prompts.records()[0].text, QStringLiteral("反片打印失败!"));
    EXPECT_EQ(prompts.records()[0].icon, PromptIcon::Error);
    EXPECT_EQ(settings.printScale, 400);
}

// The progress window's Cancel stops the job and discards what was spooled.
TEST_F(PrintJobFixture, ProgressCancelAbortsTheJob)
{
    class CancelAfter : public PrintProgress {
    public:
        void Start(const QString& document, const QString&, const QString&) override { name = document; }
        void SetPage(int page) override { pages.push_back(page); }
        bool Cancelled() override { return pages.size() > 1; }
        void Close() override { closed = true; }
        QString name;
        std::vector<int> pages;
        bool closed = false;
    } progress;
    PrintJob job(form, source, settings, 0);
    ASSERT_TRUE(job.Prepare({false, false, nullptr}));
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    QPdfWriter writer(&bytes);
    bool aborted = false;
    const PrintLoopResult result = RunPrintLoop(job, writer, 72, &progress, QString(40, QLatin1Char('n')),
                                                QStringLiteral("PDF"), [&] { aborted = true; });
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(aborted);
    EXPECT_TRUE(progress.closed);
    EXPECT_EQ(progress.name.size(), 31);
    EXPECT_EQ(result.sheets, 1);
}

} // namespace
} // namespace lanmo
