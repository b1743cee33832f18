/*
 * Keeps a text frame's content in one row. Reformat joins every row's runs into the first and lays
 * them out inside a huge temporary width so nothing breaks. It then joins again, restores the
 * frame's bounds, and FitAndPlaceRow grows the frame to the row and positions it. Normalize
 * reaches the same path through Reformat, and a line break leaves the row unsplit.
 */
#include "component/draw/single_row_text.h"

#include "component/model/archive.h"
#include "component/model/object_view.h"

#include <algorithm>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CSingleRowText, CTextFrame, 2000)

namespace {

// Wide enough that the layout never breaks the row.
constexpr int32_t kUnbrokenWidth = 1 << 24;

} // namespace

CSingleRowText::CSingleRowText()
{
    TextBoxAttributes& box = BoxAttributes();
    box.leftMargin = box.topMargin = box.rightMargin = 0;
}

CSingleRowText::~CSingleRowText() = default;

void CSingleRowText::Serialize(CArchive& ar)
{
    CTextObj::Serialize(ar);
    SerializeFrameFields(ar, false);
}

void CSingleRowText::JoinRows()
{
    if (RowCount() < 2)
        return;
    CTextRow* first = Row(0);
    // Rows after the first are taken out of the box, so only row 0 remains, holding every run in
    // its old order.
    for (auto& row : TakeRowsFrom(1))
        for (auto& run : row->TakeRuns())
            first->AppendRun(std::move(run));
}

int32_t CSingleRowText::RowTextWidth() const
{
    int32_t width = 0;
    if (const CTextRow* row = Row(0))
        for (const auto& run : row->Runs())
            width = std::max(width, run->GetRight());
    return width;
}

bool CSingleRowText::Reformat(ObjectView& view, int, bool flag)
{
    JoinRows();
    const Rect old = bounds_.Normalized();
    bounds_ = {old.left, old.top, old.left + kUnbrokenWidth, old.bottom};
    const bool settled = CTextObj::Reformat(view, 0, flag);
    JoinRows();   // the layout keeps one row; a mark inside the text may not
    bounds_ = old;
    FitAndPlaceRow(view);
    return settled;
}

void CSingleRowText::FitAndPlaceRow(ObjectView& view)
{
    CTextRow* row = Row(0);
    if (!row)
        return;
    const TextBoxAttributes& box = BoxAttributes();
    const int32_t textWidth = RowTextWidth();
    const int32_t rowHeight = row->GetBottom() - row->GetTop();
    const int32_t needed = box.leftMargin + box.rightMargin + textWidth;
    if (bounds_.Width() < needed)
        bounds_.right = bounds_.left + needed;
    if (bounds_.Height() < rowHeight)
        bounds_.bottom = bounds_.top + rowHeight;
    int32_t x = box.leftMargin;
    // Alignment 1 centres, so 120 of text in a 200-wide frame starts at x = 40.
    if (row->GetAlignment() == 1)
        x = (bounds_.Width() - textWidth) / 2;
    else if (row->GetAlignment() == 2)
        x = bounds_.Width() - box.rightMargin - textWidth;
    // The frame has just grown to at least the row's height, so y is never negative.
    const int32_t y = (bounds_.Height() - rowHeight) / 2;
    row->SetRectRaw(x, y, x + textWidth, y + rowHeight);
    Invalidate(view, false);
}

void CSingleRowText::Normalize()
{
    CTextFrame::Normalize();
    FixedScaleView layoutView(100, 96);
    Reformat(layoutView, 0, false);
}

void CSingleRowText::InsertParagraph(ObjectView&) {}

} // namespace lanmo
