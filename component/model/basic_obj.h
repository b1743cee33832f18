#pragma once
// CBasicObj: the base of every object that can lie on a page (shapes, text,
// tables, charts, pictures, seals, headers and footers, and the page itself).
//
// Geometry is in document units (0.1 mm). Bounds are relative to the page, or
// to the parent's top-left corner for a child; a line keeps its two end
// points in them, not normalised.
//
// Ownership: an object owns its children (deleted last first); it never owns
// its parent or page. The selected-children list only points into children.
//
// The virtual operations keep one order throughout the class tree; the
// groups below follow it. Operations that draw, invalidate or convert units
// take the view; those that paint take a DrawContext as well.

#include "component/model/object_view.h"
#include "component/model/runtime_class.h"
#include "platform/gbk.h"
#include "platform/geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace lanmo {

class CArchive;
class CTablePage;
class DrawContext;

// Cursor shown over a handle.
// Cross: a point that moves on its own (a polyline's corner).
enum class HandleCursor { SizeNWSE, SizeWE, SizeNESW, SizeNS, Rotate, MoveObject, Cross };

// One entry a page object adds to its context menu.
struct ContextMenuItem {
    int command = 0;        // command number; 0 with separator
    GbkString text;
    bool separator = false;
};

// One handle as it appears on the device: a square to invert, or the
// rotation handle's filled ellipse.
struct HandleMark {
    int handle = 0;
    Rect deviceRect;
    bool ellipse = false;
};

class CBasicObj : public CSerializable {
    LANMO_DECLARE_CLASS(CBasicObj)

public:
    // Protect states.
    static constexpr int32_t kFree = 0;
    static constexpr int32_t kProtected = 1;
    static constexpr int32_t kLocked = 2;
    // SetProtect value that leaves even the locked state (copies of a group's
    // children are made with it).
    static constexpr int32_t kResetProtect = -2;
    // Handle numbers with a meaning of their own.
    static constexpr int kRotateHandle = 10;
    static constexpr int kMoveHandle = 11;
    static constexpr int kMoveWholeHandle = 2000;

    CBasicObj();
    ~CBasicObj() override;
    CBasicObj(const CBasicObj&) = delete;
    CBasicObj& operator=(const CBasicObj&) = delete;

    // Writes or reads left, top, right, bottom, protect state, no-print flag.
    void Serialize(CArchive& ar) override;

    // --- Bounds ---------------------------------------------------------
    // Normalises (l <= r, t <= b), then stores.
    virtual void SetBounds(int32_t l, int32_t t, int32_t r, int32_t b);
    virtual void SetLeft(int32_t v);
    virtual void SetTop(int32_t v);
    virtual void SetRight(int32_t v);
    virtual void SetBottom(int32_t v);
    virtual void OffsetLeft(int32_t d);
    virtual void OffsetTop(int32_t d);
    virtual void OffsetRight(int32_t d);
    virtual void OffsetBottom(int32_t d);
    virtual void OffsetBounds(int32_t dx, int32_t dy);
    virtual int32_t GetLeft() const;
    virtual int32_t GetTop() const;
    virtual int32_t GetRight() const;
    virtual int32_t GetBottom() const;
    virtual Rect GetBounds() const;
    // The area covered when drawn (base: the stored bounds).
    virtual Rect GetVisualBounds() const;
    virtual Point GetCenter() const;
    // Stores without normalising.
    virtual void SetRectRaw(int32_t l, int32_t t, int32_t r, int32_t b);
    virtual Size GetSize() const;

    // --- Handles and outlines ---------------------------------------------
    virtual int GetHandleCount() const;
    // The handle's point in document units, or nothing when handle n does not
    // exist (9 and 11 never; 10 only for rotatable objects).
    virtual std::optional<Point> GetHandlePoint(const ObjectView& view, int n) const;
    // Draws the handles on dc, or on the view's window context when dc is
    // null. `mode` is passed on to subclasses; `small` asks for 5-pixel squares.
    virtual void DrawHandles(ObjectView& view, DrawContext* dc, int mode, bool small);
    virtual void DrawMoveOutline(ObjectView& view, int32_t dx, int32_t dy, DrawContext& window);
    virtual void DrawResizeOutline(ObjectView& view, int handle, Point point, DrawContext& window);

    // --- Moving, hit-testing, resizing, copying ----------------------------
    // Refused (false) for a protected object and under read-only protection.
    virtual bool MoveBy(ObjectView& view, int32_t dx, int32_t dy);
    virtual void Offset(int32_t dx, int32_t dy);
    // First handle (in number order) whose square holds the point, else 0.
    virtual int HitTestHandle(const ObjectView& view, Point point, bool withHandles) const;
    virtual bool IntersectsRect(const ObjectView& view, const Rect& rect) const;
    // Refused (false) for a protected object and under any document protection.
    virtual bool MoveHandleTo(int handle, Point point, ObjectView& view);
    // A new object of the same class with the same bounds, then CopyFrom.
    virtual std::unique_ptr<CBasicObj> Clone() const;
    // Bounds, protect state, no-print flag, wrap mode and distances, above-text
    // flag; not parent, page or children.
    virtual void CopyFrom(const CBasicObj& other);
    virtual HandleCursor GetHandleCursor(int handle) const;
    virtual bool IsVisibleOn(const ObjectView& view, DrawContext& dc) const;
    virtual void Normalize();
    virtual void ReservedHook();

    // --- Invalidation and editing ------------------------------------------
    virtual void InvalidateArea(ObjectView& view, const Rect& rect);
    virtual void Invalidate(ObjectView& view, bool withHandles);
    // Text and table objects answer with flags of their own (0 here).
    virtual uint16_t GetTextFlags() const;
    virtual void SetEditMode(ObjectView& view, int32_t on);
    virtual void BeginEdit(ObjectView& view);
    virtual void EndEdit(ObjectView& view);
    virtual void Refresh(ObjectView& view);
    // Re-lays out the text of text objects (nothing here).
    virtual void Reformat(ObjectView& view);
    virtual Rect GetDeviceRect(const ObjectView& view) const;
    // "左上角:(x,y), 宽度: w, 高度: h 毫米" in GBK.
    virtual GbkString GetInfoText() const;
    // Text objects: whether a text selection exists (0 here).
    virtual int HasTextSelection() const;
    // Seal hooks: the use password of seals.
    virtual void SetUsePassword(const GbkString& password);
    virtual GbkString GetUsePassword() const;
    // Tenths of a degree, counter-clockwise.
    virtual void SetAngle(int32_t tenths);
    virtual int32_t GetAngle() const;
    virtual bool CanRotate() const;
    virtual void SetAboveText();
    virtual void SetBehindText();
    virtual bool IsAboveText() const;
    // Subclasses draw themselves, then call this for the selection handles.
    virtual void Draw(ObjectView& view, DrawContext& dc);
    // Text hooks: caret row of text objects (0 here); hide the caret (nothing).
    virtual int GetCaretRow() const;
    virtual void HideCaret(ObjectView& view);
    virtual void HighlightArea(ObjectView& view, const Rect& rect, DrawContext& window);
    virtual void UpdateLayoutHook(ObjectView& view);
    virtual GbkString GetText() const;
    virtual void SetParent(CBasicObj* parent);
    virtual CBasicObj* GetParent() const;
    // Table and chart hooks: a cell's value changed (answers 1 when this
    // object took a new number); a table's row or column count.
    virtual int CellChanged(ObjectView& view, CBasicObj& cell);
    virtual int GetTableRowCount() const;
    virtual double GetNumericValue() const;
    virtual void ClearCellSelection(ObjectView& view);
    virtual bool IsControl() const;

    // --- Character and paragraph attributes (text, cells) -----------------
    virtual int GetFontHeight() const;
    virtual int GetWeight() const;
    virtual void SetWeight(ObjectView& view, int v);
    virtual int GetCharSpacing() const;
    virtual void SetCharSpacing(ObjectView& view, int v);
    virtual void SetWidthScale(ObjectView& view, int v);
    virtual int GetWidthScale() const;
    virtual GbkString GetFontName() const;
    virtual void SetFontName(ObjectView& view, const GbkString& v);
    virtual int GetFontNum() const;
    virtual void SetFontNum(ObjectView& view, int v);
    virtual void SetMacro(ObjectView& view, const GbkString& v);
    virtual GbkString GetMacro() const;
    virtual int GetItalic() const;
    virtual void SetItalic(ObjectView& view, int v);
    virtual uint32_t GetTextColor() const;
    virtual void SetTextColor(ObjectView& view, uint32_t v);
    virtual int GetTextHeight() const;
    virtual int GetUnderline() const;
    virtual void SetUnderline(ObjectView& view, int v);
    virtual void SetStrikeOut(ObjectView& view, int v);
    virtual int GetStrikeOut() const;
    virtual void SetScriptType(ObjectView& view, int v);
    virtual int GetScriptType() const;
    virtual uint32_t GetBackColor() const;
    virtual void SetBackColor(ObjectView& view, uint32_t v);
    // Dispatch by attribute code; false for codes the object does not take.
    virtual bool SetAttribute(ObjectView& view, int code, int value);
    virtual bool SetAttribute(ObjectView& view, int code, const GbkString& value);
    virtual int GetVerAlignment() const;
    virtual void SetVerAlignment(ObjectView& view, int v);
    virtual int GetAlignment() const;
    virtual void SetAlignment(ObjectView& view, int v);
    virtual int GetLineSpace() const;
    virtual void SetLineSpace(ObjectView& view, int v);
    virtual int GetFirstLineIndent() const;
    virtual void SetFirstLineIndent(ObjectView& view, int v);
    virtual void SetMargins(ObjectView& view, const Rect& margins);

    // --- Fill and pen (shapes) ---------------------------------------------
    virtual void SetFillColor(ObjectView& view, uint32_t colour);
    virtual bool HasFill() const;
    virtual uint32_t GetFillColor() const;
    // Takes the picture; objects without a fill picture delete it.
    virtual void SetFillImage(ObjectView& view, std::unique_ptr<CSerializable> image);
    virtual const CSerializable* GetFillImage() const;
    virtual void SetHatchStyle(ObjectView& view, int style);
    virtual int GetHatchStyle() const;
    virtual void SetHatchColor(ObjectView& view, uint32_t colour);
    virtual uint32_t GetHatchColor() const;
    virtual void SetTransparent(ObjectView& view, int transparent);
    virtual int GetTransparent() const;
    virtual void SetPenStyle(ObjectView& view, int style);
    virtual int GetPenStyle() const;
    virtual void SetPenColor(ObjectView& view, uint32_t colour);
    virtual uint32_t GetPenColor() const;
    virtual void SetPenWidth(ObjectView& view, int width);
    virtual int GetPenWidth() const;

    // --- Protection and printing -------------------------------------------
    // kResetProtect sets kFree unconditionally; any other value is stored
    // unless the object is locked.
    virtual void SetProtect(int32_t v);
    virtual int32_t GetProtect() const;
    virtual void SetNoPrint(int32_t v);
    virtual int32_t GetNoPrint() const;

    // --- Input (the object being edited or handed the click) ---------------
    virtual void OnButtonDown(ObjectView& view, uint32_t flags, Point point);
    virtual void OnRightButtonDown(ObjectView& view, uint32_t flags, Point point);
    virtual void OnButtonUp(ObjectView& view, uint32_t flags, Point point);
    virtual void OnMouseMove(ObjectView& view, uint32_t flags, Point point);
    virtual void OnDoubleClick(ObjectView& view, uint32_t flags, Point point);
    virtual void InsertText(ObjectView& view, const GbkString& text);
    virtual void OnKey(ObjectView& view, uint32_t key, uint32_t repeat, uint32_t flags);
    virtual void Cut(ObjectView& view);
    virtual void Paste(ObjectView& view, int flag);
    virtual void Copy(ObjectView& view);
    // Table and paragraph hooks: insert a paragraph break, select all text.
    virtual void InsertParagraph(ObjectView& view);
    virtual void SelectAllText(ObjectView& view);
    virtual void AppendContextMenu(std::vector<ContextMenuItem>& menu);
    virtual void ShowProperties(ObjectView& view);
    // Text, page and table hooks.
    virtual GbkString GetName() const;
    virtual int GetPageNumber() const;
    virtual void SetCurrentCell(ObjectView& view, CBasicObj* cell);

    // --- Children -----------------------------------------------------------
    // Appends (unless already a child), becomes its parent, and pulls the
    // child's top and left back to 0 when they lie beyond this object's
    // height and width.
    virtual void AddChild(std::unique_ptr<CBasicObj> child);
    virtual CBasicObj* ObjectAtPoint(const ObjectView& view, Point point);
    // Child i, or null out of range.
    virtual CBasicObj* GetChild(int i) const;
    // Invalidates and removes the child; returns it unless `destroy`
    // (then it is deleted and null is returned). Null when not a child.
    virtual std::unique_ptr<CBasicObj> RemoveChild(ObjectView& view, CBasicObj* child, bool destroy);
    // Empties the array, last first; returns the children unless `destroy`.
    virtual std::vector<std::unique_ptr<CBasicObj>> RemoveAllChildren(ObjectView& view, bool destroy);

    // --- Non-virtual access ------------------------------------------------
    // An object that never had children answers one shared empty list: a
    // reference taken from it does not see a child added later.
    int GetChildCount() const { return extra_ ? static_cast<int>(extra_->children.size()) : 0; }
    const std::vector<std::unique_ptr<CBasicObj>>& Children() const
    {
        return extra_ ? extra_->children : NoExtra().children;
    }
    const std::vector<CBasicObj*>& SelectedChildren() const
    {
        return extra_ ? extra_->selectedChildren : NoExtra().selectedChildren;
    }
    void SelectChild(CBasicObj* child);
    void DeselectChild(CBasicObj* child);
    void ClearSelectedChildren()
    {
        if (extra_)
            extra_->selectedChildren.clear();
    }
    int32_t GetEditMode() const { return editMode_; }
    // The page an object placed on a page belongs to, and that page's index.
    CTablePage* GetPage() const { return extra_ ? extra_->page : nullptr; }
    void SetPage(CTablePage* page);
    int32_t GetPageIndex() const { return extra_ ? extra_->pageIndex : 0; }
    void SetPageIndex(int32_t index);
    int16_t GetWrapMode() const { return wrapMode_; }
    void SetWrapMode(int16_t mode) { wrapMode_ = mode; }
    Rect GetWrapDistances() const { return extra_ ? extra_->wrapDistances : kDefaultWrapDistances; }
    void SetWrapDistances(const Rect& d);
    // The visual bounds grown by the wrap distances.
    Rect GetWrapRect() const;
    // Writes or reads the 18-byte wrap record (mode, then four distances), for
    // the subclasses that store it.
    void SerializeWrap(CArchive& ar);

    // The stored bounds with the edges that `handle` drags moved to `point`
    // (not normalised): 1 left and top (also any number without edges of its
    // own), 2 left, 3 left and bottom, 4 bottom, 5 right and bottom, 6 right,
    // 7 right and top, 8 top.
    Rect BoundsWithHandleAt(int handle, Point point) const { return MoveHandleEdges(GetBounds(), handle, point); }
    // The same for any rectangle.
    static Rect MoveHandleEdges(Rect r, int handle, Point point);
    // Angle in tenths of a degree, counter-clockwise, from the centre of the
    // bounds to `point` (the rotation handle's drag), in [0, 3600).
    int32_t AngleTowards(Point point) const;

    // The handle squares as they appear on the device (for DrawHandles and
    // tests): 7 pixels, or 5 when `small` and the object is not a line.
    std::vector<HandleMark> HandleMarks(const ObjectView& view, bool small) const;
    // Rectangle in device units of `rect` offset by the top-left corners of
    // all ancestors.
    Rect ToDeviceThroughAncestors(const ObjectView& view, const Rect& rect) const;

protected:
    // Objects that are not selected can still show handles while a parent's
    // selected child is this object.
    bool IsSelectedIn(const ObjectView& view) const;
    // The children for changing them (groups fill the array when read).
    std::vector<std::unique_ptr<CBasicObj>>& MutableChildren() { return Extra().children; }

    // Pointers first and the small numbers last, so that the object has no
    // holes and a subclass's own fields can start in its tail padding: every
    // text run and every small shape is one of these.
    Rect bounds_;
    CBasicObj* parent_ = nullptr;

private:
    // What most objects never have: children, a selection among them, wrap
    // distances other than the default, and a page (only the objects placed
    // on a page itself have one; their rows, runs and other parts do not).
    // Allocated the first time one is set, so the many small parts of a
    // document pay one pointer for all of them.
    static constexpr Rect kDefaultWrapDistances{25, 0, 25, 0};
    struct ExtraData {
        std::vector<CBasicObj*> selectedChildren;
        std::vector<std::unique_ptr<CBasicObj>> children;
        Rect wrapDistances = kDefaultWrapDistances;
        CTablePage* page = nullptr;
        int32_t pageIndex = 0;
    };
    ExtraData& Extra();
    // The empty block answered by objects that have none.
    static const ExtraData& NoExtra();

    std::unique_ptr<ExtraData> extra_;

protected:
    int32_t editMode_ = 0;
    // Kept 32 bits wide: the archive stores them as such, and a value read
    // must be written back unchanged.
    int32_t protect_ = kFree;
    int32_t noPrint_ = 0;
    int16_t wrapMode_ = 0;
    bool aboveText_ = true;
};

} // namespace lanmo
