#pragma once
// CPageHeadFoot: the header or the footer of a work form. A text box laid
// out between the margins at the header or footer distance and drawn on
// every page; it may hold drawing objects of its own, placed relative to its
// top-left corner. While it is edited, an edit tracker takes the mouse input
// for those objects.

#include "component/draw/text_frame.h"
#include "component/model/work_form.h"

#include <memory>
#include <vector>

namespace lanmo {

class CPageHeadFoot;

// Selects and drags the objects of a header or footer while it is edited,
// the way the selection tool does on a page. Points are relative to the
// frame's top-left corner.
class HeadFootEditTracker {
public:
    explicit HeadFootEditTracker(CPageHeadFoot& frame) : frame_(frame) {}
    void OnButtonDown(ObjectView& view, uint32_t flags, Point point);
    void OnMouseMove(ObjectView& view, uint32_t flags, Point point);
    void OnButtonUp(ObjectView& view, uint32_t flags, Point point);
    void OnDoubleClick(ObjectView& view, uint32_t flags, Point point);
    bool IsDragging() const { return dragging_; }

private:
    CPageHeadFoot& frame_;
    bool dragging_ = false;
    bool moved_ = false;
    Point last_;
};

class CPageHeadFoot : public CTextFrame, public HeaderFooterFrame {
    LANMO_DECLARE_CLASS(CPageHeadFoot)
public:
    // A new frame is a footer: a line along its top edge, text from a small
    // left margin.
    CPageHeadFoot();
    ~CPageHeadFoot() override;

    // The short form of the text box, the objects, the header flag.
    void Serialize(CArchive& ar) override;
    // The frame fields, and a clone of each of the other's objects in place
    // of its own.
    void CopyFrom(const CBasicObj& other) override;

    // Becomes the header: the border runs along the bottom edge only.
    void MarkAsHeader() override;
    bool IsHeader() const { return headerFlag_ != 0; }

    // Between the work form's margins at its header or footer distance; the
    // text of a header grows upward, that of a footer downward.
    void LayOut(ObjectView& view, const CWorkForm& workForm);
    // The rectangle LayOut gives a frame whose text is `textHeight` high (0:
    // no text).
    static Rect FrameRect(const CWorkForm& workForm, bool header, int32_t textHeight);

    // --- Objects --------------------------------------------------------------
    bool HasObjects() const { return hasObjects_; }
    void AddChild(std::unique_ptr<CBasicObj> child) override;
    std::unique_ptr<CBasicObj> RemoveChild(ObjectView& view, CBasicObj* child, bool destroy) override;
    // The first object (in array order) whose area holds the point (relative
    // to the frame); the text's answer when there are no objects.
    CBasicObj* ObjectAtPoint(const ObjectView& view, Point point) override;
    // Deletes all objects (one undo step when there were any).
    void DeleteAllObjects(ObjectView& view);
    // Deletes the selected objects (one undo step). False when none is
    // selected.
    bool DeleteSelectedObjects(ObjectView& view);
    // Takes pasted objects as children (one undo step). False when there are
    // none, so that the caller pastes text instead.
    bool PasteObjects(ObjectView& view, std::vector<std::unique_ptr<CBasicObj>> objects);

    // --- Editing --------------------------------------------------------------
    void BeginEdit(ObjectView& view) override;
    void EndEdit(ObjectView& view) override;
    HeadFootEditTracker* Tracker() const { return tracker_.get(); }
    void OnButtonDown(ObjectView& view, uint32_t flags, Point point) override;
    void OnMouseMove(ObjectView& view, uint32_t flags, Point point) override;
    void OnButtonUp(ObjectView& view, uint32_t flags, Point point) override;
    void OnDoubleClick(ObjectView& view, uint32_t flags, Point point) override;
    void InsertParagraph(ObjectView& view) override;

    // --- Drawing and handles ----------------------------------------------------
    // No sizing squares while edited: it can be neither moved nor resized.
    int GetHandleCount() const override;
    void DrawHandles(ObjectView& view, DrawContext* dc, int mode, bool small) override;
    void Draw(ObjectView& view, DrawContext& dc) override;
    void AppendContextMenu(std::vector<ContextMenuItem>& menu) override;

private:
    // The work form of the page it is being drawn on.
    const CWorkForm* WorkForm() const;

    int32_t headerFlag_ = 0;
    bool hasObjects_ = false;
    std::unique_ptr<HeadFootEditTracker> tracker_;
};

// The header and footer commands (33122, 33123) for the view to run.
constexpr int kHeaderCommand = 33122;
constexpr int kFooterCommand = 33123;

struct HeadFootCommandResult {
    enum class Outcome { Cancelled, Removed, Added };
    Outcome outcome = Outcome::Cancelled;
    // The removed frame, kept alive for the undo step that puts it back.
    std::unique_ptr<CBasicObj> removed;
    // The new frame, now the work form's and being edited.
    CPageHeadFoot* added = nullptr;
};

// With a header (footer): asks "真的要删除页眉？" ("真的要删除页脚？") and on
// OK removes it. Without: makes a new one, installs and lays it out and
// begins editing it with the caret at its start. The caller records the
// undo step from the result (the page view's step owns a removed frame).
HeadFootCommandResult RunHeadFootCommand(ObjectView& view, CWorkForm& workForm, bool header);
// The command's menu item is checked when the work form has one.
bool HeadFootCommandChecked(const CWorkForm& workForm, bool header);

} // namespace lanmo
