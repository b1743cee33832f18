/*
 * Mouse handling for the page view's drawing tools. Find hands out one static instance per tool
 * type, and every handler reads and writes the single DragState returned by Drag(). A press sets
 * the gesture state (move, resize or rubber band), and the base handlers record the down, previous
 * and current points. Moves update the outline point, which the view paints through DragOutlines.
 * The release applies the gesture and records an undo step, then calls the base OnLButtonUp, which
 * clears the gesture and tells the view the tool is done. The rectangle tool adds its object at
 * the press and spans it while dragging; the polyline tool keeps its figure across clicks until a
 * click on the last point or a right click ends it.
 */
#include "component/view/tools/draw_tool.h"

#include "component/draw/arrow_line.h"
#include "component/draw/circle.h"
#include "component/draw/draw_rect.h"
#include "component/draw/out_cir_poly.h"
#include "component/draw/poly_line.h"
#include "component/draw/rectangle.h"
#include "component/draw/text_frame.h"
#include "component/model/class_kind.h"
#include "component/model/table_page.h"
#include "component/model/tamsel_data.h"
#include "component/view/document_session.h"
#include "component/view/table_view.h"
#include "component/view/undo_manager.h"
#include "component/view/tools/table_line_tool.h"

#include <QCursor>

#include <algorithm>
#include <array>
#include <utility>

namespace lanmo {
namespace {

// Any protection level other than None blocks moves, resizes and creation; selecting and
// rubber-banding still work.
bool IsProtected(const CTableView& view) { return view.Protection() != DocProtection::None; }

// A single point is tested as the 1×1 rectangle whose top-left corner is `p`, so the object's own
// intersection test decides the hit.
bool Inside(const CTableView& view, const CBasicObj& obj, Point p)
{
    return obj.IntersectsRect(view, Rect{p.x, p.y, p.x + 1, p.y + 1});
}

// Objects that take a click themselves rather than being dragged by it.
bool TakesClicks(const CBasicObj& obj)
{
    return IsKindOfName(obj, "CTextFrame") || IsKindOfName(obj, "CTableFrame");
}

// The cursor is set on the view's viewport widget rather than on the view itself.
void SetCursor(CTableView& view, Qt::CursorShape shape) { view.viewport()->setCursor(QCursor(shape)); }

// The command of each creation tool, by tool type.
struct ToolCommand {
    int command;
    int type;
};
// TypeForCommand searches this list from the front, so a command listed twice maps to its first
// entry. Types 17 to 23 appear as plain numbers and run from kCrossTool to kPyramidTool.
constexpr std::array kToolCommands{
    ToolCommand{2861, kSelectToolType}, ToolCommand{2863, kLineTool},       ToolCommand{2864, kRectangleTool},
    ToolCommand{2866, kRoundRectTool},  ToolCommand{2867, kEllipseTool},    ToolCommand{2884, kTextBoxTool}, ToolCommand{33114, kTextCircleTool},    ToolCommand{33075, kCircleTool},
    ToolCommand{33134, kPolyLineTool},  ToolCommand{33137, kPolygonTool},   ToolCommand{33161, kCurveTool},
    ToolCommand{33162, kRegularPolygonTool}, ToolCommand{33176, 17},        ToolCommand{33178, 18},
    ToolCommand{33180, 19},             ToolCommand{33181, 20},             ToolCommand{33182, 21},
    ToolCommand{33185, 22},             ToolCommand{33183, 23},
    ToolCommand{2897, kDrawTableLinesTool}, ToolCommand{2898, kEraseTableLinesTool},
};

} // namespace

// ------------------------------------------------------------------ registry

DragState& CDrawTool::Drag()
{
    // A function-local static: one DragState for the whole process, created on first use. A
    // gesture begun by one tool is therefore visible to whichever tool gets the next event.
    static DragState state;
    return state;
}

// Assigning a default-constructed state empties copies and originals, sets pendingType back to -1
// and clears every flag.
void CDrawTool::Reset() { Drag() = DragState{}; }

CDrawTool* CDrawTool::Find(int type)
{
    // Every tool is a function-local static built on the first call, so the returned pointers stay
    // valid for the whole process. CRectTool and CPolyLineTool keep their member state (created_,
    // figure_) between events.
    static CSelectTool select;
    static std::array<CRectTool, 4> boxes{CRectTool(kLineTool), CRectTool(kRectangleTool), CRectTool(kRoundRectTool),
                                          CRectTool(kEllipseTool)};
    static CRectTool circle(kCircleTool);
    static CRectTool textBox(kTextBoxTool);
    static CRectTool textCircle(kTextCircleTool);
    static std::array<CPolyLineTool, 3> polys{CPolyLineTool(kPolyLineTool), CPolyLineTool(kPolygonTool),
                                              CPolyLineTool(kCurveTool)};
    // Indexed by type minus kRegularPolygonTool: type 16 is slot 0 (the regular polygon), 17
    // (kCrossTool) is slot 1, and so on up to 23 (kPyramidTool) at slot 7.
    static std::array<CRectTool, 8> figures{CRectTool(16), CRectTool(17), CRectTool(18), CRectTool(19),
                                            CRectTool(20), CRectTool(21), CRectTool(22), CRectTool(23)};
    if (type == kSelectToolType)
        return &select;
    // The range tests rely on the enum values. kLineTool..kEllipseTool are 1..4, so type 3 gives
    // boxes[2], the round-rectangle tool. Types 5 to 7, 9 and 10 match no branch and reach the
    // table-line lookup.
    if (type >= kLineTool && type <= kEllipseTool)
        return &boxes[size_t(type - kLineTool)];
    if (type == kCircleTool)
        return &circle;
    if (type == kTextBoxTool)
        return &textBox;
    if (type == kTextCircleTool)
        return &textCircle;
    // Types 13..15: type 14 gives polys[1], the polygon tool.
    if (type >= kPolyLineTool && type <= kCurveTool)
        return &polys[size_t(type - kPolyLineTool)];
    if (type >= kRegularPolygonTool && type <= kPyramidTool)
        return &figures[size_t(type - kRegularPolygonTool)];
    // All other types go to CTableLineTool::Find; when it returns null, so does this function.
    if (CDrawTool* tableLines = CTableLineTool::Find(type))
        return tableLines;
    return nullptr;
}

int CDrawTool::TypeForCommand(int command)
{
    for (const ToolCommand& c : kToolCommands)
        if (c.command == command)
            return c.type;
    // -1 means the command selects no tool.
    return -1;
}

// ------------------------------------------------------------------ base

void CDrawTool::OnLButtonDown(CTableView&, uint32_t, Point p)
{
    DragState& d = Drag();
    // All three points start at the press, so the step from previous to current is zero before the
    // first move.
    d.down = d.previous = d.current = p;
    d.buttonDown = true;
}

// Double and right clicks do nothing by default; only the tools that use them override these.
void CDrawTool::OnLButtonDblClk(CTableView&, uint32_t, Point) {}

void CDrawTool::OnRButtonDown(CTableView&, uint32_t, Point) {}

void CDrawTool::OnLButtonUp(CTableView& view, uint32_t, Point p)
{
    DragState& d = Drag();
    // The base release ends every gesture. With the state back at none and the button up, the base
    // InGesture turns false. The handle is reset, the pending tool choice is dropped, and the view
    // is told the tool has finished. Subclasses call this last, after they have read state and
    // handle.
    d.buttonDown = false;
    d.state = kGestureNone;
    d.handle = 0;
    d.current = p;
    ClearPending();
    view.ToolFinished();
}

void CDrawTool::OnMouseMove(CTableView& view, uint32_t flags, Point p)
{
    DragState& d = Drag();
    d.previous = d.current;
    d.current = p;
    // The cursor follows the button and Ctrl: an arrow while hovering, the copy-drag cursor with
    // Ctrl held, otherwise the move cursor. Subclasses set their own cursor after calling this.
    if (!d.buttonDown)
        SetCursor(view, Qt::ArrowCursor);
    else
        SetCursor(view, flags & kMkControl ? Qt::DragCopyCursor : Qt::SizeAllCursor);
}

bool CDrawTool::IsEnabled(const CTableView& view) const { return !IsProtected(view); }

// Base tools draw no outlines; CSelectTool overrides this.
std::vector<Rect> CDrawTool::DragOutlines(const CTableView&) const { return {}; }

// ------------------------------------------------------------------ selection tool

void CSelectTool::OnLButtonDown(CTableView& view, uint32_t flags, Point p)
{
    // Starts from a cleared drag state, so the copies and originals of an earlier gesture are gone
    // before this press decides anything.
    Reset();
    DragState& d = Drag();
    const bool locked = IsProtected(view);
    // With Shift or Ctrl the click is about the selection set. A click inside the selected object
    // is then not passed to that object and falls through to the hit test below.
    const bool modifiers = flags & (kMkShift | kMkControl);
    bool decided = false;
    // A selected object's handles and interior win over any other object under the point. A handle
    // hit moves or resizes it; a click inside goes to the object first.
    if (CBasicObj* one = view.SelectedObject()) {
        const int handle = one->HitTestHandle(view, p, true);
        // Any other positive handle number is a resize handle.
        if (handle == CBasicObj::kMoveHandle || handle == CBasicObj::kMoveWholeHandle) {
            // Objects that stand in the text move with their run.
            if (!one->GetParent() && !locked)
                d.state = kGestureMove;
            // Even when the move is refused (locked, or the object has a parent), the handle hit
            // settles the click, so nothing under it gets selected instead.
            decided = true;
        } else if (handle > 0) {
            if (!locked) {
                d.state = kGestureResize;
                d.handle = handle;
            }
            decided = true;
        } else if (Inside(view, *one, p) && !modifiers) {
            one->OnButtonDown(view, flags, p);
            if (one->GetEditMode() == 0 && !one->GetParent() && !locked && !TakesClicks(*one))
                d.state = kGestureMove;
            decided = true;
        }
    }
    if (!decided) {
        // Otherwise the object under the point, if any, changes the selection.
        CBasicObj* hit = view.HitObject(p);
        if (hit) {
            std::vector<CBasicObj*> selection = view.Selection();
            const auto at = std::find(selection.begin(), selection.end(), hit);
            // Shift toggles the hit in and out of the selection. Without Shift, a hit outside the
            // selection replaces it, while a hit already inside keeps the whole selection so that
            // all of it can be dragged together.
            if (flags & kMkShift) {
                if (at != selection.end())
                    selection.erase(at);
                else
                    selection.push_back(hit);
            } else if (at == selection.end()) {
                selection = {hit};
            }
            view.SetSelection(selection);
            // A Shift toggle can empty the selection, and then there is nothing to move.
            if (!locked && !selection.empty())
                d.state = kGestureMove;
            if ((flags & kMkControl) && !locked && !selection.empty()) {
                // The drag moves copies: the originals stay where they are.
                if (CTablePage* page = view.CurrentTablePage()) {
                    // The copies' step is recorded where the drag ends, so
                    // that a click without movement leaves neither.
                    d.modifiedBefore = view.Session().IsModified();
                    // originals keeps the pre-copy selection so that DropCopies can restore it.
                    // Only objects on the current page without a parent are cloned, and null
                    // results from AddObject are dropped, so there may be fewer copies than
                    // originals.
                    d.originals = selection;
                    for (CBasicObj* obj : selection)
                        if (obj->GetPage() == page && !obj->GetParent())
                            d.copies.push_back(page->AddObject(view, obj->Clone()));
                    std::erase(d.copies, nullptr);
                    // The copies become the selection, so the drag moves them and FinishMove
                    // records them as added.
                    view.SetSelection(d.copies);
                }
            } else if (TakesClicks(*hit) && !modifiers) {
                hit->OnButtonDown(view, flags, p);
                d.state = kGestureNone;
            }
        } else if (view.RubberBandMode()) {
            // A rubber band starts from an empty selection unless Shift keeps the current one to
            // extend it.
            if (!(flags & kMkShift))
                view.SetSelection({});
            d.state = kGestureRubberBand;
        } else {
            // Empty page area: the text tool takes the click.
            view.ClickText(p, flags & kMkShift);
            // Returning before the base press leaves buttonDown false, so the moves of this
            // gesture are ignored.
            return;
        }
    }
    // The outline point starts at the press, so a move outline begins with zero offset.
    d.outline = p;
    CDrawTool::OnLButtonDown(view, flags, p);
}

void CSelectTool::OnMouseMove(CTableView& view, uint32_t flags, Point p)
{
    DragState& d = Drag();
    CDrawTool::OnMouseMove(view, flags, p);
    if (!d.buttonDown)
        return;
    // While the button is held, the selected object sees the move first, unless a resize handle or
    // the rubber band owns the gesture. If the object is then in an edit mode, it handles the drag
    // and no outline is drawn.
    if (CBasicObj* one = view.SelectedObject(); one && d.handle == 0 && d.state != kGestureRubberBand) {
        one->OnMouseMove(view, flags, p);
        if (one->GetEditMode() != 0)
            return;
    }
    if (d.state == kGestureResize)
        SetCursor(view, Qt::SizeFDiagCursor);
    // Any active gesture stores the pointer as the outline point and repaints; DragOutlines draws
    // from that point.
    if (d.state != kGestureNone) {
        d.outline = p;
        d.outlineShown = true;
        view.viewport()->update();
    }
}

std::vector<Rect> CSelectTool::DragOutlines(const CTableView& view) const
{
    const DragState& d = Drag();
    std::vector<Rect> outlines;
    // Nothing is drawn before the first move with the button held, so a plain click shows no
    // outline.
    if (!d.outlineShown || !d.buttonDown)
        return outlines;
    switch (d.state) {
    case kGestureRubberBand:
        // Example: a press at (100,50) with the outline point at (40,80) normalizes to left 40,
        // top 50, right 100, bottom 80.
        outlines.push_back(Rect{d.down.x, d.down.y, d.outline.x, d.outline.y}.Normalized());
        break;
    case kGestureMove:
        // Each selected object without a parent is shown shifted by the drag so far. Objects with
        // a parent are left out, because the move does not take them along.
        for (const CBasicObj* obj : view.Selection())
            if (!obj->GetParent())
                outlines.push_back(obj->GetVisualBounds().Offset(d.outline.x - d.down.x, d.outline.y - d.down.y));
        break;
    case kGestureResize:
        if (const CBasicObj* one = view.SelectedObject())
            outlines.push_back(one->BoundsWithHandleAt(d.handle, d.outline).Normalized());
        break;
    default:
        break;
    }
    return outlines;
}

void CSelectTool::OnRButtonDown(CTableView& view, uint32_t flags, Point p)
{
    // Shift with a right click only removes the hit object from the selection; it never adds one.
    if (flags & kMkShift) {
        if (CBasicObj* hit = view.HitObject(p); hit && view.IsSelected(*hit)) {
            std::vector<CBasicObj*> selection = view.Selection();
            std::erase(selection, hit);
            view.SetSelection(selection);
        }
        return;
    }
    // Without Shift, the right click goes to the selected object.
    if (CBasicObj* one = view.SelectedObject())
        one->OnRightButtonDown(view, flags, p);
}

void CSelectTool::OnLButtonUp(CTableView& view, uint32_t flags, Point p)
{
    DragState& d = Drag();
    switch (d.state) {
    case kGestureRubberBand: {
        // The band is taken from the release point, not from the last outline point.
        const Rect band = Rect{d.down.x, d.down.y, p.x, p.y}.Normalized();
        if (band.IsEmpty()) {
            // A click, not a drag: the caret goes there.
            view.ClickText(p, false);
            break;
        }
        std::vector<CBasicObj*> selection = view.Selection();
        if (CTablePage* page = view.CurrentTablePage())
            for (const auto& obj : page->Objects()) {
                const Rect r = obj->GetVisualBounds().Normalized();
                // Only objects lying entirely inside the band are added, on top of the existing
                // selection (which was emptied at the press unless Shift kept it). Objects already
                // selected are not added twice.
                if (r.left >= band.left && r.top >= band.top && r.right <= band.right && r.bottom <= band.bottom &&
                    !view.IsSelected(*obj))
                    selection.push_back(obj.get());
            }
        view.SetSelection(selection);
        break;
    }
    case kGestureMove:
        FinishMove(view, p);
        break;
    case kGestureResize:
        if (CBasicObj* one = view.SelectedObject();
            one && p != d.down && one->GetProtect() == CBasicObj::kFree) {
            view.RecordUndo(*one);
            if (one->MoveHandleTo(d.handle, p, view)) {
                // When MoveHandleTo returns true for an object with a parent, the page's text is
                // laid out again around it.
                if (CTablePage* page = one->GetPage(); page && one->GetParent())
                    view.ReflowPageText(*page);
            }
        }
        break;
    default:
        break;
    }
    // For every kind of gesture the outline is hidden and the viewport repainted. This happens
    // before the selected object gets its release and before the base clears the state.
    d.outlineShown = false;
    view.viewport()->update();
    if (CBasicObj* one = view.SelectedObject())
        one->OnButtonUp(view, flags, p);
    CDrawTool::OnLButtonUp(view, flags, p);
}

void CSelectTool::FinishMove(CTableView& view, Point p)
{
    DragState& d = Drag();
    const int dx = p.x - d.down.x, dy = p.y - d.down.y;
    // Zero distance means no move, and any Ctrl copies are taken back.
    if (dx == 0 && dy == 0) {
        DropCopies(view);
        return;
    }
    const int from = view.CurrentPage();
    const Rect fromRect = view.PageWindowRect(from);
    const Point window = view.PageToWindow(p);
    // The release point in window coordinates tells which page the drop landed on. A negative page
    // or the current page means a move within the page.
    const int to = view.PageAt(window);
    CTablePage* source = view.CurrentTablePage();
    const bool copying = !d.copies.empty();
    if ((to < 0 || to == from || !source) && !copying) {
        // A plain move within the page is left to the view.
        view.MoveSelectedObjects(dx, dy);
        return;
    }
    if (to < 0 || to == from || !source) {
        // Copies made by this gesture: one step adds them where they land.
        for (CBasicObj* copy : d.copies)
            copy->MoveBy(view, dx, dy);
        if (source)
            view.ReflowPageText(*source);
        // For a Ctrl drag within a page, the only undo step records the copies as added where they
        // landed. Clearing the list keeps a later release from treating them as pending.
        view.Undos().RecordAdded(d.copies);
        d.copies.clear();
        return;
    }
    // Onto another page: the objects change owner and keep the drag
    // distance measured on the page they land on.
    const Rect toRect = view.PageWindowRect(to);
    // The difference between the two page rectangles is converted to document units and added to
    // the drag. Example: if the target's window rect starts 1000 device units lower, shiftY = dy +
    // DeviceToDoc(-1000).
    const int shiftX = dx + view.DeviceToDoc(fromRect.left - toRect.left);
    const int shiftY = dy + view.DeviceToDoc(fromRect.top - toRect.top);
    std::vector<CBasicObj*> moving;
    // Only unprotected objects of the source page without a parent go across; the others stay
    // where they are and become unselected below.
    for (CBasicObj* obj : view.Selection())
        if (obj->GetPage() == source && !obj->GetParent() && obj->GetProtect() == CBasicObj::kFree)
            moving.push_back(obj);
    // A plain move is recorded as a page-to-page move before the objects leave. Copies are instead
    // recorded as added after they land.
    if (!copying)
        view.Undos().RecordMove(moving, shiftX, shiftY, from, to);
    std::vector<std::unique_ptr<CBasicObj>> taken;
    // Each object removed here is handed back to the caller, and null results are skipped.
    for (CBasicObj* obj : moving)
        if (std::unique_ptr<CBasicObj> owned = source->RemoveObject(view, obj, false))
            taken.push_back(std::move(owned));
    view.SetSelection({});
    view.ReflowPageText(*source);
    // Switching the page first makes CurrentTablePage return the target page.
    view.SetCurrentPage(to);
    CTablePage* target = view.CurrentTablePage();
    std::vector<CBasicObj*> moved;
    for (auto& owned : taken) {
        // A table keeps its number: formulas refer to it by that number.
        CBasicObj* added = target->AddObject(view, std::move(owned), true);
        // The shift carries each object from source-page coordinates into the target page's
        // coordinates.
        added->MoveBy(view, shiftX, shiftY);
        moved.push_back(added);
    }
    view.ReflowPageText(*target);
    view.SetSelection(moved);
    if (copying)
        view.Undos().RecordAdded(moved);
    d.copies.clear();
    view.MarkModified();
}

void CSelectTool::DropCopies(CTableView& view)
{
    DragState& d = Drag();
    if (d.copies.empty())
        return;
    // A Ctrl-click without movement copies nothing.
    view.SetSelection(d.originals);
    for (CBasicObj* copy : d.copies)
        if (CTablePage* page = copy->GetPage())
            page->RemoveObject(view, copy, true);
    d.copies.clear();
    // The modified flag saved at the press is restored, since adding and then removing the copies
    // leaves the document as it was.
    view.Session().Data().SetModified(d.modifiedBefore);
}

// ------------------------------------------------------------------ rectangle tool

std::unique_ptr<CBasicObj> CRectTool::Create(Point p) const
{
    // A type outside these cases and outside 17..23 leaves obj null, and null is returned.
    std::unique_ptr<CBasicObj> obj;
    switch (type_) {
    case kLineTool: obj = std::make_unique<CArrowLine>(); break;
    case kRectangleTool: obj = std::make_unique<CRectangle>(); break;
    case kRoundRectTool: obj = std::make_unique<CDrawRect>(CDrawRect::kRoundRect); break;
    case kEllipseTool: obj = std::make_unique<CDrawRect>(CDrawRect::kEllipse); break;
    case kCircleTool: obj = std::make_unique<CCircle>(); break;
    case kTextBoxTool: obj = MakeTextBox(p); break;
    case kTextCircleTool: obj = MakeTextCircle(p); break;
    case kRegularPolygonTool: obj = std::make_unique<COutCirPoly>(); break;
    default:
        if (type_ >= kCrossTool && type_ <= kPyramidTool)
            obj = std::make_unique<CDrawRect>(int16_t(CDrawRect::kCross + (type_ - kCrossTool)));
        break;
    }
    if (obj)
        obj->SetBounds(p.x, p.y, p.x, p.y);
    return obj;
}

void CRectTool::OnLButtonDown(CTableView& view, uint32_t flags, Point p)
{
    CTablePage* page = view.CurrentTablePage();
    // With a locked document or no table page, the tool hands control back to the view without
    // starting a gesture.
    if (IsProtected(view) || !page) {
        view.ToolFinished();
        return;
    }
    CDrawTool::OnLButtonDown(view, flags, p);
    // The flag is saved before the object is added, so a click without a drag can restore it.
    wasModified_ = view.Session().IsModified();
    created_ = page->AddObject(view, Create(p));
    view.Select(created_);
    DragState& d = Drag();
    d.state = kGestureResize;
    // The press becomes a resize on handle 5, so InGesture holds until the release.
    d.handle = 5;
    SetCursor(view, Qt::CrossCursor);
}

// The new object spans from the press to `p`; a text circle is sized
// through its corner handle, which keeps it a circle.
void CRectTool::SpanCreated(CTableView& view, CBasicObj& obj, Point down, Point p) const
{
    if (type_ == kTextCircleTool)
        obj.MoveHandleTo(5, p, view);
    else
        obj.SetBounds(down.x, down.y, p.x, p.y);
}

void CRectTool::OnMouseMove(CTableView& view, uint32_t flags, Point p)
{
    CDrawTool::OnMouseMove(view, flags, p);
    SetCursor(view, Qt::CrossCursor);
    if (!created_ || !Drag().buttonDown)
        return;
    const Point down = Drag().down;
    // Invalidating before and after the change repaints both the old extent and the new one.
    created_->Invalidate(view, true);
    SpanCreated(view, *created_, down, p);
    created_->Invalidate(view, true);
}

void CRectTool::OnLButtonUp(CTableView& view, uint32_t flags, Point p)
{
    // created_ is cleared at once, so a release that follows no press finds nothing.
    CBasicObj* obj = std::exchange(created_, nullptr);
    const Point down = Drag().down;
    if (obj && p == down) {
        // A click without a drag makes nothing (and changes nothing).
        view.SetSelection({});
        if (CTablePage* page = obj->GetPage())
            page->RemoveObject(view, obj, true);
        // Restoring the saved flag leaves the document unmodified when it was so before the click.
        view.Session().Data().SetModified(wasModified_);
    } else if (obj) {
        obj->Invalidate(view, true);
        SpanCreated(view, *obj, down, p);
        obj->Invalidate(view, true);
        // With a nonzero wrap mode, the page text is laid out again around the new object.
        if (CTablePage* page = obj->GetPage(); page && obj->GetWrapMode() != 0)
            view.ReflowPageText(*page);
        // The step is recorded after the final sizing, so undo removes the object as it was drawn.
        view.Undos().RecordAdded({obj});
        obj->OnButtonUp(view, flags, p);
    }
    CDrawTool::OnLButtonUp(view, flags, p);
}

// ------------------------------------------------------------------ polyline tool

void CPolyLineTool::OnLButtonDown(CTableView& view, uint32_t flags, Point p)
{
    CTablePage* page = view.CurrentTablePage();
    if (IsProtected(view) || !page) {
        view.ToolFinished();
        return;
    }
    DragState& d = Drag();
    // On the first click the figure is made with this one point, added to the page and selected.
    // Each later click pins the moving point where the click happened.
    if (!figure_) {
        CDrawTool::OnLButtonDown(view, flags, p);
        auto poly = std::make_unique<CPolyLine>();
        poly->SetKind(type_ == kPolygonTool ? CPolyLine::kClosed
                      : type_ == kCurveTool ? CPolyLine::kClosedCurve
                                            : CPolyLine::kOpen);
        poly->AddPoint(p, nullptr);
        figure_ = static_cast<CPolyLine*>(page->AddObject(view, std::move(poly)));
        fixed_ = {p};
        view.Select(figure_);
    } else {
        d.buttonDown = true;
        if (p == fixed_.back()) {
            // A click on the last point ends the figure.
            Finish(view);
            return;
        }
        // The moving point, which is the last one, is pinned at the click and recorded in fixed_.
        figure_->MoveHandleTo(figure_->GetPointCount(), p, view);
        fixed_.push_back(p);
    }
    // The moving point: added apart from the last one (equal points are
    // not added), then put onto it.
    figure_->AddPoint(Point{p.x + 1, p.y}, &view);
    figure_->MoveHandleTo(figure_->GetPointCount(), p, view);
    d.state = kGestureResize;
    // The handle is the moving point's index, which equals the point count. After the first click
    // the figure has 2 points, and handle 2 follows the mouse.
    d.handle = figure_->GetPointCount();
    SetCursor(view, Qt::CrossCursor);
}

void CPolyLineTool::OnLButtonDblClk(CTableView& view, uint32_t flags, Point p)
{
    // A double click counts as one more click; when it lands exactly on the last fixed point, it
    // ends the figure.
    if (figure_)
        OnLButtonDown(view, flags, p);
}

void CPolyLineTool::OnLButtonUp(CTableView&, uint32_t, Point p)
{
    // The figure goes on with the next click.
    Drag().buttonDown = false;
    Drag().current = p;
}

void CPolyLineTool::OnMouseMove(CTableView& view, uint32_t flags, Point p)
{
    CDrawTool::OnMouseMove(view, flags, p);
    SetCursor(view, Qt::CrossCursor);
    // Between clicks, with or without a button, the last point follows the pointer; InGesture
    // keeps these moves coming while a figure exists.
    if (figure_)
        figure_->MoveHandleTo(figure_->GetPointCount(), p, view);
}

void CPolyLineTool::OnRButtonDown(CTableView& view, uint32_t, Point p)
{
    if (!figure_)
        return;
    // The moving point stays as the second point of a one-click figure.
    if (figure_->GetPointCount() == 2 && fixed_.size() == 1) {
        figure_->MoveHandleTo(2, p, view);
        fixed_.push_back(p);
    }
    Finish(view);
}

void CPolyLineTool::Finish(CTableView& view)
{
    // The figure and the points are taken out first, so the tool is idle again whatever happens
    // below.
    CPolyLine* figure = std::exchange(figure_, nullptr);
    std::vector<Point> points = std::move(fixed_);
    // Cleared after the move, since the contents of a moved-from vector are unspecified.
    fixed_.clear();
    CTablePage* page = figure->GetPage();
    view.SetSelection({});
    // While the moving point exists, the figure has one point more than fixed_. Example: clicks at
    // A and B leave three points (A, B, moving), and the rebuilt figure holds only A and B. A
    // single click leaves one point, which is too few, so the figure is removed and nothing is
    // recorded.
    if (page && figure->GetPointCount() != int(points.size())) {
        // Without the moving point: the figure is made again from the
        // points that were clicked.
        auto rebuilt = std::make_unique<CPolyLine>();
        rebuilt->SetKind(figure->GetKind());
        for (const Point& q : points)
            rebuilt->AddPoint(q, nullptr);
        page->RemoveObject(view, figure, true);
        figure = points.size() >= 2 ? static_cast<CPolyLine*>(page->AddObject(view, std::move(rebuilt))) : nullptr;
    }
    if (figure) {
        view.Select(figure);
        view.Undos().RecordAdded({figure});
    }
    // The base release with the last pointer position ends the gesture and tells the view the tool
    // has finished.
    CDrawTool::OnLButtonUp(view, 0, Drag().current);
}

} // namespace lanmo
