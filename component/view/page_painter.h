#pragma once
// Drawing one page of a work form: the page background (colour, picture,
// watermark), then the footer and the header, the behind-text objects, the
// body-text columns and the above-text objects. The page view, printing and
// the page-image export all draw pages through these functions, so a page
// looks the same on every device.
//
// Everything is drawn with the context's current origin as the page's
// top-left corner; the caller moves the origin to where the page lies on its
// device.

#include "component/model/object_view.h"
#include "component/text/revision_style.h"
#include "platform/geometry.h"

namespace lanmo {

class CBasicObj;
class CImage;
class CTablePage;
class CWorkForm;
class DrawContext;

struct PagePaintOptions {
    // Paint the page colour, the background picture and the watermark first
    // (the view paints them itself under each page; printing only with the
    // page-background setting; the page image always).
    bool background = false;
    // Clip everything to the page's rectangle (on screen; output to a
    // printer draws unclipped).
    bool clipToPage = true;
    // Only the objects selected in the view, without footer and header (a
    // print mode); the body text is drawn all the same.
    bool selectedOnly = false;
    // Text, lines and outlines in black, fills in their colours (a print
    // mode; the objects learn it from the context, never from the device).
    bool monochrome = false;
};

// The work form's background picture, or null when it has none (or holds
// something that is not a picture).
CImage* PageBackgroundPicture(const CWorkForm& workForm);

// The page colour unless the background picture is tiled or stretched (a
// centred picture leaves the colour around it), then the picture over the
// whole page, then the watermark.
void PaintPageBackground(const CWorkForm& workForm, DrawContext& dc);
// The watermark text across the page; nothing when the text is empty.
void PaintWatermark(const CWorkForm& workForm, DrawContext& dc);

// The whole page in drawing order. Objects flagged "do not print" are left
// out when the context omits them.
void DrawPage(ObjectView& view, const CWorkForm& workForm, CTablePage& page, DrawContext& dc,
              const PagePaintOptions& options = {});

// The view the objects of a page see while the page is drawn off screen
// (page images, mirrored printing): a fixed zoom and resolution, no
// selection, nothing to invalidate.
class OffscreenPageView : public FixedScaleView {
public:
    OffscreenPageView(int zoomPercent, int dpi) : FixedScaleView(zoomPercent, dpi) {}
    uint32_t RevisionColor(const GbkString& author, int kind) const override
    {
        return revisions_.ColorFor(author, kind);
    }
    // The colours of the document's revisers.
    void SetRevisionStyle(RevisionStyle style) { revisions_ = std::move(style); }

private:
    RevisionStyle revisions_;
};

} // namespace lanmo
