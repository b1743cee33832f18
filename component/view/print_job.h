#pragma once
// A print job over Qt's print support: the hooks a page view runs for
// printing and preview (prepare, begin, prepare the device context, print a
// page, end, end preview), the print loop with copies and collation done by
// hand, and the drawing of a page for output (mirrored through a picture,
// tiled copies with corner marks, big pages over several sheets). PDF
// output runs the same job on a PDF writer.

#include "component/view/print_settings.h"
#include "platform/geometry.h"

#include <QPageLayout>
#include <QString>

#include <QImage>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPrinter;

namespace lanmo {

class CTablePage;
class CWorkForm;
class DrawContext;
class ObjectView;

// The message of a mirror picture that could not be made.
inline constexpr const char* kMirrorFailed = "反片打印失败!";

// The pages of a job, from 1, and how many copies of each.
struct PrintRange {
    int minPage = 1, maxPage = 1;
    int from = 1, to = 1;
    int copies = 1;
    bool collate = false;
};
// The job's page numbers in printing order: from and to brought into
// min..max, walked backwards when from > to; with collation and more than
// one copy the range once per copy, otherwise every page copies times in a
// row.
std::vector<int> JobPageOrder(const PrintRange& range);

// The printer's page for a work form: its paper (the paper table's row, or
// a user-defined size), its orientation, no margins.
QPageLayout PrinterLayoutFor(const CWorkForm& workForm);

// What a job draws on: the resolution, and the printable area in device
// pixels from the sheet's top-left corner (its offset is the printer's
// physical offset).
struct PrintDevice {
    int dpi = 600;
    Rect printable;
};
// The device facts of a paged device with its layout set (a printer with
// full-page coordinates, or a PDF writer).
PrintDevice DeviceOf(const QPagedPaintDevice& device, int dpi);

// The copies of a tiled page on one sheet.
struct TiledLayout {
    int across = 1, down = 1;
    int x0 = 0, y0 = 0;            // the first copy, from the printable area's corner
    int pitchX = 0, pitchY = 0;    // page size plus gap
};
// Copies of a pw x ph page with gaps gx, gy on a printable area R x V (all
// device pixels): a count whose fraction is at least 0.9 is rounded up (the
// last copy slightly cut off), and the copies are centred.
TiledLayout ComputeTiledLayout(int R, int V, int pw, int ph, int gx, int gy);
// The corner marks of copy (i, j) of a tiled layout, as polylines of three
// points each, from the copy's top-left corner at `at`.
std::vector<std::array<Point, 3>> TiledCornerMarks(const TiledLayout& layout, int i, int j, Point at, int pw,
                                                   int ph, int markLength);

// "MirrorFactor" / 10, in floating point and kept within 1..2.
double MirrorFactor();
// The off-screen picture of a mirrored page: page size at print scale x f
// at the screen's resolution. Empty when it could not be made (too large,
// or no memory).
QImage RenderMirrorPicture(ObjectView& source, const CWorkForm& workForm, CTablePage& page, int scale,
                           double factor, const PrintSettings& settings);

// The questions of a job's preparation; the Qt implementation shows the
// dialogs, tests and the command-line tool answer themselves.
class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // "打印参数设置" (its "设置打印机" and "平铺打印" run from inside); false
    // on Cancel.
    virtual bool RunPrintSettings(PrintSettingsData& data) = 0;
    // "特大页面打印" with "特大页面打印选项"; false on Cancel.
    virtual bool RunBigPage(BigPageData& data) = 0;
    // The platform's print dialog over the range; false on Cancel.
    virtual bool RunPrintDialog(PrintRange& range) = 0;
};

// The progress window of a job: the document name, the printer and its port
// (or the output file) and the page being printed; its Cancel stops the job.
class PrintProgress {
public:
    virtual ~PrintProgress() = default;
    virtual void Start(const QString& document, const QString& printer, const QString& port) = 0;
    virtual void SetPage(int page) = 0;
    virtual bool Cancelled() = 0;
    virtual void Close() = 0;
};

// How a job is prepared.
struct PrintRequest {
    bool preview = false;
    // The component's property asking for "打印参数设置".
    bool ownSettingsDialog = true;
    PrintDialogs* dialogs = nullptr;   // null: nothing is asked, settings as they are
};

// One job (or preview) of a work form, run by the page view. `source` is
// the view whose selection "打印选中对象" prints and whose revision colours
// the text shows.
class PrintJob {
public:
    PrintJob(const CWorkForm& workForm, ObjectView& source, PrintSettings& settings, int currentPage);

    // Prepare printing: false when a dialog was cancelled (nothing printed).
    bool Prepare(const PrintRequest& request);
    const QPageLayout& Layout() const { return layout_; }
    PrintRange& Range() { return range_; }
    // Begin printing on a device.
    void Begin(const PrintDevice& device);
    // Prepare the device context of job page `page` (from 1): where the
    // page's top-left corner lies on the sheet.
    Point PageOrigin(int page) const;
    // Print job page `page` on a context whose origin is the sheet's corner.
    void PrintPage(DrawContext& dc, int page);
    // End printing; `preview` also ends the preview.
    void End(bool preview);

    // The page size at the print scale in device pixels.
    Size PagePixels() const;

private:
    void DrawPageForOutput(DrawContext& dc, CTablePage& page, Point origin);
    void DrawMirrored(DrawContext& dc, CTablePage& page, double factor);

    const CWorkForm& workForm_;
    ObjectView& source_;
    PrintSettings& settings_;
    int currentPage_;
    QPageLayout layout_;
    PrintRange range_;
    PrintDevice device_;
};

// The print loop: begins the job, draws every page of the range (copies and
// collation by hand) on `device`, ends it. False when nothing (or not all)
// was printed: the device could not start (`error` set), or the progress
// window was cancelled. `abort` discards what was spooled.
struct PrintLoopResult {
    bool ok = false;
    bool cancelled = false;
    int sheets = 0;
    QString error;
};
PrintLoopResult RunPrintLoop(PrintJob& job, QPagedPaintDevice& device, int dpi, PrintProgress* progress,
                             const QString& documentName, const QString& printerName,
                             const std::function<void()>& abort = {});

} // namespace lanmo
