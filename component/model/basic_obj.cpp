/*
 * Implements the base of document drawing objects: a bounds rectangle, protection and no-print
 * flags, a wrap mode, and an ExtraData block that holds the page, page index, wrap distances,
 * children and selected children, built only when a non-default value needs it. Serialize and
 * SerializeWrap read and write the stored fields in a fixed order. Handle points numbered from 1
 * feed the drawing, hit-testing, cursor and resize code. MoveBy and MoveHandleTo check protection,
 * invalidate the old and new areas, and reflow the page's text for top-level wrapping objects.
 * Most text, fill and pen accessors give neutral answers, and children are owned while the
 * selection holds plain pointers into them.
 */
#include "component/model/basic_obj.h"

#include "component/model/archive.h"
#include "component/model/class_kind.h"
#include "platform/draw/draw_context.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace lanmo {

LANMO_IMPLEMENT_CLASS(CBasicObj, CSerializable, 2000)

namespace {

// Half the side of a handle square in pixels, for hit-testing.
constexpr int kHandleHitPixels = 3;
// Invalidation margin around a selected object: 5 mm, at least 10 pixels.
constexpr int kSelectionMarginDoc = 50;
constexpr int kSelectionMarginMinPixels = 10;

// Adds in 64 bits so that two large coordinates cannot overflow: Mid(2147483600, 2147483640) gives
// 2147483620. Division truncates toward zero, so Mid(-3, 0) is -1.
int32_t Mid(int32_t a, int32_t b)
{
    return static_cast<int32_t>((static_cast<int64_t>(a) + b) / 2);
}

} // namespace

CBasicObj::CBasicObj() = default;

// Empties the selection of plain pointers before any child is freed, then frees the children from
// last to first. An object that never built an ExtraData has nothing to free here.
CBasicObj::~CBasicObj()
{
    if (!extra_)
        return;
    extra_->selectedChildren.clear();
    while (!extra_->children.empty())
        extra_->children.pop_back();
}

// Builds the block on first write; every setter that stores page, index or wrap data goes through
// here.
CBasicObj::ExtraData& CBasicObj::Extra()
{
    if (!extra_)
        extra_ = std::make_unique<ExtraData>();
    return *extra_;
}

// One default block with static storage, built on the first call; the reference it returns stays
// valid for the rest of the run.
const CBasicObj::ExtraData& CBasicObj::NoExtra()
{
    static const ExtraData none;
    return none;
}

// Setting null on an object with no block allocates nothing; once a block exists, every value is
// stored.
void CBasicObj::SetPage(CTablePage* page)
{
    if (page || extra_)
        Extra().page = page;
}

void CBasicObj::SetPageIndex(int32_t index)
{
    // An index of 0 on an object with no block allocates nothing.
    if (index != 0 || extra_)
        Extra().pageIndex = index;
}

void CBasicObj::SetWrapDistances(const Rect& d)
{
    // The default needs no block of its own.
    if (extra_ || d != kDefaultWrapDistances)
        Extra().wrapDistances = d;
}

// Writes six little-endian 32-bit values, 24 bytes in all: left, top, right, bottom, protect, then
// noPrint. Reading assigns the fields directly, so a stored inverted rectangle stays inverted and
// a stored protect value skips SetProtect's lock rule. Wrap data is not part of this record;
// SerializeWrap handles it.
void CBasicObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(bounds_.left);
        ar.WriteInt32(bounds_.top);
        ar.WriteInt32(bounds_.right);
        ar.WriteInt32(bounds_.bottom);
        ar.WriteInt32(protect_);
        ar.WriteInt32(noPrint_);
    } else {
        bounds_.left = ar.ReadInt32();
        bounds_.top = ar.ReadInt32();
        bounds_.right = ar.ReadInt32();
        bounds_.bottom = ar.ReadInt32();
        protect_ = ar.ReadInt32();
        noPrint_ = ar.ReadInt32();
    }
}

// Stores the wrap mode as one word followed by the four distances. The word is read back as
// signed, so 0xFFFF becomes -1. Distances are loaded through SetWrapDistances, so the default
// allocates no block.
void CBasicObj::SerializeWrap(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<uint16_t>(wrapMode_));
        ar.WriteRect(GetWrapDistances());
    } else {
        wrapMode_ = static_cast<int16_t>(ar.ReadWord());
        SetWrapDistances(ar.ReadRect());
    }
}

// --- Bounds -------------------------------------------------------------------

void CBasicObj::SetBounds(int32_t l, int32_t t, int32_t r, int32_t b)
{
    // Normalized here, unlike SetRectRaw, which keeps the edges exactly as given.
    bounds_ = Rect{l, t, r, b}.Normalized();
}

// Each single-edge setter and offset rebuilds the bounds through SetBounds, so moving one edge
// past its opposite normalizes the rectangle instead of leaving it inverted.
void CBasicObj::SetLeft(int32_t v) { const Rect r = GetBounds(); SetBounds(v, r.top, r.right, r.bottom); }
void CBasicObj::SetTop(int32_t v) { const Rect r = GetBounds(); SetBounds(r.left, v, r.right, r.bottom); }
void CBasicObj::SetRight(int32_t v) { const Rect r = GetBounds(); SetBounds(r.left, r.top, v, r.bottom); }
void CBasicObj::SetBottom(int32_t v) { const Rect r = GetBounds(); SetBounds(r.left, r.top, r.right, v); }
void CBasicObj::OffsetLeft(int32_t d) { const Rect r = GetBounds(); SetBounds(r.left + d, r.top, r.right, r.bottom); }
void CBasicObj::OffsetTop(int32_t d) { const Rect r = GetBounds(); SetBounds(r.left, r.top + d, r.right, r.bottom); }
void CBasicObj::OffsetRight(int32_t d) { const Rect r = GetBounds(); SetBounds(r.left, r.top, r.right + d, r.bottom); }
void CBasicObj::OffsetBottom(int32_t d) { const Rect r = GetBounds(); SetBounds(r.left, r.top, r.right, r.bottom + d); }

void CBasicObj::OffsetBounds(int32_t dx, int32_t dy)
{
    const Rect r = GetBounds();
    SetBounds(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
}

int32_t CBasicObj::GetLeft() const { return GetBounds().left; }
int32_t CBasicObj::GetTop() const { return GetBounds().top; }
int32_t CBasicObj::GetRight() const { return GetBounds().right; }
int32_t CBasicObj::GetBottom() const { return GetBounds().bottom; }
Rect CBasicObj::GetBounds() const { return bounds_; }
// The base draws nothing outside its bounds, so the visual bounds equal them.
Rect CBasicObj::GetVisualBounds() const { return bounds_; }

Point CBasicObj::GetCenter() const
{
    const Rect v = GetVisualBounds();
    return {Mid(v.left, v.right), Mid(v.top, v.bottom)};
}

void CBasicObj::SetRectRaw(int32_t l, int32_t t, int32_t r, int32_t b) { bounds_ = Rect{l, t, r, b}; }

Size CBasicObj::GetSize() const { return {bounds_.Width(), bounds_.Height()}; }

// Grows the normalized visual bounds by each distance on its own side: bounds {100,100,300,200}
// with distances {10,20,30,40} give {90,80,330,240}.
Rect CBasicObj::GetWrapRect() const
{
    const Rect v = GetVisualBounds().Normalized();
    const Rect d = GetWrapDistances();
    return {v.left - d.left, v.top - d.top, v.right + d.right, v.bottom + d.bottom};
}

// --- Handles and outlines ---------------------------------------------------------

int CBasicObj::GetHandleCount() const { return 11; }

// Handles 1 to 8 run from the top-left corner down the left edge, along the bottom, up the right
// edge and back along the top: 1 is top-left, 3 bottom-left, 5 bottom-right and 7 top-right, and
// the even numbers are edge midpoints. Other numbers, and the rotate handle on an object that
// cannot rotate, give no point.
std::optional<Point> CBasicObj::GetHandlePoint(const ObjectView&, int n) const
{
    const Rect& b = bounds_;
    const int32_t cx = b.left + (b.right - b.left) / 2;
    const int32_t cy = b.top + (b.bottom - b.top) / 2;
    switch (n) {
    case 1: return Point{b.left, b.top};
    case 2: return Point{b.left, cy};
    case 3: return Point{b.left, b.bottom};
    case 4: return Point{cx, b.bottom};
    case 5: return Point{b.right, b.bottom};
    case 6: return Point{b.right, cy};
    case 7: return Point{b.right, b.top};
    case 8: return Point{cx, b.top};
    case kRotateHandle: {
        if (!CanRotate())
            return std::nullopt;
        // Traced for an angle of 0: (0 + 271) % 360 is 271, so degrees is 89.
        const int32_t degrees = 360 - ((GetAngle() + 271) % 360);
        const double a = degrees * std::numbers::pi / 180.0;
        // Three quarters of half the width: a width of 400 gives 200 * 3 / 4 = 150.
        const int32_t radius = ((b.right - b.left) / 2) * 3 / 4;
        const int32_t rx = Mid(b.left, b.right);
        const int32_t ry = Mid(b.top, b.bottom);
        // With y growing downward, sin moves right and cos moves up, so 0 degrees would point
        // straight up; at 89 degrees the point sits almost directly right of the centre.
        return Point{static_cast<int32_t>(rx + radius * std::sin(a)),
                     static_cast<int32_t>(ry - radius * std::cos(a))};
    }
    default:
        return std::nullopt;
    }
}

// Handles with no point are skipped but keep their own numbers. Each square is centred on the
// device point: 7 pixels from -3, or 5 pixels from -2 when small marks are asked for and the
// object is not of a kind named CLine. The rotate handle is flagged to be drawn as an ellipse.
std::vector<HandleMark> CBasicObj::HandleMarks(const ObjectView& view, bool small) const
{
    const bool smallSquares = small && !IsKindOfName(*this, "CLine");
    const int side = smallSquares ? 5 : 7;
    const int offset = smallSquares ? -2 : -3;
    std::vector<HandleMark> marks;
    const int count = GetHandleCount();
    for (int n = 1; n <= count; ++n) {
        const std::optional<Point> p = GetHandlePoint(view, n);
        if (!p)
            continue;
        const Point d = view.DocToDevice(*p);
        const Rect square{d.x + offset, d.y + offset, d.x + offset + side, d.y + offset + side};
        marks.push_back({n, square, n == kRotateHandle});
    }
    return marks;
}

void CBasicObj::DrawHandles(ObjectView& view, DrawContext* dc, int mode, bool small)
{
    (void)mode;
    // Controls draw no handles unless they are free; other objects draw them whatever their
    // protection.
    if (IsControl() && GetProtect() != kFree)
        return;
    DrawContext* target = dc ? dc : view.WindowContext();
    if (!target)
        return;
    for (const HandleMark& mark : HandleMarks(view, small)) {
        if (mark.ellipse)
            target->FillEllipse(mark.deviceRect);
        else
            target->InvertRect(mark.deviceRect);
    }
}

// Moves only the edges that belong to the handle, without normalizing. Handle 1 and any unknown
// number move left and top. For example, handle 5 dragged to (300,250) on {0,0,100,100} gives
// {0,0,300,250}.
Rect CBasicObj::MoveHandleEdges(Rect r, int handle, Point point)
{
    switch (handle) {
    case 2: r.left = point.x; break;
    case 3: r.left = point.x; r.bottom = point.y; break;
    case 4: r.bottom = point.y; break;
    case 5: r.right = point.x; r.bottom = point.y; break;
    case 6: r.right = point.x; break;
    case 7: r.right = point.x; r.top = point.y; break;
    case 8: r.top = point.y; break;
    default: r.left = point.x; r.top = point.y; break;
    }
    return r;
}

// Converts the angle from the bounds' centre to the point into whole tenths of a degree; a result
// of 3600 or more wraps to 0, so 360.0 gives 0 while 359.97 gives 3599.
int32_t CBasicObj::AngleTowards(Point point) const
{
    const Rect b = GetBounds();
    const auto tenths = static_cast<int32_t>(RayAngle({Mid(b.left, b.right), Mid(b.top, b.bottom)}, point) * 10.0);
    return tenths >= 3600 ? 0 : tenths;
}

void CBasicObj::DrawMoveOutline(ObjectView& view, int32_t dx, int32_t dy, DrawContext& window)
{
    const Rect device = view.DocToDevice(GetBounds().Offset(dx, dy));
    window.DrawXorDottedRect(device);
}

// For the rotate handle, turns the four corners about the centre by the angle toward the pointer.
// At 90 degrees a corner at (-50,-25) from the centre lands at (cx - 25, cy + 50). Every other
// handle draws the rectangle the handle would produce.
void CBasicObj::DrawResizeOutline(ObjectView& view, int handle, Point point, DrawContext& window)
{
    std::vector<Point> outline;
    if (handle == kRotateHandle) {
        const Rect b = GetBounds();
        const double a = AngleTowards(point) / 10.0 * std::numbers::pi / 180.0;
        const double cx = Mid(b.left, b.right);
        const double cy = Mid(b.top, b.bottom);
        const Point corners[4] = {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
        for (const Point& c : corners) {
            const double x = c.x - cx;
            const double y = c.y - cy;
            // Counter-clockwise on a y-down device.
            const Point turned{static_cast<int32_t>(cx + x * std::cos(a) + y * std::sin(a)),
                               static_cast<int32_t>(cy - x * std::sin(a) + y * std::cos(a))};
            outline.push_back(view.DocToDevice(turned));
        }
    }
    if (handle == kRotateHandle)
        window.DrawXorDottedPolygon(outline);
    else
        window.DrawXorDottedRect(view.DocToDevice(BoundsWithHandleAt(handle, point)));
}

// --- Moving, hit-testing, resizing, copying ------------------------------------------

bool CBasicObj::MoveBy(ObjectView& view, int32_t dx, int32_t dy)
{
    // Refuses only for a read-only document, so it allows more document protection levels than
    // MoveHandleTo. The old area is invalidated before the offset and the new area after it. A
    // rotatable child repaints its whole parent instead.
    if (GetProtect() != kFree || view.Protection() == DocProtection::ReadOnly)
        return false;
    Invalidate(view, true);
    Offset(dx, dy);
    if (CanRotate() && parent_)
        parent_->Invalidate(view, true);
    else
        Invalidate(view, true);
    // Only top-level objects with a wrap mode on a page push the page's text around them.
    if (CTablePage* page = GetPage(); !parent_ && wrapMode_ != 0 && page)
        view.ReflowPageText(*page);
    view.MarkModified();
    return true;
}

// Offsets the raw bounds with no normalization.
void CBasicObj::Offset(int32_t dx, int32_t dy) { bounds_ = bounds_.Offset(dx, dy); }

// Works in document units: 3 pixels are converted to a half-width, and a point hits when it lies
// within that half-width on both axes. The first handle in number order wins where handles
// overlap, as on a zero-width object. The differences are taken in 64 bits.
int CBasicObj::HitTestHandle(const ObjectView& view, Point point, bool withHandles) const
{
    (void)withHandles;
    const int half = view.DeviceToDoc(kHandleHitPixels);
    const int count = GetHandleCount();
    for (int n = 1; n <= count; ++n) {
        const std::optional<Point> p = GetHandlePoint(view, n);
        if (p && std::abs(static_cast<int64_t>(point.x) - p->x) <= half &&
            std::abs(static_cast<int64_t>(point.y) - p->y) <= half)
            return n;
    }
    return 0;
}

bool CBasicObj::IntersectsRect(const ObjectView&, const Rect& rect) const
{
    Rect r = rect.Normalized();
    // A rectangle of zero size, such as a single click, becomes 1 by 1 so that it can still meet
    // the bounds.
    if (r.left == r.right && r.top == r.bottom)
        r = Rect{r.left, r.top, r.left + 1, r.top + 1};
    return GetVisualBounds().Normalized().Intersects(r);
}

bool CBasicObj::MoveHandleTo(int handle, Point point, ObjectView& view)
{
    // Refuses under any document protection, not only read-only.
    if (GetProtect() != kFree || view.Protection() != DocProtection::None)
        return false;
    Invalidate(view, true);
    if (handle == kRotateHandle) {
        // The angle is stored in tenths of a degree, as AngleTowards returns it.
        SetAngle(AngleTowards(point));
    } else {
        // Kept raw, so dragging a handle past the opposite edge leaves an inverted rectangle until
        // Normalize is called.
        const Rect r = BoundsWithHandleAt(handle, point);
        SetRectRaw(r.left, r.top, r.right, r.bottom);
    }
    Invalidate(view, true);
    if (CTablePage* page = GetPage(); !parent_ && wrapMode_ != 0 && page)
        view.ReflowPageText(*page);
    view.MarkModified();
    return true;
}

std::unique_ptr<CBasicObj> CBasicObj::Clone() const
{
    // Creates a fresh instance of the object's own runtime class, so the copy has the concrete
    // type. A created object that is not a CBasicObj is freed by created when the function returns
    // null.
    std::unique_ptr<CSerializable> created = GetRuntimeClass().CreateObject();
    auto* obj = dynamic_cast<CBasicObj*>(created.get());
    if (!obj)
        return nullptr;
    created.release();
    std::unique_ptr<CBasicObj> copy(obj);
    copy->SetRectRaw(bounds_.left, bounds_.top, bounds_.right, bounds_.bottom);
    copy->CopyFrom(*this);
    return copy;
}

// Copies only the base's stored attributes. Parent, page, page index, children, selection and edit
// mode are not copied, and the wrap distances go through the setter, so a default copy builds no
// block.
void CBasicObj::CopyFrom(const CBasicObj& other)
{
    bounds_ = other.bounds_;
    protect_ = other.protect_;
    noPrint_ = other.noPrint_;
    wrapMode_ = other.wrapMode_;
    SetWrapDistances(other.GetWrapDistances());
    aboveText_ = other.aboveText_;
}

HandleCursor CBasicObj::GetHandleCursor(int handle) const
{
    switch (handle) {
    case 2: case 6: return HandleCursor::SizeWE;
    case 3: case 7: return HandleCursor::SizeNESW;
    case 4: case 8: return HandleCursor::SizeNS;
    case kRotateHandle: return HandleCursor::Rotate;
    case kMoveHandle: case kMoveWholeHandle: return HandleCursor::MoveObject;
    // Handle 1, handle 5 and unknown numbers get the diagonal cursor.
    default: return HandleCursor::SizeNWSE;
    }
}

bool CBasicObj::IsVisibleOn(const ObjectView& view, DrawContext& dc) const
{
    // Grows the area by 4 pixels on each side and keeps it at least 1 pixel wide and high, so that
    // an object of zero size is still tested.
    Rect r = GetDeviceRect(view).Normalized().Inflated(4, 4);
    r.right = std::max(r.right, r.left + 1);
    r.bottom = std::max(r.bottom, r.top + 1);
    return dc.IsRectVisible(r);
}

void CBasicObj::Normalize() { bounds_ = bounds_.Normalized(); }

void CBasicObj::ReservedHook() {}

// --- Invalidation and editing ----------------------------------------------------

bool CBasicObj::IsSelectedIn(const ObjectView& view) const
{
    // Selected either directly in the view or as an entry in its parent's list of selected
    // children.
    if (view.IsSelected(*this))
        return true;
    if (!parent_)
        return false;
    const auto& sel = parent_->SelectedChildren();
    return std::find(sel.begin(), sel.end(), this) != sel.end();
}

void CBasicObj::InvalidateArea(ObjectView& view, const Rect& rect)
{
    Rect device = view.DocToDevice(rect).Normalized();
    // A selected object's handles reach outside its bounds, so the area grows by 5 mm in device
    // pixels, but never by less than 10. If 50 document units map to 6 pixels the margin is 10,
    // and if they map to 25 it is 25.
    if (view.ShowsSelection() && IsSelectedIn(view)) {
        const int margin = std::max(view.DocToDevice(kSelectionMarginDoc), kSelectionMarginMinPixels);
        device = device.Inflated(margin, margin);
    }
    view.InvalidateDeviceRect(device);
}

void CBasicObj::Invalidate(ObjectView& view, bool withHandles)
{
    (void)withHandles;
    InvalidateArea(view, GetVisualBounds());
}

uint16_t CBasicObj::GetTextFlags() const { return 0; }
void CBasicObj::SetEditMode(ObjectView&, int32_t on) { editMode_ = on; }
void CBasicObj::BeginEdit(ObjectView& view) { SetEditMode(view, 1); }
void CBasicObj::EndEdit(ObjectView& view) { SetEditMode(view, 0); }

// Ends editing before repainting, so the repaint shows the object out of edit mode.
void CBasicObj::Refresh(ObjectView& view)
{
    EndEdit(view);
    Invalidate(view, true);
}

void CBasicObj::Reformat(ObjectView&) {}

Rect CBasicObj::GetDeviceRect(const ObjectView& view) const { return view.DocToDevice(GetVisualBounds()); }

GbkString CBasicObj::GetInfoText() const
{
    // Bounds are in tenths of a millimetre: {120,340,620,840} reports a top-left of (12.0,34.0)
    // and a width and height of 50.0 mm. snprintf truncates at 160 bytes, and the result goes
    // through Gbk.
    const Rect b = GetBounds();
    char text[160];
    std::snprintf(text, sizeof text, "左上角:(%.1f,%.1f), 宽度: %.1f, 高度: %.1f 毫米", b.left / 10.0, b.top / 10.0,
                  b.Width() / 10.0, b.Height() / 10.0);
    return Gbk(text);
}

int CBasicObj::HasTextSelection() const { return 0; }
void CBasicObj::SetUsePassword(const GbkString&) {}
GbkString CBasicObj::GetUsePassword() const { return {}; }
void CBasicObj::SetAngle(int32_t) {}
int32_t CBasicObj::GetAngle() const { return 0; }
bool CBasicObj::CanRotate() const { return false; }
void CBasicObj::SetAboveText() { aboveText_ = true; }
void CBasicObj::SetBehindText() { aboveText_ = false; }
bool CBasicObj::IsAboveText() const { return aboveText_; }

void CBasicObj::Draw(ObjectView& view, DrawContext& dc)
{
    const bool printer = dc.IsPrinter();
    // The base draws only its handles, never on a printer, and only when the view itself selects
    // it rather than the object being selected through its parent.
    if (view.ShowsSelection() && !printer && view.IsSelected(*this))
        DrawHandles(view, &dc, 0, false);
}

int CBasicObj::GetCaretRow() const { return 0; }
void CBasicObj::HideCaret(ObjectView&) {}

Rect CBasicObj::ToDeviceThroughAncestors(const ObjectView& view, const Rect& rect) const
{
    // Rectangles of a child are relative to its parent, so each ancestor's left and top are added.
    // Child {10,10,20,20} under a parent at (100,200) whose own parent sits at (1000,0) becomes
    // {1110,210,1120,220} before conversion to device units.
    Rect r = rect;
    for (const CBasicObj* a = parent_; a; a = a->parent_)
        r = r.Offset(a->GetLeft(), a->GetTop());
    return view.DocToDevice(r);
}

void CBasicObj::HighlightArea(ObjectView& view, const Rect& rect, DrawContext& window)
{
    const Rect device = ToDeviceThroughAncestors(view, rect).Normalized();
    window.InvertRect(device);
}

void CBasicObj::UpdateLayoutHook(ObjectView&) {}
GbkString CBasicObj::GetText() const { return {}; }
void CBasicObj::SetParent(CBasicObj* parent) { parent_ = parent; }
CBasicObj* CBasicObj::GetParent() const { return parent_; }
int CBasicObj::CellChanged(ObjectView&, CBasicObj&) { return 0; }
int CBasicObj::GetTableRowCount() const { return 0; }
double CBasicObj::GetNumericValue() const { return 0.0; }
void CBasicObj::ClearCellSelection(ObjectView&) {}
bool CBasicObj::IsControl() const { return false; }

// --- Attributes: neutral answers of objects without text ---------------------------

namespace {
constexpr int kNone = -1;
constexpr uint32_t kNoColour = 0xFFFFFF;
} // namespace

int CBasicObj::GetFontHeight() const { return kNone; }
int CBasicObj::GetWeight() const { return 400; }
void CBasicObj::SetWeight(ObjectView&, int) {}
int CBasicObj::GetCharSpacing() const { return kNone; }
void CBasicObj::SetCharSpacing(ObjectView&, int) {}
void CBasicObj::SetWidthScale(ObjectView&, int) {}
int CBasicObj::GetWidthScale() const { return 100; }
GbkString CBasicObj::GetFontName() const { return Gbk("宋体"); }
void CBasicObj::SetFontName(ObjectView&, const GbkString&) {}
int CBasicObj::GetFontNum() const { return -9; }
void CBasicObj::SetFontNum(ObjectView&, int) {}
void CBasicObj::SetMacro(ObjectView&, const GbkString&) {}
GbkString CBasicObj::GetMacro() const { return {}; }
int CBasicObj::GetItalic() const { return kNone; }
void CBasicObj::SetItalic(ObjectView&, int) {}
uint32_t CBasicObj::GetTextColor() const { return kNoColour; }
void CBasicObj::SetTextColor(ObjectView&, uint32_t) {}
int CBasicObj::GetTextHeight() const { return kNone; }
int CBasicObj::GetUnderline() const { return kNone; }
void CBasicObj::SetUnderline(ObjectView&, int) {}
void CBasicObj::SetStrikeOut(ObjectView&, int) {}
int CBasicObj::GetStrikeOut() const { return kNone; }
void CBasicObj::SetScriptType(ObjectView&, int) {}
int CBasicObj::GetScriptType() const { return kNone; }
uint32_t CBasicObj::GetBackColor() const { return kNoColour; }
void CBasicObj::SetBackColor(ObjectView&, uint32_t) {}
bool CBasicObj::SetAttribute(ObjectView&, int, int) { return false; }
bool CBasicObj::SetAttribute(ObjectView&, int, const GbkString&) { return false; }
int CBasicObj::GetVerAlignment() const { return kNone; }
void CBasicObj::SetVerAlignment(ObjectView&, int) {}
int CBasicObj::GetAlignment() const { return kNone; }
void CBasicObj::SetAlignment(ObjectView&, int) {}
int CBasicObj::GetLineSpace() const { return kNone; }
void CBasicObj::SetLineSpace(ObjectView&, int) {}
int CBasicObj::GetFirstLineIndent() const { return kNone; }
void CBasicObj::SetFirstLineIndent(ObjectView&, int) {}
void CBasicObj::SetMargins(ObjectView&, const Rect&) {}

// --- Fill and pen -------------------------------------------------------------------

void CBasicObj::SetFillColor(ObjectView&, uint32_t) {}
bool CBasicObj::HasFill() const { return false; }
uint32_t CBasicObj::GetFillColor() const { return 0; }
void CBasicObj::SetFillImage(ObjectView&, std::unique_ptr<CSerializable>) {}
const CSerializable* CBasicObj::GetFillImage() const { return nullptr; }
void CBasicObj::SetHatchStyle(ObjectView&, int) {}
int CBasicObj::GetHatchStyle() const { return 99; }
void CBasicObj::SetHatchColor(ObjectView&, uint32_t) {}
uint32_t CBasicObj::GetHatchColor() const { return 0xFFFFFF; }
void CBasicObj::SetTransparent(ObjectView&, int) {}
int CBasicObj::GetTransparent() const { return 1; }
void CBasicObj::SetPenStyle(ObjectView&, int) {}
int CBasicObj::GetPenStyle() const { return 5; }
void CBasicObj::SetPenColor(ObjectView&, uint32_t) {}
uint32_t CBasicObj::GetPenColor() const { return 0; }
void CBasicObj::SetPenWidth(ObjectView&, int) {}
int CBasicObj::GetPenWidth() const { return 1; }

// --- Protection and printing ------------------------------------------------------------

void CBasicObj::SetProtect(int32_t v)
{
    // A reset always returns the object to free, even from locked; any other value is ignored
    // while locked, so a reset is the only way out of kLocked.
    if (v == kResetProtect)
        protect_ = kFree;
    else if (protect_ != kLocked)
        protect_ = v;
}

int32_t CBasicObj::GetProtect() const { return protect_; }
void CBasicObj::SetNoPrint(int32_t v) { noPrint_ = v; }
int32_t CBasicObj::GetNoPrint() const { return noPrint_; }

// --- Input ------------------------------------------------------------------------------

void CBasicObj::OnButtonDown(ObjectView&, uint32_t, Point) {}
void CBasicObj::OnRightButtonDown(ObjectView&, uint32_t, Point) {}
void CBasicObj::OnButtonUp(ObjectView&, uint32_t, Point) {}
void CBasicObj::OnMouseMove(ObjectView&, uint32_t, Point) {}
void CBasicObj::OnDoubleClick(ObjectView&, uint32_t, Point) {}
void CBasicObj::InsertText(ObjectView&, const GbkString&) {}
void CBasicObj::OnKey(ObjectView&, uint32_t, uint32_t, uint32_t) {}
void CBasicObj::Cut(ObjectView&) {}
void CBasicObj::Paste(ObjectView&, int) {}
void CBasicObj::Copy(ObjectView&) {}
void CBasicObj::InsertParagraph(ObjectView&) {}
void CBasicObj::SelectAllText(ObjectView&) {}
void CBasicObj::AppendContextMenu(std::vector<ContextMenuItem>&) {}

void CBasicObj::ShowProperties(ObjectView& view)
{
    // Any protection other than free, locked included, shows as checked. Choosing checked or
    // unchecked on a locked object changes nothing, because SetProtect ignores the value.
    bool protect = protect_ != kFree;
    bool noPrint = noPrint_ != 0;
    if (!view.AskBasicProperties(protect, noPrint))
        return;
    // Under document protection the dialog may still be shown, but its answer is dropped.
    if (view.Protection() != DocProtection::None)
        return;
    // The undo record is taken before either flag changes, so undo restores the old values.
    view.RecordUndo(*this);
    SetProtect(protect ? kProtected : kFree);
    SetNoPrint(noPrint ? 1 : 0);
    view.MarkModified();
}

GbkString CBasicObj::GetName() const { return {}; }
int CBasicObj::GetPageNumber() const { return 0; }
void CBasicObj::SetCurrentCell(ObjectView&, CBasicObj*) {}

// --- Children ------------------------------------------------------------------------------

void CBasicObj::AddChild(std::unique_ptr<CBasicObj> child)
{
    // A null child is ignored.
    if (!child)
        return;
    std::vector<std::unique_ptr<CBasicObj>>& children = MutableChildren();
    if (std::any_of(children.begin(), children.end(), [&](const auto& c) { return c.get() == child.get(); })) {
        // Already owned here: the caller's pointer is a second handle on it.
        (void)child.release();
        return;
    }
    // Sets the parent before clamping. A child whose top lies below the parent's height is moved
    // to top 0, and the same is done for left against the width: in a 200 by 100 parent, a top of
    // 150 becomes 0 while 80 stays. Negative positions are left as they are.
    child->SetParent(this);
    const Size size = GetSize();
    if (child->GetTop() > size.cy)
        child->Offset(0, -child->GetTop());
    if (child->GetLeft() > size.cx)
        child->Offset(-child->GetLeft(), 0);
    children.push_back(std::move(child));
}

CBasicObj* CBasicObj::ObjectAtPoint(const ObjectView&, Point) { return nullptr; }

CBasicObj* CBasicObj::GetChild(int i) const
{
    // Any index outside the children gives null.
    if (i < 0 || i >= GetChildCount())
        return nullptr;
    return extra_->children[static_cast<std::size_t>(i)].get();
}

void CBasicObj::SelectChild(CBasicObj* child)
{
    // Only the object's own children can be selected, and each is listed once; an object with no
    // block ignores the call.
    if (!extra_)
        return;
    const auto& children = extra_->children;
    auto& selected = extra_->selectedChildren;
    const bool isChild =
        std::any_of(children.begin(), children.end(), [&](const auto& c) { return c.get() == child; });
    if (isChild && std::find(selected.begin(), selected.end(), child) == selected.end())
        selected.push_back(child);
}

void CBasicObj::DeselectChild(CBasicObj* child)
{
    if (!extra_)
        return;
    auto& selected = extra_->selectedChildren;
    // Removes every occurrence of the pointer; a pointer that is not listed is ignored.
    selected.erase(std::remove(selected.begin(), selected.end(), child), selected.end());
}

std::unique_ptr<CBasicObj> CBasicObj::RemoveChild(ObjectView& view, CBasicObj* child, bool destroy)
{
    if (!extra_)
        return nullptr;
    auto& children = extra_->children;
    auto it = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children.end())
        return nullptr;
    // Invalidates while the child is still attached and selected, so its repaint area includes the
    // selection margin.
    child->Invalidate(view, true);
    DeselectChild(child);
    std::unique_ptr<CBasicObj> removed = std::move(*it);
    children.erase(it);
    // With destroy set, removed frees the child when the function returns.
    if (destroy)
        return nullptr;
    return removed;
}

std::vector<std::unique_ptr<CBasicObj>> CBasicObj::RemoveAllChildren(ObjectView&, bool destroy)
{
    std::vector<std::unique_ptr<CBasicObj>> removed;
    if (!extra_)
        return removed;
    // The selection is cleared first, so it never holds pointers to freed or handed-out children.
    extra_->selectedChildren.clear();
    if (destroy) {
        // With destroy set, frees from last to first, as the destructor does; otherwise hands the
        // whole vector to the caller and leaves the object with no children.
        while (!extra_->children.empty())
            extra_->children.pop_back();
    } else {
        removed.swap(extra_->children);
    }
    return removed;
}

} // namespace lanmo
