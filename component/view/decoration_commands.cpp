/*
 * The page view's decoration commands check for a work form and an unprotected document, run a
 * dialog through the DecorationDialogs in force, apply the data and redraw. Adding or removing a
 * header or footer goes through RunHeadFootCommand and is recorded as a HeadFootStep. Executing
 * that step takes the frame out or puts the same object back, and records the opposite step. Edits
 * inside a frame are recorded as HeadFootSnapshotStep clones. Release and TypeInto are shared by
 * these paths: one drops the view's hold on a frame, the other hands it the text tool's caret on
 * the page shown.
 */
#include "component/view/decoration_commands.h"

#include "component/draw/frame_image.h"
#include "component/draw/page_head_foot.h"
#include "component/draw/wmf_frame.h"
#include "component/model/protection.h"
#include "component/model/table_page.h"
#include "component/model/work_form.h"
#include "component/view/picture_insert.h"
#include "component/view/table_view.h"
#include "platform/prompt.h"

namespace lanmo {
namespace {

// Not owned. InstallDecorationDialogs sets it; while it is null, CurrentDecorationDialogs chooses
// between the widgets and the headless set.
DecorationDialogs* installedDialogs = nullptr;

CBasicObj* FrameOf(const CWorkForm& wf, bool header) { return header ? wf.GetHeader() : wf.GetFooter(); }

// A null frame empties the slot. The setter's return value is what HeadFootStep keeps as the frame
// it took out.
std::unique_ptr<CBasicObj> Install(CWorkForm& wf, bool header, std::unique_ptr<CBasicObj> frame)
{
    return header ? wf.SetHeader(std::move(frame)) : wf.SetFooter(std::move(frame));
}

// The frame leaves the view's hands (the selection, the text tool's caret)
// and its editing.
void Release(CTableView& view, CBasicObj& frame)
{
    // The three holds are independent: a frame can be selected, be the edit box and be in edit
    // mode separately, so each is dropped on its own.
    if (view.IsSelected(frame))
        view.Select(nullptr);
    if (view.EditBox() == &frame)
        view.LeaveBodyText();
    if (frame.GetEditMode())
        frame.EndEdit(view);
}

// The text tool's caret into a header or footer being edited, on the page
// shown: typing, keys and caret moves reach it as they reach the body text.
void TypeInto(CTableView& view, CPageHeadFoot& frame)
{
    // Without a current page the frame keeps whatever page it was last tied to.
    if (CTablePage* page = view.CurrentTablePage()) {
        frame.SetPage(page);
        frame.SetPageIndex(view.CurrentPage());
    }
    // A frame with no caret yet starts at the very beginning.
    const TextPosition caret = frame.Caret().IsNone() ? TextPosition{0, 0, 0} : frame.Caret();
    // A frame with no rows gets absolute position 0 instead of a converted caret.
    view.PlaceBodyCaret(frame, frame.RowCount() > 0 ? frame.ToAbsolute(caret) : 0);
}

} // namespace

DecorationDialogs& CurrentDecorationDialogs()
{
    // Both objects live until the program ends, so the returned reference never dangles.
    static QtDecorationDialogs widgets;
    static HeadlessDecorationDialogs headless;
    // An installed set wins even when the prompt service is a scripted one.
    if (installedDialogs)
        return *installedDialogs;
    // Widgets only where the prompt service shows real boxes: under a
    // scripted one nobody could answer them.
    return dynamic_cast<QtPromptService*>(&PromptService::Current()) ? static_cast<DecorationDialogs&>(widgets)
                                                                      : headless;
}

void InstallDecorationDialogs(DecorationDialogs* dialogs) { installedDialogs = dialogs; }

void InstallTextFrameSheet()
{
    // The dialogs are looked up on each call, so a set installed later is the one used.
    SetTextFrameSheetRunner([](TextFrameSheetData& data) { return CurrentDecorationDialogs().RunTextFrameSheet(data); });
}

bool HasOneSelectedObject(const CTableView& view) { return view.SelectedObject() != nullptr; }

void ObjectPropertiesCommand(CTableView& view, int)
{
    if (CBasicObj* obj = view.SelectedObject())
        obj->ShowProperties(view);
}

namespace {
// The frame 33063 works on: the one selected text frame, else the header or
// footer being edited (it is the edit box then, not a selected object).
CTextFrame* FrameForProperties(const CTableView& view)
{
    // A selected text frame takes precedence over a header or footer being edited.
    if (auto* frame = dynamic_cast<CTextFrame*>(view.SelectedObject()))
        return frame;
    return dynamic_cast<CTextFrame*>(EditedHeadFoot(view));
}
} // namespace

bool HasTextFrameForProperties(const CTableView& view) { return FrameForProperties(view) != nullptr; }

void TextFramePropertiesCommand(CTableView& view, int)
{
    if (CTextFrame* frame = FrameForProperties(view))
        frame->ShowProperties(view);
}

// Any protection level other than None refuses, read-only as well as the others.
bool DecorationsAllowed(const CTableView& view) { return view.WorkForm() && view.Protection() == DocProtection::None; }

// ------------------------------------------------------------------ header and footer

bool HeadFootStep::Execute(UndoManager& manager, int oppositeMode)
{
    CTableView& view = manager.View();
    CWorkForm* wf = manager.WorkForm();
    if (!wf)
        return false;
    // This step undoes an addition. It fails, changing nothing, unless the frame it names is still
    // the one installed in that slot.
    if (added_) {
        CBasicObj* now = FrameOf(*wf, header_);
        if (now != added_)
            return false;
        // The view drops its pointers before the frame leaves the work form.
        Release(view, *now);
        std::unique_ptr<CBasicObj> taken = Install(*wf, header_, nullptr);
        // The opposite step owns the frame taken out, so executing it puts back this same object.
        manager.RecordStep(std::make_unique<HeadFootStep>(header_, nullptr, std::move(taken)), oppositeMode);
    } else {
        // Putting a frame back needs the kept frame and an empty slot; a frame installed since
        // then makes this fail.
        if (!removed_ || FrameOf(*wf, header_))
            return false;
        // The raw pointer is taken before the move, which empties removed_.
        auto* frame = dynamic_cast<CPageHeadFoot*>(removed_.get());
        if (!frame)
            return false;
        Install(*wf, header_, std::move(removed_));
        // Laid out again because the view and work form may have changed while the frame was out.
        frame->LayOut(view, *wf);
        manager.RecordStep(std::make_unique<HeadFootStep>(header_, frame, nullptr), oppositeMode);
    }
    view.Redraw();
    return true;
}

// A rough estimate: a kept frame counts as a flat 1024 bytes, while an added one counts nothing
// because the work form owns it.
std::size_t HeadFootStep::MemoryBytes() const { return sizeof(*this) + (removed_ ? 1024 : 0); }

// The clone is made now; Execute copies it back. Text frames also keep their anchor and caret.
HeadFootSnapshotStep::HeadFootSnapshotStep(CBasicObj& frame) : frame_(&frame), clone_(frame.Clone())
{
    if (const auto* text = dynamic_cast<const CTextObj*>(&frame)) {
        anchor_ = text->Anchor();
        caret_ = text->Caret();
    }
}

bool HeadFootSnapshotStep::Execute(UndoManager& manager, int oppositeMode)
{
    CTableView& view = manager.View();
    CWorkForm* wf = manager.WorkForm();
    // The frame may have left the work form (its removal step keeps it).
    if (!wf || !clone_ || (frame_ != wf->GetHeader() && frame_ != wf->GetFooter()))
        return false;
    // The current state is snapshotted before it is overwritten, so the recorded step reverses
    // this one.
    manager.RecordStep(std::make_unique<HeadFootSnapshotStep>(*frame_), oppositeMode);
    // The state is copied into the existing object rather than replaced, so pointers to the frame
    // (a HeadFootStep's added_, the view's edit box) stay valid.
    frame_->CopyFrom(*clone_);
    if (auto* text = dynamic_cast<CTextObj*>(frame_)) {
        // The selection is restored after the copy, and typing attributes follow the restored
        // caret.
        text->SetSelection(anchor_, caret_);
        text->SyncTypingAttributes();
    }
    if (auto* frame = dynamic_cast<CPageHeadFoot*>(frame_))
        frame->LayOut(view, *wf);
    view.Redraw();
    return true;
}

std::size_t HeadFootSnapshotStep::MemoryBytes() const
{
    const auto* text = dynamic_cast<const CTextObj*>(clone_.get());
    // For example, a text frame with 500 characters in 4 rows counts sizeof plus 256 + 500 + 4·128
    // = 1268 bytes.
    return sizeof(*this) + 256 + (text ? std::size_t(text->TextLength()) + std::size_t(text->RowCount()) * 128 : 0);
}

bool RecordHeadFootSnapshot(CTableView& view, CBasicObj& obj)
{
    CWorkForm* wf = view.WorkForm();
    if (!wf || (&obj != wf->GetHeader() && &obj != wf->GetFooter()))
        return false;
    // The clone is taken now, so this must be called before the change it is meant to undo.
    view.Undos().RecordStep(std::make_unique<HeadFootSnapshotStep>(obj));
    return true;
}

void HeadFootCommand(CTableView& view, int id)
{
    CWorkForm* wf = view.WorkForm();
    if (!wf || !DecorationsAllowed(view))
        return;
    // Any id other than kHeaderCommand means the footer.
    const bool header = id == kHeaderCommand;
    HeadFootCommandResult result = RunHeadFootCommand(view, *wf, header);
    switch (result.outcome) {
    // Cancelled records no step and skips the redraw.
    case HeadFootCommandResult::Outcome::Cancelled: return;
    case HeadFootCommandResult::Outcome::Removed:
        // The selection or the caret may still name the frame that left.
        Release(view, *result.removed);
        // Ownership of the removed frame moves into the step.
        view.Undos().RecordStep(std::make_unique<HeadFootStep>(header, nullptr, std::move(result.removed)));
        break;
    case HeadFootCommandResult::Outcome::Added:
        // The step holds only a raw pointer; the work form owns the new frame.
        view.Undos().RecordStep(std::make_unique<HeadFootStep>(header, result.added, nullptr));
        // The new frame is the object being edited: typing goes into it.
        TypeInto(view, *result.added);
        break;
    }
    view.Redraw();
}

bool HeaderChecked(const CTableView& view) { return view.WorkForm() && HeadFootCommandChecked(*view.WorkForm(), true); }

bool FooterChecked(const CTableView& view) { return view.WorkForm() && HeadFootCommandChecked(*view.WorkForm(), false); }

CTextObj* EditedHeadFoot(const CTableView& view)
{
    CWorkForm* wf = view.WorkForm();
    CTextObj* box = view.EditBox();
    // Only an edit box that is in edit mode and is the work form's header or footer counts.
    if (!wf || !box || box->GetEditMode() == 0 || (box != wf->GetHeader() && box != wf->GetFooter()))
        return nullptr;
    return box;
}

bool HeadFootButtonDown(CTableView& view, uint32_t flags, Point at)
{
    CWorkForm* wf = view.WorkForm();
    CTablePage* page = view.CurrentTablePage();
    if (!wf || !page)
        return false;
    CBasicObj* hit = page->ObjectAtPoint(view, at, false);
    const bool onFrame = hit && (hit == wf->GetHeader() || hit == wf->GetFooter());
    // Every frame being edited that is not the one clicked is released and repainted, even when
    // the click hits no frame.
    for (CBasicObj* frame : {wf->GetHeader(), wf->GetFooter()})
        if (frame && frame != hit && frame->GetEditMode()) {
            Release(view, *frame);
            frame->Invalidate(view, true);
        }
    // A hit on the header or footer that is not a CPageHeadFoot is handled as no hit.
    auto* frame = onFrame ? dynamic_cast<CPageHeadFoot*>(hit) : nullptr;
    if (!frame)
        return false;
    // The frame is drawn on every page: it works on the page clicked.
    frame->SetPage(page);
    frame->SetPageIndex(view.CurrentPage());
    // On a read-only document the click is consumed (true), but editing never begins.
    if (view.Protection() == DocProtection::ReadOnly)
        return true;
    // The click begins editing and places the frame's caret; while the
    // frame holds objects its edit tracker takes the click as well.
    view.Select(nullptr);
    if (!frame->GetEditMode())
        frame->BeginEdit(view);
    // A frame with objects gives the click to its tracker. Otherwise a non-empty frame puts its
    // caret at the point, normalized; an empty frame keeps its caret.
    if (frame->HasObjects())
        frame->OnButtonDown(view, flags, at);
    else if (frame->RowCount() > 0)
        frame->SetCaret(frame->NormalizeCaret(frame->PositionAt(at)));
    TypeInto(view, *frame);
    return true;
}

// ------------------------------------------------------------------ page numbers, watermark

void PageNumberCommand(CTableView& view, int)
{
    CWorkForm* wf = view.WorkForm();
    if (!wf || !DecorationsAllowed(view))
        return;
    PageNumberDialogData data = PageNumberDialogData::From(*wf);
    if (CurrentDecorationDialogs().RunPageNumber(data)) {
        // Check returns a message for invalid values; when it is non-empty the message is shown
        // and nothing is stored.
        const QString wrong = data.Check();
        if (!wrong.isEmpty())
            ShowMessage(wrong, ComponentCaption(), PromptIcon::Information);
        else if (data.ApplyTo(*wf))
            view.MarkModified();
    }
    // The view is redrawn whether the dialog was cancelled or not.
    view.Redraw();
}

void WatermarkCommand(CTableView& view, int)
{
    CWorkForm* wf = view.WorkForm();
    if (!wf || !DecorationsAllowed(view))
        return;
    WatermarkDialogData data = WatermarkDialogData::From(*wf);
    const DialogResult result = CurrentDecorationDialogs().RunWatermark(data);
    // Cancel returns without redrawing.
    if (result == DialogResult::Cancel)
        return;
    // Delete empties the data, and ApplyTo then stores those emptied values.
    if (result == DialogResult::Clear)
        data.Delete();
    data.ApplyTo(*wf, view);
    view.Redraw();
}

// ------------------------------------------------------------------ pictures

void PictureCommand(CTableView& view, int)
{
    CWorkForm* wf = view.WorkForm();
    CTablePage* page = view.CurrentTablePage();
    if (!wf || !page || !DecorationsAllowed(view))
        return;
    const std::optional<QString> path = CurrentDecorationDialogs().GetPicturePath();
    // An empty path is handled the same way as cancelling.
    if (!path || path->isEmpty())
        return;
    // A metafile without a placeable header has no natural size and keeps
    // this first size.
    constexpr int kFirstSize = 600;
    // The picture starts as a 600-unit square at the text area's top-left. For example, an area
    // with left 100 and top 200 gives {100, 200, 700, 800}.
    const Rect area = wf->GetTextArea();
    CBasicObj* placed = InsertPictureFile(
        view, *page, Rect{area.left, area.top, area.left + kFirstSize, area.top + kFirstSize}, *path);
    if (!placed) {
        ShowMessage(QStringLiteral("不能插入图片文件“%1”。").arg(*path), ComponentCaption(), PromptIcon::Information);
        return;
    }
    // The area of the first size is invalidated before fitting changes it.
    placed->Invalidate(view, true);
    if (auto* picture = dynamic_cast<CImage*>(placed))
        picture->FitToNaturalSize(view);
    else if (auto* metafile = dynamic_cast<CWMFFrame*>(placed))
        metafile->FitToNaturalSize(view);
    // It is recorded after fitting, so the undo step covers the picture at its fitted size.
    view.Undos().RecordAdded({placed});
    view.Select(placed);
    view.Redraw();
}

void OleObjectCommand(CTableView&, int) { RefuseOleObjectInsert(); }

} // namespace lanmo
