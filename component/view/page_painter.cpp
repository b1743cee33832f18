#include "component/view/page_painter.h"

#include "component/draw/image.h"
#include "component/draw/page_number.h"
#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "platform/draw/draw_context.h"

#include <algorithm>

namespace lanmo {
namespace {

// The page's rectangle on the device, relative to the page's top-left.
Rect DevicePage(const CWorkForm& workForm, const DrawContext& dc)
{
    const Size size = workForm.GetPageSize();
    return {0, 0, dc.ToDevice(size.cx), dc.ToDevice(size.cy)};
}

bool Omitted(const CBasicObj& obj, const ObjectView& view, const DrawContext& dc, const PagePaintOptions& options)
{
    if (dc.OmitsNoPrintObjects() && obj.GetNoPrint() != 0)
        return true;
    return options.selectedOnly && !view.IsSelected(obj);
}

// One layer of the page's objects: behind the text (aboveText false) or
// over it, in list order, each only when some part of it shows.
void DrawObjectLayer(ObjectView& view, CTablePage& page, DrawContext& dc, const PagePaintOptions& options,
                     bool aboveText)
{
    for (const auto& obj : page.Objects()) {
        if (!obj || obj->IsAboveText() != aboveText || Omitted(*obj, view, dc, options))
            continue;
        if (obj->IsVisibleOn(view, dc))
            obj->Draw(view, dc);
    }
}

// Headers and footers are work-form objects drawn on every page: they are
// told which page they are drawn on, for page numbers and their fields.
void DrawHeadFoot(ObjectView& view, CBasicObj* frame, CTablePage& page, DrawContext& dc)
{
    if (!frame || (dc.OmitsNoPrintObjects() && frame->GetNoPrint() != 0))
        return;
    frame->SetPage(&page);
    frame->SetPageIndex(page.GetPageIndex());
    frame->Draw(view, dc);
}

// The page's number, made anew from the work form's numbering settings
// each time the page is drawn (it is never stored).
void DrawPageNumber(ObjectView& view, const CWorkForm& workForm, CTablePage& page, DrawContext& dc)
{
    const int index = workForm.IndexOfPage(&page);
    if (workForm.m_pageNumberFormat == 0 || index < 0)
        return;
    if (std::unique_ptr<CTextFrame> frame = MakePageNumberForPage(view, workForm, index))
        frame->Draw(view, dc);
}

} // namespace

CImage* PageBackgroundPicture(const CWorkForm& workForm)
{
    return dynamic_cast<CImage*>(workForm.GetBackgroundImage());
}

void PaintPageBackground(const CWorkForm& workForm, DrawContext& dc)
{
    const Rect page = DevicePage(workForm, dc);
    const CImage* picture = PageBackgroundPicture(workForm);
    const bool coversPage = picture && !picture->Bitmap().Image().isNull() &&
                            picture->GetDisplayMode() != CImage::kCentred;
    if (!coversPage)
        dc.FillRect(page, Brush::Solid(workForm.m_backColor));
    if (picture) {
        DrawContext::Saver keep(dc);
        dc.IntersectClip(page);
        picture->DrawPicture(dc, page);
    }
    PaintWatermark(workForm, dc);
}

void PaintWatermark(const CWorkForm& workForm, DrawContext& dc)
{
    const QString text = workForm.m_watermarkText.ToQString();
    if (text.isEmpty())
        return;
    const Rect page = DevicePage(workForm, dc);
    DrawContext::Saver keep(dc);
    const bool slanted = workForm.m_watermarkHorizontal == 0;
    FontSpec font;
    font.face = workForm.m_watermarkFont.ToQString();
    font.height = std::max(1, dc.ToDevice((int(workForm.m_watermarkSize) + 5) / 10));
    font.escapement = slanted ? 450 : 0;
    dc.SetFont(font);
    dc.SetBackground(false);
    dc.SetTextColor(workForm.m_watermarkColor);
    const Size extent = dc.TextExtent(text);
    const int w = page.Width(), h = page.Height();
    Point at;
    if (!slanted) {
        at = {w / 2 - extent.cx / 2, h / 2 - extent.cy / 2};
    } else {
        // The slanted text is centred by the middle of its baseline cell
        // after the 45-degree turn.
        const int q = int((int64_t(extent.cx) * 1414 + 1000) / 2000);
        const int d = extent.cy / 2 - q / 2;
        const int cx = extent.cx + d / 2;
        at = {w / 2 - cx / 2, h / 2 - d};
    }
    dc.TextOut(at, text);
}

void DrawPage(ObjectView& view, const CWorkForm& workForm, CTablePage& page, DrawContext& dc,
              const PagePaintOptions& options)
{
    DrawContext::Saver keep(dc);
    const bool monochrome = dc.IsMonochrome();
    dc.SetMonochrome(monochrome || options.monochrome);
    if (options.clipToPage)
        dc.IntersectClip(DevicePage(workForm, dc));
    if (options.background)
        PaintPageBackground(workForm, dc);
    if (!options.selectedOnly) {
        DrawHeadFoot(view, workForm.GetFooter(), page, dc);
        DrawHeadFoot(view, workForm.GetHeader(), page, dc);
        DrawPageNumber(view, workForm, page, dc);
    }
    DrawObjectLayer(view, page, dc, options, false);
    for (const auto& text : page.ColumnTexts())
        if (text)
            text->Draw(view, dc);
    DrawObjectLayer(view, page, dc, options, true);
    dc.SetMonochrome(monochrome);
}

} // namespace lanmo
