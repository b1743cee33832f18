/*
 * Turns a work form into printed sheets. Prepare fixes the settings and the page range from the
 * dialogs. Begin takes the device's printable rectangle and, for big-page printing, derives the
 * print scale and the tile grid. RunPrintLoop walks the page order, starting a new sheet before
 * every page after the first, and calls PrintPage. PrintPage places each page or tile and draws it
 * normally, mirrored through an off-screen picture, or repeated across the sheet when tiled. End
 * hands the settings to EndPrintSettings, and paintingSuspended stays set from Begin until then.
 */
#include "component/view/print_job.h"

#include "component/model/protection.h"
#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/view/page_image.h"
#include "component/view/page_painter.h"
#include "component/view/paper_table.h"
#include "platform/draw/draw_context.h"
#include "platform/muldiv.h"
#include "platform/profile.h"
#include "platform/prompt.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace lanmo {
namespace {

// The resolution a mirrored page is rendered at before it is stretched
// onto the sheet: the screen's.
constexpr int kScreenDpi = kPageImageDpi;

// The view objects see while they are drawn for output: the print scale
// and the device's resolution, the job's source view for the selection
// ("打印选中对象") and the revisers' colours, no handles.
class OutputView : public FixedScaleView {
public:
    OutputView(int zoom, int dpi, ObjectView& source) : FixedScaleView(zoom, dpi), source_(source) {}
    // Selection is asked of the source view, so printing only selected objects follows what is
    // selected on screen.
    bool IsSelected(const CBasicObj& obj) const override { return source_.IsSelected(obj); }
    uint32_t RevisionColor(const GbkString& author, int kind) const override
    {
        return source_.RevisionColor(author, kind);
    }

private:
    ObjectView& source_;
};

PagePaintOptions OutputOptions(const PrintSettings& settings)
{
    PagePaintOptions options;
    options.background = settings.pageBackground;
    options.clipToPage = false;
    options.selectedOnly = settings.selectedOnly;
    options.monochrome = settings.monochrome;
    return options;
}

int CeilDiv(int a, int b)
{
    // Rounds a/b up, giving at least 1, and 1 for a divisor of zero or below: CeilDiv(2500, 1000)
    // = 3 and CeilDiv(0, 1000) = 1.
    return b <= 0 ? 1 : std::max(1, (a + b - 1) / b);
}

} // namespace

std::vector<int> JobPageOrder(const PrintRange& range)
{
    // Min and max may come in either order. From and to are clamped into them, so min 5, max 1,
    // from 0 and to 9 gives 1 to 5.
    const int low = std::min(range.minPage, range.maxPage), high = std::max(range.minPage, range.maxPage);
    const int from = std::clamp(range.from, low, high), to = std::clamp(range.to, low, high);
    // A from after to prints backwards, so 4 to 2 gives 4, 3, 2. Clamping makes sure each loop
    // reaches `to` and stops.
    const int step = from <= to ? 1 : -1;
    const int copies = std::max(1, range.copies);
    std::vector<int> order;
    // Collated copies repeat the whole run: pages 1 to 2 with 2 copies give 1, 2, 1, 2. Uncollated
    // copies repeat each page: 1, 1, 2, 2.
    if (range.collate && copies > 1) {
        for (int c = 0; c < copies; ++c)
            for (int p = from;; p += step) {
                order.push_back(p);
                if (p == to)
                    break;
            }
    } else {
        for (int p = from;; p += step) {
            order.insert(order.end(), std::size_t(copies), p);
            if (p == to)
                break;
        }
    }
    return order;
}

QPageLayout PrinterLayoutFor(const CWorkForm& workForm)
{
    const Size size = workForm.GetPageSize();
    // For orientation 2 the paper is looked up with the page size's sides swapped and the layout
    // is marked landscape. Zero margins leave the whole sheet to the layout.
    const bool landscape = workForm.m_orientation == 2;
    const int width = landscape ? size.cy : size.cx, height = landscape ? size.cx : size.cy;
    return QPageLayout(PrinterPaperFor(width, height),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

PrintDevice DeviceOf(const QPagedPaintDevice& device, int dpi)
{
    // The paint rectangle in device pixels at `dpi`, turned into left, top, right and bottom.
    const QRect paint = device.pageLayout().paintRectPixels(dpi);
    return {dpi, {paint.left(), paint.top(), paint.left() + paint.width(), paint.top() + paint.height()}};
}

TiledLayout ComputeTiledLayout(int R, int V, int pw, int ph, int gx, int gy)
{
    TiledLayout t;
    // A pitch is one copy plus its gap, kept at least 1 so the divisions below cannot divide by
    // zero.
    t.pitchX = std::max(1, pw + gx);
    t.pitchY = std::max(1, ph + gy);
    // Nine tenths of a copy still go on the sheet.
    auto count = [](int space, int pitch) {
        // A copy counts once nine tenths of it fit. R 1000 and pitch 256 give 3.906, so 4 copies.
        // Pitch 260 gives 3.846, so 3 copies.
        const double n = double(space) / pitch;
        const double whole = std::floor(n);
        return int(whole) + (n - whole >= 0.9 ? 1 : 0);
    };
    const int across = count(R, t.pitchX), down = count(V, t.pitchY);
    // At least one copy each way even when none fits. In that case x0 and y0 keep their default.
    t.across = std::max(1, across);
    t.down = std::max(1, down);
    if (across > 0 && down > 0) {
        // With R 1000, pitch 220, 4 across and a gap of 20: (1000 − 880 − 20) / 2 = 50. When the
        // nine-tenths rule adds a copy, the result can be negative.
        t.x0 = (R - t.pitchX * t.across - gx) / 2;
        t.y0 = (V - t.pitchY * t.down - gy) / 2;
    }
    return t;
}

std::vector<std::array<Point, 3>> TiledCornerMarks(const TiledLayout& layout, int i, int j, Point at, int pw,
                                                   int ph, int markLength)
{
    // The gaps come back from the pitches, so a zero gap means neighbouring copies touch.
    const int gx = layout.pitchX - pw, gy = layout.pitchY - ph;
    const int L = markLength;
    const bool lastRow = j == layout.down - 1, lastColumn = i == layout.across - 1;
    const int l = at.x, t = at.y, r = at.x + pw, b = at.y + ph;
    std::vector<std::array<Point, 3>> marks;
    // Top-left and bottom-right marks go on every copy. Bottom-left and top-right go only where
    // that side has a gap, except where copies touch: then the first copy of the last row gets
    // bottom-left and the last copy of the first row gets top-right.
    marks.push_back({Point{l, t + L}, Point{l, t}, Point{l + L, t}});
    if (gy != 0 || (lastRow && i == 0))
        marks.push_back({Point{l, b - L}, Point{l, b}, Point{l + L, b}});
    if (gx != 0 || (lastColumn && j == 0))
        marks.push_back({Point{r - L, t}, Point{r, t}, Point{r, t + L}});
    marks.push_back({Point{r, b - L}, Point{r, b}, Point{r - L, b}});
    return marks;
}

double MirrorFactor()
{
    // The profile's value is in tenths, clamped to 1.0 to 2.0. So 15 gives 1.5, 30 gives 2.0 and 5
    // gives 1.0.
    return std::clamp(Profile::Instance().MirrorFactor() / 10.0, 1.0, 2.0);
}

QImage RenderMirrorPicture(ObjectView& source, const CWorkForm& workForm, CTablePage& page, int scale,
                           double factor, const PrintSettings& settings)
{
    // The page is rendered at screen resolution but at `factor` times the print scale: scale 100
    // and factor 1.5 give zoom 150.
    const int zoom = int(std::lround(scale * factor));
    const Size size = workForm.GetPageSize();
    const int w = DocToDevice(size.cx, zoom, kScreenDpi), h = DocToDevice(size.cy, zoom, kScreenDpi);
    // An empty or oversized picture gives a null image, which callers report as a failed mirror.
    // The 64-bit product keeps the size test from overflowing.
    if (w <= 0 || h <= 0 || int64_t(w) * h > kMaxPageImagePixels)
        return {};
    QImage picture(w, h, QImage::Format_RGB888);
    if (picture.isNull())
        return {};
    picture.fill(Qt::white);
    {
        // The view and context are scoped so they are gone before the picture is flipped and
        // returned.
        OutputView view(zoom, kScreenDpi, source);
        DrawContext dc(picture, DeviceKind::Printer, kScreenDpi, zoom);
        PagePaintOptions options = OutputOptions(settings);
        // The mirrored picture always gets the background, whatever the page-background setting
        // says.
        options.background = true;
        DrawPage(view, workForm, page, dc, options);
    }
    // Flipped left to right only.
    picture.mirror(true, false);
    return picture;
}

// The current page is clamped into the form's page indexes, giving 0 for a form without pages.
PrintJob::PrintJob(const CWorkForm& workForm, ObjectView& source, PrintSettings& settings, int currentPage)
    : workForm_(workForm), source_(source), settings_(settings),
      currentPage_(std::clamp(currentPage, 0, std::max(0, workForm.GetPageCount() - 1)))
{
}

bool PrintJob::Prepare(const PrintRequest& request)
{
    layout_ = PrinterLayoutFor(workForm_);
    // Big-page is reset for each job, so it is on only if this preparation's dialogs turn it on.
    settings_.bigPage = false;
    settings_.preview = request.preview;
    if (request.ownSettingsDialog && request.dialogs) {
        PrintSettingsData data = PrintSettingsData::From(settings_);
        if (!request.dialogs->RunPrintSettings(data))
            return false;
        const Size page = workForm_.GetPageSize();
        ApplyPrintSettingsData(data, page.cx, page.cy, settings_);
        if (data.bigPageRequest) {
            // The big-page dialog starts from a default BigPageData, not from earlier choices.
            BigPageData big;
            if (!request.dialogs->RunBigPage(big))
                return false;
            ApplyBigPageData(big, settings_);
        }
    }
    if (settings_.bigPage) {
        // Big-page printing covers only the current page, as a one-based range. Begin later
        // replaces that range with the tile count.
        range_.minPage = range_.maxPage = range_.from = range_.to = currentPage_ + 1;
    } else {
        range_.minPage = range_.from = 1;
        range_.maxPage = range_.to = std::max(1, workForm_.GetPageCount());
    }
    // Preview and a request without dialogs skip the print dialog, so the full range stands.
    if (!request.preview && request.dialogs && !request.dialogs->RunPrintDialog(range_))
        return false;
    return true;
}

void PrintJob::Begin(const PrintDevice& device)
{
    device_ = device;
    settings_.paintingSuspended = true;
    if (!settings_.bigPage)
        return;
    const int dpi = device_.dpi;
    // Each tile is one printable rectangle of the sheet, at least 1 pixel each way.
    settings_.tileWidth = std::max(1, device_.printable.Width());
    settings_.tileHeight = std::max(1, device_.printable.Height());
    const Size page = workForm_.GetPageSize();
    // With basis 1, mode 0 fixes the tiles across and mode 1 fixes the tiles down. The scale is
    // then chosen so the page spans that many tiles, for example scale = tilesAcross × tile width
    // in document units × 100 / page width.
    const bool widen = settings_.bigPageMode == 0 && settings_.bigPageBasis == 1;
    const bool lengthen = settings_.bigPageMode == 1 && settings_.bigPageBasis == 1;
    if (widen)
        settings_.printScale =
            MulDiv(settings_.tilesAcross * DeviceToDoc(settings_.tileWidth, 100, dpi), 100, std::max(1, page.cx));
    else if (lengthen)
        settings_.printScale =
            MulDiv(settings_.tilesDown * DeviceToDoc(settings_.tileHeight, 100, dpi), 100, std::max(1, page.cy));
    settings_.printScale = std::max(1, settings_.printScale);
    const Size pixels = PagePixels();
    // The other direction's count follows from the scaled page size: 2500 pixels on 1000-pixel
    // tiles gives 3.
    if (!lengthen)
        settings_.tilesDown = CeilDiv(pixels.cy, settings_.tileHeight);
    if (!widen)
        settings_.tilesAcross = CeilDiv(pixels.cx, settings_.tileWidth);
    range_.minPage = range_.from = 1;
    // The tiles become the job's pages, numbered row by row, which PageOrigin relies on.
    range_.maxPage = range_.to = settings_.tilesAcross * settings_.tilesDown;
}

Size PrintJob::PagePixels() const
{
    const Size page = workForm_.GetPageSize();
    return {DocToDevice(page.cx, settings_.printScale, device_.dpi),
            DocToDevice(page.cy, settings_.printScale, device_.dpi)};
}

Point PrintJob::PageOrigin(int page) const
{
    const Point corner{device_.printable.left, device_.printable.top};
    if (settings_.bigPage) {
        const int across = std::max(1, settings_.tilesAcross);
        // Tile 5 with 3 across is column 1 and row 1, so the page is shifted one tile width left
        // and one tile height up from the printable corner.
        const int column = (page - 1) % across, row = (page - 1) / across;
        return {corner.x - column * settings_.tileWidth, corner.y - row * settings_.tileHeight};
    }
    if (settings_.tiled)
        return corner;
    // Page coordinates start at the sheet's edge.
    return {0, 0};
}

void PrintJob::PrintPage(DrawContext& dc, int page)
{
    // Big-page printing draws the one current page on every tile. Otherwise page numbers are
    // one-based.
    const int index = settings_.bigPage ? currentPage_ : page - 1;
    CTablePage* tablePage = workForm_.GetPage(index);
    if (!tablePage)
        return;
    DrawContext::Saver keep(dc);
    dc.SetZoom(settings_.printScale);
    const Point origin = PageOrigin(page);
    dc.MoveOrigin(origin.x, origin.y);
    DrawPageForOutput(dc, *tablePage, origin);
}

void PrintJob::DrawPageForOutput(DrawContext& dc, CTablePage& page, Point /*origin*/)
{
    // Whole-page output covers normal printing and every big-page tile. Tiling is ignored while
    // big-page is on.
    if (!settings_.tiled || settings_.bigPage) {
        if (settings_.mirror)
            DrawMirrored(dc, page, MirrorFactor());
        else {
            OutputView view(settings_.printScale, device_.dpi, source_);
            DrawPage(view, workForm_, page, dc, OutputOptions(settings_));
        }
        return;
    }
    const Size pixels = PagePixels();
    const int dpi = device_.dpi;
    // The gaps are converted at zoom 100, not at the print scale, so they keep their size whatever
    // the scale.
    const int gx = DocToDevice(settings_.gapX * 10, 100, dpi), gy = DocToDevice(settings_.gapY * 10, 100, dpi);
    const TiledLayout layout = ComputeTiledLayout(device_.printable.Width(), device_.printable.Height(), pixels.cx,
                                                  pixels.cy, gx, gy);
    const int mark = DocToDevice(15, 100, dpi);
    // A mirrored copy is the same picture on every copy: made once a sheet.
    QImage picture;
    if (settings_.mirror) {
        // Tiled mirroring renders at factor 2.0, not at the profile's factor.
        picture = RenderMirrorPicture(source_, workForm_, page, settings_.printScale, 2.0, settings_);
        if (picture.isNull()) {
            ShowMessage(QString::fromUtf8(kMirrorFailed), ComponentCaption(), PromptIcon::Error);
            return;
        }
    }
    OutputView view(settings_.printScale, dpi, source_);
    for (int i = 0; i < layout.across; ++i) {
        for (int j = 0; j < layout.down; ++j) {
            const Point at{layout.x0 + layout.pitchX * i, layout.y0 + layout.pitchY * j};
            // Marks are drawn before each copy, with their own pen state, so the copy's drawing
            // cannot change them.
            if (settings_.gapMarks) {
                DrawContext::Saver keepPen(dc);
                dc.SetPen({kPenSolid, 0, 1});
                for (const auto& m : TiledCornerMarks(layout, i, j, at, pixels.cx, pixels.cy, mark))
                    dc.Polyline(m);
            }
            DrawContext::Saver keep(dc);
            dc.MoveOrigin(at.x, at.y);
            // The mirrored picture, rendered at screen resolution, is stretched to the page's size
            // in device pixels.
            if (settings_.mirror)
                dc.DrawImage({0, 0, pixels.cx, pixels.cy}, picture, {0, 0, picture.width(), picture.height()});
            else
                DrawPage(view, workForm_, page, dc, OutputOptions(settings_));
        }
    }
}

void PrintJob::DrawMirrored(DrawContext& dc, CTablePage& page, double factor)
{
    // Rendered once per page and stretched across the page's size in device pixels.
    const QImage picture = RenderMirrorPicture(source_, workForm_, page, settings_.printScale, factor, settings_);
    if (picture.isNull()) {
        // The page stays blank; the job goes on.
        ShowMessage(QString::fromUtf8(kMirrorFailed), ComponentCaption(), PromptIcon::Error);
        return;
    }
    const Size pixels = PagePixels();
    dc.DrawImage({0, 0, pixels.cx, pixels.cy}, picture, {0, 0, picture.width(), picture.height()});
}

void PrintJob::End(bool preview)
{
    EndPrintSettings(settings_, preview);
}

PrintLoopResult RunPrintLoop(PrintJob& job, QPagedPaintDevice& device, int dpi, PrintProgress* progress,
                             const QString& documentName, const QString& printerName,
                             const std::function<void()>& abort)
{
    PrintLoopResult result;
    if (progress)
        progress->Start(documentName.left(31), printerName, QString());
    job.Begin(DeviceOf(device, dpi));
    QPainter painter;
    // When the painter cannot start, End and Close still run, so a failed start ends the job the
    // same way as a finished one.
    if (!painter.begin(&device)) {
        job.End(false);
        if (progress)
            progress->Close();
        result.error = QStringLiteral("打印启动失败。");
        return result;
    }
    bool failed = false;
    for (int page : JobPageOrder(job.Range())) {
        if (progress) {
            progress->SetPage(page);
            // Cancel is polled before each sheet is begun, so a cancel stops before the next page
            // is drawn.
            if (progress->Cancelled()) {
                result.cancelled = true;
                break;
            }
        }
        // A new page is opened only between sheets, because the first sheet is the one begin
        // opened.
        if (result.sheets > 0 && !device.newPage()) {
            failed = true;
            break;
        }
        // Each page gets a fresh context at zoom 100, and PrintPage sets the print scale itself.
        DrawContext dc(painter, DeviceKind::Printer, dpi, 100);
        job.PrintPage(dc, page);
        ++result.sheets;
    }
    // Abort runs only on a failure or a cancel, so a finished job is left to painter.end().
    if ((failed || result.cancelled) && abort)
        abort();
    painter.end();
    job.End(false);
    if (progress)
        progress->Close();
    result.ok = !failed && !result.cancelled;
    if (failed)
        result.error = QStringLiteral("打印失败。");
    return result;
}

} // namespace lanmo
