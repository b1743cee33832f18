/*
 * Implements the header and footer frame of a work form, and the command that adds or removes one.
 * Each draw first lays the frame out from the work form: the width comes from the margins and the
 * height from the last text row. Drawing objects held by the frame use coordinates relative to its
 * top-left corner. While the frame is edited and holds objects, its mouse handlers convert page
 * points into that space for the edit tracker. hasObjects_ is recomputed after each change to the
 * children, and it decides whether clicks go to the objects or to the text.
 */
#include "component/draw/page_head_foot.h"

#include "component/draw/shape_support.h"
#include "component/model/archive.h"
#include "component/model/protection.h"
#include "component/model/table_page.h"
#include "platform/prompt.h"

#include <algorithm>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CPageHeadFoot, CTextFrame, 2000)

namespace {

// Height of a header or footer without text.
constexpr int32_t kEmptyHeight = 60;
// A header reaches this far below the header distance.
constexpr int32_t kHeaderBelow = 10;

// A half-open test on the normalized rectangle: the right and bottom edges lie outside, so
// (10,10,20,20) holds (10,10) but not (20,15).
bool Contains(const Rect& r, Point p)
{
    const Rect n = r.Normalized();
    return p.x >= n.left && p.x < n.right && p.y >= n.top && p.y < n.bottom;
}

} // namespace

// ---------------------------------------------------------------- edit tracker

void HeadFootEditTracker::OnButtonDown(ObjectView& view, uint32_t, Point point)
{
    // Clicking empty space clears the selection and starts no drag; clicking an object makes it
    // the only selected one.
    CBasicObj* hit = frame_.ObjectAtPoint(view, point);
    for (CBasicObj* selected : std::vector<CBasicObj*>(frame_.SelectedChildren()))
        if (selected != hit)
            selected->Invalidate(view, true);
    frame_.ClearSelectedChildren();
    if (hit) {
        frame_.SelectChild(hit);
        hit->Invalidate(view, true);
    }
    dragging_ = hit != nullptr;
    moved_ = false;
    last_ = point;
}

void HeadFootEditTracker::OnMouseMove(ObjectView& view, uint32_t, Point point)
{
    if (!dragging_ || point == last_)
        return;
    // The undo step is recorded on the first real movement. A click without movement records
    // nothing, and a drag records one step however many moves it has.
    if (!moved_) {
        view.RecordUndo(frame_);
        moved_ = true;
    }
    for (CBasicObj* child : frame_.SelectedChildren())
        child->MoveBy(view, point.x - last_.x, point.y - last_.y);
    last_ = point;
}

void HeadFootEditTracker::OnButtonUp(ObjectView& view, uint32_t flags, Point point)
{
    OnMouseMove(view, flags, point);
    dragging_ = false;
}

void HeadFootEditTracker::OnDoubleClick(ObjectView& view, uint32_t flags, Point point)
{
    if (CBasicObj* hit = frame_.ObjectAtPoint(view, point))
        hit->OnDoubleClick(view, flags, point);
}

// ---------------------------------------------------------------- frame

CPageHeadFoot::CPageHeadFoot()
{
    TextBoxAttributes& box = BoxAttributes();
    box.leftMargin = 5;
    box.topMargin = 0;
    box.rightMargin = 0;
    // Only the top edge gets a line, as the declaration describes; MarkAsHeader replaces this with
    // the bottom edge.
    sides_ = {0, 1, 0, 0};
    SetBorder(kPenSolid, 0, 2);
}

CPageHeadFoot::~CPageHeadFoot() = default;

void CPageHeadFoot::Serialize(CArchive& ar)
{
    // Calls CTextObj's Serialize, passing over CTextFrame's, then the frame fields with false.
    CTextObj::Serialize(ar);
    SerializeFrameFields(ar, false);
    if (ar.IsStoring()) {
        ar.WriteObjectArray(Children());
        ar.WriteInt32(headerFlag_);
        return;
    }
    std::vector<std::unique_ptr<CBasicObj>> children = ar.ReadOwnedArray<CBasicObj>();
    // Null entries are dropped before the children are adopted, so every child gets this frame as
    // its parent.
    std::erase(children, nullptr);
    for (auto& child : children)
        child->SetParent(this);
    MutableChildren() = std::move(children);
    hasObjects_ = GetChildCount() > 0;
    headerFlag_ = ar.ReadInt32();
}

void CPageHeadFoot::CopyFrom(const CBasicObj& other)
{
    CTextFrame::CopyFrom(other);
    const auto* o = dynamic_cast<const CPageHeadFoot*>(&other);
    if (!o)
        return;
    headerFlag_ = o->headerFlag_;
    ClearSelectedChildren();
    // The other's children replace this frame's own rather than joining them: the selection and
    // the children are cleared, then each non-null child is cloned.
    MutableChildren().clear();
    hasObjects_ = false;
    for (const auto& child : o->Children())
        if (child)
            AddChild(child->Clone());
}

void CPageHeadFoot::MarkAsHeader()
{
    headerFlag_ = 1;
    sides_ = {0, 0, 0, 1};
}

const CWorkForm* CPageHeadFoot::WorkForm() const
{
    const CTablePage* page = GetPage();
    return page ? page->GetWorkForm() : nullptr;
}

Rect CPageHeadFoot::FrameRect(const CWorkForm& wf, bool header, int32_t h)
{
    const Rect m = wf.GetMargins();
    const Size page = wf.GetPageSize();
    const int32_t left = m.left, right = page.cx - m.right;
    if (header) {
        const int32_t hd = wf.m_headerDistance;
        // Example with a header distance of 100: no text gives top 40 and bottom 110; text 30 high
        // gives top 70. A header grows upward from a bottom edge fixed 10 below the distance.
        return {left, h > 0 ? hd - h : hd - kEmptyHeight, right, hd + kHeaderBelow};
    }
    const int32_t top = page.cy - wf.m_footerDistance;
    // Example with a page height of 1000 and a footer distance of 80: the top is at 920, and the
    // bottom is at 980 without text or at 920 plus the text height with it.
    return {left, top, right, top + (h > 0 ? h : kEmptyHeight)};
}

void CPageHeadFoot::LayOut(ObjectView& view, const CWorkForm& wf)
{
    // A first pass with height 0 supplies only left and right. The text is reformatted only when
    // that width changed or no rows exist yet, so an unchanged frame is not reformatted on every
    // draw.
    const Rect width = FrameRect(wf, IsHeader(), 0);
    if (width.left != bounds_.left || width.right != bounds_.right || Rows().empty()) {
        bounds_.left = width.left;
        bounds_.right = width.right;
        Reformat(view, 0, false);
    }
    // The last row's bottom serves as the text height, which then fixes the vertical extent.
    const int32_t h = Rows().empty() ? 0 : Rows().back()->GetBottom();
    bounds_ = FrameRect(wf, IsHeader(), h);
}

// ---------------------------------------------------------------- objects

void CPageHeadFoot::AddChild(std::unique_ptr<CBasicObj> child)
{
    CTextFrame::AddChild(std::move(child));
    hasObjects_ = GetChildCount() > 0;
}

std::unique_ptr<CBasicObj> CPageHeadFoot::RemoveChild(ObjectView& view, CBasicObj* child, bool destroy)
{
    // The child leaves the selection before the base call, which may destroy it, so the selection
    // never keeps a pointer to a destroyed object.
    DeselectChild(child);
    std::unique_ptr<CBasicObj> removed = CTextFrame::RemoveChild(view, child, destroy);
    hasObjects_ = GetChildCount() > 0;
    return removed;
}

CBasicObj* CPageHeadFoot::ObjectAtPoint(const ObjectView& view, Point point)
{
    if (!hasObjects_)
        return CTextFrame::ObjectAtPoint(view, point);
    // The first child in array order wins. Draw paints the array back to front, so this is the
    // child drawn on top.
    for (const auto& child : Children())
        if (child && Contains(child->GetVisualBounds(), point))
            return child.get();
    return nullptr;
}

void CPageHeadFoot::DeleteAllObjects(ObjectView& view)
{
    if (GetChildCount() == 0)
        return;
    view.RecordUndo(*this);
    ClearSelectedChildren();
    RemoveAllChildren(view, true);
    hasObjects_ = false;
    view.MarkModified();
}

bool CPageHeadFoot::DeleteSelectedObjects(ObjectView& view)
{
    // Works on a copy because RemoveChild deselects each child, which changes the selection.
    const std::vector<CBasicObj*> selected = SelectedChildren();
    if (selected.empty())
        return false;
    view.RecordUndo(*this);
    for (CBasicObj* child : selected)
        RemoveChild(view, child, true);
    view.MarkModified();
    return true;
}

bool CPageHeadFoot::PasteObjects(ObjectView& view, std::vector<std::unique_ptr<CBasicObj>> objects)
{
    // Null objects are dropped first, so a list holding only nulls returns false without an undo
    // step.
    std::erase(objects, nullptr);
    if (objects.empty())
        return false;
    view.RecordUndo(*this);
    ClearSelectedChildren();
    for (auto& obj : objects) {
        CBasicObj* added = obj.get();
        AddChild(std::move(obj));
        SelectChild(added);
        added->Invalidate(view, true);
    }
    view.MarkModified();
    return true;
}

// ---------------------------------------------------------------- editing

void CPageHeadFoot::BeginEdit(ObjectView& view)
{
    CTextFrame::BeginEdit(view);
    if (!tracker_)
        tracker_ = std::make_unique<HeadFootEditTracker>(*this);
}

void CPageHeadFoot::EndEdit(ObjectView& view)
{
    // The tracker is dropped first so that no further mouse input reaches it, and the object
    // selection is cleared before the text edit ends.
    tracker_.reset();
    ClearSelectedChildren();
    CTextFrame::EndEdit(view);
}

namespace {

Point Relative(const CBasicObj& frame, Point p)
{
    return {p.x - frame.GetLeft(), p.y - frame.GetTop()};
}

} // namespace

void CPageHeadFoot::OnButtonDown(ObjectView& view, uint32_t flags, Point point)
{
    if (tracker_ && hasObjects_)
        tracker_->OnButtonDown(view, flags, Relative(*this, point));
    else
        CTextFrame::OnButtonDown(view, flags, point);
}

void CPageHeadFoot::OnMouseMove(ObjectView& view, uint32_t flags, Point point)
{
    if (tracker_ && hasObjects_)
        tracker_->OnMouseMove(view, flags, Relative(*this, point));
    else
        CTextFrame::OnMouseMove(view, flags, point);
}

void CPageHeadFoot::OnButtonUp(ObjectView& view, uint32_t flags, Point point)
{
    if (tracker_ && hasObjects_)
        tracker_->OnButtonUp(view, flags, Relative(*this, point));
    else
        CTextFrame::OnButtonUp(view, flags, point);
}

void CPageHeadFoot::OnDoubleClick(ObjectView& view, uint32_t flags, Point point)
{
    if (tracker_ && hasObjects_)
        tracker_->OnDoubleClick(view, flags, Relative(*this, point));
    else
        CTextFrame::OnDoubleClick(view, flags, point);
}

void CPageHeadFoot::InsertParagraph(ObjectView& view)
{
    // The frame's height follows its text through the layout, not by
    // growing downward as other text boxes do.
    CTextObj::InsertParagraph(view);
    // Without a page and work form, the layout waits for the next draw.
    if (const CWorkForm* wf = WorkForm())
        LayOut(view, *wf);
}

// ---------------------------------------------------------------- drawing

int CPageHeadFoot::GetHandleCount() const
{
    return GetEditMode() ? 0 : CTextFrame::GetHandleCount();
}

void CPageHeadFoot::DrawHandles(ObjectView& view, DrawContext* dc, int mode, bool small)
{
    if (!GetEditMode()) {
        CTextFrame::DrawHandles(view, dc, mode, small);
        return;
    }
    DrawContext* target = dc ? dc : view.WindowContext();
    if (!target)
        return;
    DrawContext::Saver keep(*target);
    target->SetPen({kPenDot, 0, 1});
    target->SetBrush(Brush::Null());
    // While the frame is edited, a dotted rectangle one pixel outside its bounds takes the place
    // of the sizing squares.
    target->Rectangle(view.DocToDevice(bounds_.Normalized()).Inflated(1, 1));
}

void CPageHeadFoot::Draw(ObjectView& view, DrawContext& dc)
{
    if (const CWorkForm* wf = WorkForm())
        LayOut(view, *wf);
    if (OmittedFromOutput(*this, dc))
        return;
    CTextFrame::Draw(view, dc);
    if (GetChildCount() > 0) {
        DrawContext::Saver keep(dc);
        // The origin moves to the frame's top-left corner in device units, so children drawn with
        // relative coordinates land inside the frame; the saver restores the origin afterwards.
        dc.MoveOrigin(dc.ToDevice(bounds_.left), dc.ToDevice(bounds_.top));
        const auto& children = Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            CBasicObj* child = it->get();
            if (!child || OmittedFromOutput(*child, dc))
                continue;
            child->Draw(view, dc);
            const auto& selected = SelectedChildren();
            // Selection handles of children are drawn on screen only, never when printing.
            if (!dc.IsPrinter() && std::find(selected.begin(), selected.end(), child) != selected.end())
                child->DrawHandles(view, &dc, 0, false);
        }
    }
}

void CPageHeadFoot::AppendContextMenu(std::vector<ContextMenuItem>& menu)
{
    CTextObj::AppendContextMenu(menu);
    menu.push_back({0, {}, true});
    menu.push_back({kPropertiesCommand, Gbk("文字框属性(&O)..."), false});
}

// ---------------------------------------------------------------- commands

HeadFootCommandResult RunHeadFootCommand(ObjectView& view, CWorkForm& wf, bool header)
{
    HeadFootCommandResult result;
    CBasicObj* current = header ? wf.GetHeader() : wf.GetFooter();
    if (current) {
        const QString question = header ? QStringLiteral("真的要删除页眉？") : QStringLiteral("真的要删除页脚？");
        // Any answer other than OK returns the default result: Cancelled, with nothing removed.
        if (ShowMessage(question, ComponentCaption(), PromptIcon::Question, PromptButtons::OkCancel) !=
            PromptAnswer::Ok)
            return result;
        // An edited frame leaves edit mode before it is detached, and it is invalidated while
        // still attached so that its area is repainted.
        if (current->GetEditMode())
            current->EndEdit(view);
        current->Invalidate(view, true);
        // The detached frame goes into the result for the caller's undo step.
        result.removed = header ? wf.SetHeader(nullptr) : wf.SetFooter(nullptr);
        result.outcome = HeadFootCommandResult::Outcome::Removed;
        view.MarkModified();
        return result;
    }
    auto made = std::make_unique<CPageHeadFoot>();
    CPageHeadFoot* frame = made.get();
    if (header)
        wf.SetHeader(std::move(made));
    else
        wf.SetFooter(std::move(made));
    // A work form without a first page leaves the new frame without a page; WorkForm then returns
    // null, so only the LayOut call below sizes the frame.
    if (CTablePage* first = wf.GetPage(0)) {
        frame->SetPage(first);
        frame->SetPageIndex(0);
    }
    frame->LayOut(view, wf);
    frame->BeginEdit(view);
    frame->SetCaret(TextPosition{0, 0, 0});
    frame->UpdateCaret(view);
    frame->Invalidate(view, true);
    view.MarkModified();
    result.outcome = HeadFootCommandResult::Outcome::Added;
    result.added = frame;
    return result;
}

bool HeadFootCommandChecked(const CWorkForm& wf, bool header)
{
    return (header ? wf.GetHeader() : wf.GetFooter()) != nullptr;
}

} // namespace lanmo
