// What printing puts on paper: objects marked "不打印" are left out wherever
// they stand (in a run of text, in a table cell), and a run of text drawn in
// one go lands exactly where its characters drawn one by one would.
#include "component/draw/rectangle.h"
#include "component/model/object_view.h"
#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/table/table_frame.h"
#include "component/text/cell_text.h"
#include "component/text/sentence.h"
#include "component/text/text_obj.h"
#include "component/text/text_row.h"
#include "component/view/print_job.h"
#include "component/view/register_all.h"
#include "platform/draw/draw_context.h"
#include "platform/draw/font_table.h"
#include "platform/gbk.h"

#include "tests/support/colours.h"

#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

namespace lanmo {
namespace {

using namespace test;

// Compares each pixel for exact equality with the colour, so antialiased edges in other shades are
// not counted; the tests only compare the count against a threshold.
int CountColour(const QImage& img, ColorRef colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += Pixel(img, x, y) == colour ? 1 : 0;
    return n;
}

// Builds a 200 x 200 square at the origin filled red, with its no-print flag set to 1 or 0, so one
// shape serves both the printed case and the left-out case.
std::unique_ptr<CRectangle> RedSquare(bool noPrint)
{
    auto square = std::make_unique<CRectangle>();
    square->SetBounds(0, 0, 200, 200);
    square->SetFill(0, kRed);
    square->SetNoPrint(noPrint ? 1 : 0);
    return square;
}

// A text box whose second run holds a red square.
std::unique_ptr<CBasicObj> BoxWithSquareInText(bool noPrint)
{
    auto box = std::make_unique<CTextObj>();
    box->SetBounds(300, 300, 1500, 800);
    box->SetPlainText(Gbk("图："));
    auto run = std::make_unique<CSentence>();
    // The run holds a single character, and the square is attached to the run's attributes as its
    // follow object, so the square is laid out as part of the text rather than as a page object.
    run->SetText(GbkToCells(std::string("\x16")));
    run->Attributes().SetFollowObj(RedSquare(noPrint));
    box->Row(0)->AppendRun(std::move(run));
    // Reformats after the run is appended, so the new run gets its place in the row before the box
    // is drawn.
    box->ReformatText();
    return box;
}

// A 2 x 2 table whose first cell holds a red square.
std::unique_ptr<CBasicObj> TableWithSquareInCell(bool noPrint)
{
    // Uses the same argument order as the line-tool tests: cells 400 x 400 at (300, 300), large
    // enough to hold the 200 x 200 square in the first cell.
    auto table = CTableFrame::MakeGrid(2, 2, 400, 400, 300, 300);
    table->Cells().front()->AddChild(RedSquare(noPrint));
    return table;
}

// The page printed at 96 dpi, or drawn for the screen.
QImage Output(CWorkForm& form, bool printer)
{
    // 794 x 1123 pixels is an A4 sheet at 96 dpi; the sheet is filled white so that only drawn red
    // pixels are counted.
    QImage sheet(794, 1123, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    FixedScaleView view(100, 96);
    // The printer path goes through the job in order: Prepare, Begin with the device resolution
    // and page rectangle, PrintPage for page 1, then End, so no-print handling is tested the way
    // real printing runs.
    if (printer) {
        PrintSettings settings;
        PrintJob job(form, view, settings, 0);
        EXPECT_TRUE(job.Prepare({false, false, nullptr}));
        job.Begin({96, {0, 0, 794, 1123}});
        {
            DrawContext dc(sheet, DeviceKind::Printer, 96, 100);
            job.PrintPage(dc, 1);
        }
        job.End(false);
    } else {
        // The screen path draws each object on page 0 straight into an image context, without a
        // print job, so no-print objects are expected to appear.
        DrawContext dc(sheet, DeviceKind::Image, 96, 100);
        for (const auto& obj : form.GetPage(0)->Objects())
            obj->Draw(view, dc);
    }
    return sheet;
}

TEST(PrintOutputTest, NoPrintObjectsInTextAndInCellsAreLeftOut)
{
    RegisterAllClasses();
    struct Case {
        const char* where;
        std::unique_ptr<CBasicObj> (*make)(bool noPrint);
    };
    const Case cases[] = {
        {"in a run of text", BoxWithSquareInText},
        {"in a table cell", TableWithSquareInCell},
    };
    // Each case builds a new one-page form, so the screen and printer results of one case cannot
    // carry into the next.
    for (const Case& c : cases) {
        for (bool noPrint : {false, true}) {
            SCOPED_TRACE(std::string(c.where) + (noPrint ? ", 不打印" : ", printed"));
            CWorkForm form;
            form.AddPage();
            form.GetPage(0)->AppendObject(c.make(noPrint));
            // The square is 20 mm wide: 75 x 75 pixels at 96 dpi.
            EXPECT_GT(CountColour(Output(form, false), kRed), 300) << "the screen always shows it";
            // A whole square covers 75 x 75 = 5625 pixels, so the threshold of 300 allows for
            // partial clipping and still shows that the square was drawn.
            const int printed = CountColour(Output(form, true), kRed);
            if (noPrint)
                EXPECT_EQ(printed, 0);
            else
                EXPECT_GT(printed, 300);
        }
    }
}

// The reference: every character of every run drawn on its own at the
// position the layout's advances give it, each run clipped to its stretch
// of the row (what a run drawn in one go must reproduce pixel for pixel).
QImage DrawCharacterByCharacter(const CTextObj& box, ObjectView& view, QSize size)
{
    // Converts document units to device pixels through the view, so the reference follows the same
    // zoom and dpi as the drawing under test.
    const auto d = [&view](int units) { return view.DocToDevice(units); };
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const Rect b = box.GetBounds();
    const QPoint boxAt(d(b.left), d(b.top));
    p.setClipRect(QRect(boxAt, QSize(d(b.Width()), d(b.Height()))));
    for (int r = 0; r < box.RowCount(); ++r) {
        const CTextRow& row = *box.Row(r);
        const QPoint rowAt = boxAt + QPoint(d(row.GetLeft()), d(row.GetTop()));
        for (int k = 0; k < row.RunCount(); ++k) {
            const CSentence& run = *row.Run(k);
            const CharStyle& s = run.Attributes().style();
            // Rounds the text height to the nearest tenth before converting it, with a floor of 3
            // pixels; for example, a height of 120 gives (120 + 5) / 10 = 12 before conversion.
            const int height = std::max(3, d((run.Attributes().TextHeight() + 5) / 10));
            const QFont font = MakeFont(GbkString(s.fontName).ToQString(), height, s.weight, s.italic != 0);
            const QPoint at = rowAt + QPoint(d(run.GetLeft()), d(run.GetTop()));
            // The run's stretch of the row, within the box.
            const int left = std::max(run.GetLeft(), -row.GetLeft()) - run.GetLeft();
            const int right = std::min(run.GetRight(), b.Width() - row.GetLeft()) - run.GetLeft();
            const int top = -row.GetTop() - run.GetTop(), bottom = b.Height() - row.GetTop() - run.GetTop();
            p.save();
            // The -1 makes the right and bottom edges exclusive, because QRect's two-point form
            // includes its corner; IntersectClip keeps the run inside both its own stretch and the
            // box.
            p.setClipRect(QRect(at + QPoint(d(left), d(top)), at + QPoint(d(right) - 1, d(bottom) - 1)),
                          Qt::IntersectClip);
            p.setFont(font);
            p.setPen(ToQColor(s.fontColor));
            // The ascent is measured with the image as the paint device, so the baseline uses the
            // image's resolution.
            const int ascent = QFontMetrics(font, &img).ascent();
            std::vector<int> advances;
            run.DrawnAdvances(&advances);
            const QString text = GbkString(FromCellForm(run.TextRef())).ToQString();
            // Advances are summed unrounded, and each x is rounded only once with (sum + 5) / 10,
            // so rounding does not build up along the run; for example, advances 104 and 96 place
            // the second character at (104 + 5) / 10 = 10.
            int64_t sum = 0;
            for (std::size_t i = 0; i < advances.size() && i < std::size_t(text.size()); ++i) {
                const int x = d(static_cast<int>((sum + 5) / 10));
                sum += advances[i];
                // Characters below 0x20 still move the position forward but are not drawn.
                if (text[qsizetype(i)].unicode() >= 0x20)
                    p.drawText(at + QPoint(x, ascent), QString(text[qsizetype(i)]));
            }
            p.restore();
        }
    }
    return img;
}

// Compares only the area the two images share, so a size difference alone adds nothing to the
// count.
int DifferentPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

TEST(PrintOutputTest, RunsLandWhereTheirCharactersDrawnOneByOneWould)
{
    RegisterAllClasses();
    struct Case {
        const char* text;
        int fontSize;    // points
        int alignment;   // 0 left, 3 justified
        int zoom;
    };
    const Case cases[] = {
        {"岚墨编辑器 prints PDF 文字，可以复制。", 12, 0, 100},
        {"中文与 Latin words 混排的一段较长的文字，justified across the row 到行尾。", 10, 3, 100},
        {"小字 small", 5, 0, 75},
        {"大字 Big", 36, 0, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FixedScaleView view(c.zoom, 96);
        CTextObj box;
        box.SetBounds(100, 100, 1700, 900);
        box.SetPlainText(Gbk(c.text));
        // The indent, alignment and font size are all set before ReformatText, so the layout the
        // reference reads is the same one Draw uses.
        box.SetAttribute(view, kAttrFirstLineIndent, 0);
        box.SetAttribute(view, kAttrAlignment, c.alignment);
        ASSERT_TRUE(box.ApplyAttributeToRange(0, box.TextLength(), kAttrFontNum, c.fontSize));
        box.ReformatText(0);
        ASSERT_GT(box.RowCount(), 0);
        // 1800 x 1000 covers the box's right edge at 1700 and bottom at 900, with a margin.
        const QSize size(view.DocToDevice(1800), view.DocToDevice(1000));
        QImage drawn(size, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        {
            DrawContext dc(drawn, DeviceKind::Image, 96, c.zoom);
            box.Draw(view, dc);
        }
        const QImage expected = DrawCharacterByCharacter(box, view, size);
        // Without this guard, an empty reference compared against an empty drawing would pass the
        // equality check below.
        EXPECT_GT(CountColour(expected, kBlack), 50) << "the reference drew nothing";
        EXPECT_EQ(DifferentPixels(drawn, expected), 0);
    }
}

} // namespace
} // namespace lanmo
