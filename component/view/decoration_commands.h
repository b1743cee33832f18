#pragma once
// The page view's commands for the work form's decorations and pictures:
// the header and footer (33122, 33123) with their undo step and the typing
// into them, the page-number dialog (33124), the watermark dialog (41704),
// the picture command "图片(&P)..." (2853) and the refused "OLE对象(&O)..."
// (57856). The dialogs run through DecorationDialogs, so that tests and the
// lanmo tool fill the data without widgets.

#include "component/draw/page_number.h"
#include "component/draw/text_frame.h"
#include "component/draw/watermark.h"
#include "component/text/text_position.h"
#include "component/view/document_dialogs.h"
#include "component/view/undo_manager.h"

#include <QString>

#include <memory>
#include <optional>

namespace lanmo {

class CBasicObj;
class CPageHeadFoot;
class CTableView;
class CTextObj;

// The dialogs of these commands. RunWatermark answers Clear for "删除".
class DecorationDialogs {
public:
    virtual ~DecorationDialogs() = default;
    virtual bool RunPageNumber(PageNumberDialogData& data) = 0;
    virtual DialogResult RunWatermark(WatermarkDialogData& data) = 0;
    // The picture file of "图片(&P)..."; nothing when cancelled.
    virtual std::optional<QString> GetPicturePath() = 0;
    // The sheet "文字框属性"; true on OK with `data.page` the page showing.
    virtual bool RunTextFrameSheet(TextFrameSheetData& data) = 0;
};

// The widgets of the editor (decoration_dialogs.cpp).
class QtDecorationDialogs : public DecorationDialogs {
public:
    bool RunPageNumber(PageNumberDialogData& data) override;
    DialogResult RunWatermark(WatermarkDialogData& data) override;
    std::optional<QString> GetPicturePath() override;
    bool RunTextFrameSheet(TextFrameSheetData& data) override;   // text_frame_sheet.cpp
};

// Nobody to answer: every dialog cancelled, no path chosen.
class HeadlessDecorationDialogs : public DecorationDialogs {
public:
    bool RunPageNumber(PageNumberDialogData&) override { return false; }
    DialogResult RunWatermark(WatermarkDialogData&) override { return DialogResult::Cancel; }
    std::optional<QString> GetPicturePath() override { return std::nullopt; }
    bool RunTextFrameSheet(TextFrameSheetData&) override { return false; }
};

// The dialogs in force: those installed, else the widgets while the prompt
// service in force is the one of real boxes, else none (all cancelled).
// Install does not take ownership; null uninstalls.
DecorationDialogs& CurrentDecorationDialogs();
void InstallDecorationDialogs(DecorationDialogs* dialogs);
// Makes a text frame's properties (CTextFrame::ShowProperties) run the sheet
// of the dialogs in force.
void InstallTextFrameSheet();

// A header or footer that came into the work form (executing takes it out
// and keeps it) or left it (owned; executing puts the same frame back).
class HeadFootStep : public CUndoStep {
public:
    HeadFootStep(bool header, CPageHeadFoot* added, std::unique_ptr<CBasicObj> removed)
        : header_(header), added_(added), removed_(std::move(removed)) {}
    bool Execute(UndoManager& manager, int oppositeMode) override;
    std::size_t MemoryBytes() const override;

private:
    bool header_;
    CPageHeadFoot* added_;
    std::unique_ptr<CBasicObj> removed_;
};

// A change to the text or objects of the work form's header or footer: a
// clone copied back into the same frame, while it is still the work form's.
class HeadFootSnapshotStep : public CUndoStep {
public:
    explicit HeadFootSnapshotStep(CBasicObj& frame);
    bool Execute(UndoManager& manager, int oppositeMode) override;
    std::size_t MemoryBytes() const override;

private:
    CBasicObj* frame_;
    std::unique_ptr<CBasicObj> clone_;
    TextPosition anchor_;
    TextPosition caret_;
};
// Records that step when `obj` is the view's header or footer; false for any
// other object (the view records its own kind of step).
bool RecordHeadFootSnapshot(CTableView& view, CBasicObj& obj);

// 33122 / 33123: deletes the work form's header (footer) after asking, or
// makes a new one and begins editing it; one undo step either way.
void HeadFootCommand(CTableView& view, int id);
// Their menu items are checked while the work form has one.
bool HeaderChecked(const CTableView& view);
bool FooterChecked(const CTableView& view);
// The header or footer being edited in the view (it takes typed text and
// keys, and shows the caret on the current page), or null.
CTextObj* EditedHeadFoot(const CTableView& view);
// A button press at `at` on the current page: on the work form's header or
// footer (and nothing above it) the frame is selected and given the click,
// which starts editing it; true then. Elsewhere a header or footer being
// edited stops being edited, and the click is the view's (false).
bool HeadFootButtonDown(CTableView& view, uint32_t flags, Point at);

// 33124: the dialog "页号" with the work form's values; OK stores them (the
// pages are numbered again as they are drawn); the view is redrawn either way.
void PageNumberCommand(CTableView& view, int id);
// 41704: the dialog "水印"; OK or "删除" stores the values.
void WatermarkCommand(CTableView& view, int id);
// 2853: a picture file placed at the top-left of the current page's text
// area at its natural size, selected, one undo step.
void PictureCommand(CTableView& view, int id);
// 57856: refused with an information message.
void OleObjectCommand(CTableView& view, int id);
// 33158: the properties of the one selected object (its ShowProperties,
// which records the undo step).
void ObjectPropertiesCommand(CTableView& view, int id);
bool HasOneSelectedObject(const CTableView& view);
// 33063, "文字框属性(&O)..." of a text frame's context menu: the sheet of the
// one selected text frame, or of the header or footer being edited (its
// ShowProperties, which records the undo step). With a chart frame selected
// the number means the sheet of the chart's selected part instead; charts do
// not exist yet, so it is never enabled for one.
void TextFramePropertiesCommand(CTableView& view, int id);
bool HasTextFrameForProperties(const CTableView& view);
// Whether the document lets these commands change it.
bool DecorationsAllowed(const CTableView& view);

} // namespace lanmo
