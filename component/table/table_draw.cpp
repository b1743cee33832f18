// Drawing a table: fills, cell contents, cell edges, the cell cursor and the
// outer border, on screen and on paper (with the overlay and black-print
// modes of printing).
#include "component/table/table_frame.h"

#include "component/draw/image.h"
#include "component/draw/shape_support.h"
#include "component/text/text_row.h"

#include <algorithm>

namespace lanmo {

namespace {

constexpr uint32_t kGridGrey = 0xC0C0C0;

bool OnPaper(const DrawContext& dc)
{
    // Print preview is treated as paper just like printing: it hides the grid, the cursor and the
    // postil marks, and it follows the table's print mode.
    return dc.IsPrinting() || dc.IsPreview();
}

} // namespace

void CTableCell::DrawFill(ObjectView& view, DrawContext& dc) const
{
    // The fill box is painted first, so a fill image is drawn over the fill colour.
    FillBox(view, dc);
    if (FillImage()) {
        // The image is stretched over the whole cell in device units. The origin is already at the
        // cell's top-left corner, as Draw places it.
        const Rect box{0, 0, view.DocToDevice(bounds_.Width()), view.DocToDevice(bounds_.Height())};
        FillImage()->DrawPictureIn(dc, box);
    }
}

int CTableCell::TextOffset() const
{
    // Top alignment (0) and a cell without text rows need no shift.
    if (Rows().empty() || props_.verAlignment == 0)
        return 0;
    const int first = Rows().front()->GetTop();
    const int textHeight = Rows().back()->GetBottom() - first;
    // Mode 1 centres the text 2 units above the middle; any other mode places its bottom at the
    // cell height less the top margin. Example: height 300, with text 100 high starting at 20,
    // gives a centred target of 98 and a returned offset of 78.
    const int target = props_.verAlignment == 1 ? (bounds_.Height() - textHeight) / 2 - 2
                                                : bounds_.Height() - BoxAttributes().topMargin - textHeight;
    // The offset is added to every row's top, so the first row lands on the target.
    return target - first;
}

void CTableCell::DrawContent(ObjectView& view, DrawContext& dc, bool onScreen)
{
    // Called for every cell of large tables: the origin is moved and moved
    // back instead of saving the whole context, and only what the cell has
    // is drawn.
    const int w = view.DocToDevice(bounds_.Width());
    // Check boxes and radio buttons are drawn in their control rectangle with a thin black pen on
    // white.
    if (kind_ == kCheckBox || kind_ == kRadio) {
        const Rect box = ControlRect();
        const Rect d{view.DocToDevice(box.left), view.DocToDevice(box.top), view.DocToDevice(box.right),
                     view.DocToDevice(box.bottom)};
        dc.SetPen({kPenSolid, 0, 1});
        dc.SetBrush(Brush::Solid(0xFFFFFF));
        if (kind_ == kRadio) {
            dc.Ellipse(d);
            if (checked_) {
                // The filled dot is inset by a quarter of the control's width, and by at least 2
                // pixels.
                const int inset = std::max(2, d.Width() / 4);
                dc.SetBrush(Brush::Solid(0));
                dc.Ellipse(d.Inflated(-inset, -inset));
            }
        } else {
            dc.Rectangle(d);
            if (checked_) {
                // The tick's pen width grows with the box: a tenth of its width, and at least 1.
                dc.SetPen({kPenSolid, 0, std::max(1, d.Width() / 10)});
                // The tick runs from the left middle, down to the lower fifth, and up to the upper
                // fifth on the right.
                const Point a{d.left + d.Width() / 5, d.top + d.Height() / 2};
                const Point b{d.left + d.Width() * 2 / 5, d.bottom - d.Height() / 5};
                const Point c{d.right - d.Width() / 5, d.top + d.Height() / 5};
                dc.Line(a, b);
                dc.Line(b, c);
            }
        }
    }
    // The runs keep to the cell themselves.
    const int offset = TextOffset();
    for (const auto& row : Rows()) {
        const int dx = view.DocToDevice(row->GetLeft());
        const int dy = view.DocToDevice(row->GetTop() + offset);
        // Each row is drawn at its own origin, and the origin is moved back straight away, so the
        // next row starts again from the cell's corner.
        dc.MoveOrigin(dx, dy);
        row->Draw(view, dc);
        dc.MoveOrigin(-dx, -dy);
    }
    // Children get a saved context. On screen they are clipped to the cell; on paper they are not
    // clipped.
    if (!Children().empty()) {
        DrawContext::Saver saver(dc);
        if (onScreen)
            dc.IntersectClip(Rect{0, 0, w, view.DocToDevice(bounds_.Height())});
        for (const auto& child : Children())
            if (!OmittedFromOutput(*child, dc))
                child->Draw(view, dc);
    }
    // A non-empty postil marks the top-right corner with a filled triangle whose legs are
    // kPostilLeg in device units, at least 2 pixels. This mark appears on screen only.
    if (onScreen && !props_.postil.empty()) {
        const int leg = std::max(2, view.DocToDevice(kPostilLeg));
        const Point tri[] = {{w - leg, 0}, {w, 0}, {w, leg}};
        dc.SetPen({kPenSolid, 0x0000FF, 1});
        dc.SetBrush(Brush::Solid(0x0000FF));
        dc.Polygon(tri);
    }
}

void CTableFrame::Draw(ObjectView& view, DrawContext& dc)
{
    const bool paper = OnPaper(dc);
    // Print mode 1 keeps the table off paper entirely, including CBasicObj::Draw.
    if (paper && noPrint_ == 1)
        return;
    // In overlay mode (2) on paper, only the cell contents are drawn: no fills, edges, cursor or
    // border.
    const bool overlay = paper && noPrint_ == 2;
    // Monochrome paper draws every edge and the border in colour 0.
    const bool black = paper && dc.IsMonochrome();
    // Edges without a pen get the grey grid only on screen, and only while the table is selected
    // or in an edit mode.
    const bool showGrid = !paper && (view.IsSelected(*this) || editMode_ != 0);
    const int w = view.DocToDevice(Width());
    const int h = view.DocToDevice(Height());
    {
        DrawContext::Saver saver(dc);
        // Everything below is drawn relative to the table's top-left corner; the saver restores
        // the origin before CBasicObj::Draw.
        dc.MoveOrigin(view.DocToDevice(bounds_.left), view.DocToDevice(bounds_.top));
        // Only the cells the device shows are drawn.
        std::vector<CTableCell*> shown;
        shown.reserve(cells_.size());
        for (const auto& c : cells_) {
            const Rect b = c->GetBounds();
            // The 2-pixel allowance on the right and bottom keeps in view the edges that each cell
            // draws along those sides.
            const Rect d{view.DocToDevice(b.left), view.DocToDevice(b.top), view.DocToDevice(b.right) + 2,
                         view.DocToDevice(b.bottom) + 2};
            if (dc.IsVisible(d))
                shown.push_back(c.get());
        }
        // atCell moves the origin to the cell, and with sign -1 moves it back, instead of saving
        // the context for each cell.
        const auto atCell = [&](const CTableCell& c, int sign) {
            dc.MoveOrigin(sign * view.DocToDevice(c.GetLeft()), sign * view.DocToDevice(c.GetTop()));
        };
        // Fills are drawn first, so contents and edges paint over them.
        if (!overlay) {
            FillBox(view, dc);
            for (CTableCell* c : shown)
                if (c->HasFillToPaint()) {
                    atCell(*c, 1);
                    c->DrawFill(view, dc);
                    atCell(*c, -1);
                }
        }
        for (CTableCell* c : shown)
            if (c->HasContentToDraw(!paper)) {
                atCell(*c, 1);
                c->DrawContent(view, dc, !paper);
                atCell(*c, -1);
            }
        if (!overlay) {
            for (CTableCell* c : shown) {
                const Rect b = c->GetBounds();
                const Rect d{view.DocToDevice(b.left), view.DocToDevice(b.top), view.DocToDevice(b.right),
                             view.DocToDevice(b.bottom)};
                for (int edge = 0; edge < 2; ++edge) {
                    // Each cell draws only its right edge (0) and its bottom edge (1). Edges that
                    // lie on the table's outer right or bottom side are skipped and left to the
                    // border.
                    if (edge == 0 ? b.right == Width() : b.bottom == Height())
                        continue;
                    const Point from = edge == 0 ? Point{d.right, d.top} : Point{d.left, d.bottom};
                    const Point to = Point{d.right, d.bottom};
                    const int style = c->GetEdgeStyle(edge);
                    const uint32_t colour = black ? 0 : c->GetEdgeColor(edge);
                    if (style == kPenNull) {
                        if (!showGrid)
                            continue;
                        dc.SetPen({kPenSolid, kGridGrey, 1});
                        dc.Line(from, to);
                    } else if (style >= kPenDoubleThin) {
                        const Rect band = edge == 0 ? Rect{d.left, d.top, d.right, d.bottom} : d;
                        // Styles from kPenDoubleThin up are drawn as a compound band on the cell's
                        // right or bottom side. The line width and gap are scaled from 2 and 4
                        // units, with minimums of 1 and 2 pixels.
                        dc.DrawCompoundBorder(band, style, colour, edge == 0 ? kSideRight : kSideBottom,
                                              std::max(1, view.DocToDevice(2)), std::max(2, view.DocToDevice(4)));
                    } else {
                        dc.SetLinePen(style, colour, c->GetEdgeWidth(edge));
                        dc.Line(from, to);
                    }
                }
            }
            // The cell cursor appears only on screen and only when exactly one cell is selected.
            // It is drawn 1 unit inside the cell's top-left corner with a 2-wide pen.
            if (!paper && selection_.size() == 1) {
                const Rect b = selection_.front()->GetBounds();
                dc.SetPen({kPenSolid, 0, 2});
                dc.SetBrush(Brush::Null());
                dc.Rectangle({view.DocToDevice(b.left + 1), view.DocToDevice(b.top + 1), view.DocToDevice(b.right),
                              view.DocToDevice(b.bottom)});
            }
            const uint32_t colour = black ? 0 : borderColor_;
            unsigned sides = 0;
            // The sides that SideVisible allows are collected into one bitmask for the border.
            for (unsigned s : {kSideLeft, kSideTop, kSideRight, kSideBottom})
                if (SideVisible(s))
                    sides |= s;
            // Styles from kPenDoubleThin to kPenTriple go to the compound drawer with the side
            // mask. Any other style except kPenNull is drawn as up to four plain lines.
            if (borderStyle_ >= kPenDoubleThin && borderStyle_ <= kPenTriple) {
                if (sides)
                    dc.DrawCompoundBorder({0, 0, w, h}, borderStyle_, colour, sides, std::max(1, view.DocToDevice(2)),
                                          std::max(2, view.DocToDevice(4)));
            } else if (borderStyle_ != kPenNull) {
                // A damaged file may hold any width; no pen is wider than 10 cm.
                dc.SetLinePen(borderStyle_, colour, std::clamp(borderWidth_, 0, 1000));
                if (sides & kSideLeft) dc.Line({0, 0}, {0, h});
                if (sides & kSideTop) dc.Line({0, 0}, {w, 0});
                if (sides & kSideRight) dc.Line({w, 0}, {w, h});
                if (sides & kSideBottom) dc.Line({0, h}, {w, h});
            }
        }
    }
    CBasicObj::Draw(view, dc);
}

} // namespace lanmo
