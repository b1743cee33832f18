#pragma once
// The component control (unit type "办公组件", type name Tamsel): the window
// unit the host places on its form, with its six own properties, its events
// and the 126 operations of ComponentInterface. The operations are thin:
// most send one command number to the frame's active page view, reached
// through the PageViewTarget seam; without a page view they do nothing.

#include "component/interface/component_interface.h"
#include "component/interface/interface_handles.h"
#include "component/interface/page_view_target.h"

#include <QByteArray>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <vector>

namespace lanmo {

class CBasicObj;
class COFrame;
class DocumentSession;
class DocumentHost;

// SetFieldNames: the text made to begin and end with "|" ("" stays "").
QString NormalizeFieldNameList(const QString& names);
// SetFieldValue: every CR LF and every lone LF becomes CR.
QString NormalizeFieldValue(const QString& value);
// GetFontNames: the face names kept from an enumeration of families (the
// ones containing "711" are dropped), joined with "|" and split again so that
// empty names vanish.
QStringList FilterFontFamilies(const QStringList& families);
// The first bytes of every document the component saves: the format word and
// the counted banner, as the document's writer puts them.
QByteArray DocumentFileStart();

class Tamsel : public QWidget, public ComponentInterface {
    Q_OBJECT
public:
    // Indices of the own properties, after the eight standard unit properties.
    enum PropertyIndex {
        kFitTextFrameHeight = 8,
        kContextMenu = 9,
        kWorkFormTabMenu = 10,
        kHorizontalRuler = 11,
        kVerticalRuler = 12,
        kOwnPrintDialog = 13,
    };

    explicit Tamsel(QWidget* parent = nullptr);
    ~Tamsel() override;

    // The component frame inside the control, with its page views, tabs
    // and rulers; it fills the control.
    COFrame& Frame() const { return *frame_; }
    // The seam to the frame's active page view (not owned; nullptr: none).
    // The control starts plugged into its frame.
    void SetActivePageView(PageViewTarget* view);
    PageViewTarget* ActivePageView() const { return view_; }

    // Raised by the page view and the document; handed to the host.
    void RaiseEvent(const ComponentEvent& event);

    // The document the control owns for its lifetime, with its flows.
    DocumentSession& Session() { return *session_; }

    // The selected objects of the shown page view, in the order they were
    // selected (the picture that InsertPictureFile places is selected; a
    // new, opened or re-shown document selects nothing). Only objects still
    // on the current page are reported.
    std::vector<CBasicObj*> SelectedObjects() const;
    // Makes `obj` the only selected object; nullptr selects nothing.
    void Select(CBasicObj* obj);

    // Property access by index (8..13); an unknown index reads as invalid.
    QVariant PropertyAt(int index) const;
    bool SetPropertyAt(int index, const QVariant& value);
    // The property values as stored with the form, and read back on creation.
    QByteArray SaveProperties() const;
    bool LoadProperties(const QByteArray& data);

    // The document's field-name list built by SetFieldNames.
    const QStringList& FieldNames() const { return fieldNames_; }
    // The document's FTP settings, set by SaveToFtp and read when an "FTP:"
    // path is opened (user and password are cleared after each upload).
    QString FtpServer() const;
    QString FtpUser() const;
    bool HasFtpPassword() const;
    // The formula engine skips recalculation while this is 1; no operation
    // of the interface changes it, so it stays 0.
    int CalculationSwitch() const { return 0; }
    // A formula's GETSUBFIELDVALUE empties the answer text, raises event 12
    // with "GetFieldValue" and the request text, and takes the answer text
    // as it stands when the event returns: the host answers by setting it
    // while it handles the event. The record condition goes into the
    // request (blanks at both ends removed).
    void SetFieldValueAnswer(const QString& answer) { fieldAnswer_ = answer; }
    void SetRecordCondition(const QString& condition) { recordCondition_ = condition; }
    const QString& RecordCondition() const { return recordCondition_; }

    // ComponentInterface.
    QWidget* Widget() override { return this; }
    void SetEventHandler(ComponentEventHandler handler) override { eventHandler_ = std::move(handler); }
    void SetKeyHandler(ComponentKeyHandler handler) override { keyHandler_ = std::move(handler); }

    bool FitTextFrameHeight() const override { return fitTextFrameHeight_; }
    void SetFitTextFrameHeight(bool on) override { fitTextFrameHeight_ = on; }
    int ContextMenuMode() const override { return contextMenu_; }
    void SetContextMenuMode(int mode) override;
    bool WorkFormTabMenu() const override { return workFormTabMenu_; }
    void SetWorkFormTabMenu(bool on) override;
    bool HorizontalRuler() const override;
    void SetHorizontalRuler(bool shown) override;
    bool VerticalRuler() const override;
    void SetVerticalRuler(bool shown) override;
    bool OwnPrintDialog() const override { return ownPrintDialog_; }
    void SetOwnPrintDialog(bool on) override;

    InterfaceHandle GetInterface() override { return InterfaceHandle(this); }

    bool OpenDocument(const QString& path, const QString& password, bool askForPath,
                      bool askForPassword) override;
    bool SaveDocument(const QString& path) override;
    void NewDocument() override;
    void SaveDocumentAs(const QString& path) override;
    bool SaveToFtp(const QString& server, const std::optional<QString>& user,
                   const std::optional<QString>& password, const QString& remoteName) override;
    bool IsModified() override;
    QString GetDocumentPath() override;
    void ProtectDocument() override;
    void SetFilePassword() override;
    int GetPageCount() override;
    bool ExportPageImage(const QString& path, int page, int scale, bool mirror) override;
    bool SetPageBackground(const QString& path, int mode) override;
    void PageSetup() override;
    void Print(bool ownSettingsDialog) override;
    void PrintPreview() override;
    void PrinterSetup() override;

    void Undo() override;
    void Redo() override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void Delete() override;
    void SelectAll() override;
    void Find() override;
    void Replace() override;
    int GetZoom() override;
    void SetZoom(int percent) override;

    void InsertObject(int kind) override;
    void InsertPictureFile(int left, int top, int right, int bottom, const QString& path) override;
    void InsertDateTime() override;
    void InsertPageNumber() override;
    void InsertSymbol() override;
    void EditHeader() override;
    void EditFooter() override;
    void AddBlankPage() override;
    void DeletePage() override;
    void DeleteTrailingEmptyPages() override;
    void FillData() override;

    void InsertWorksheet(int position) override;
    void PasteWorksheet(int position) override;
    void CopyWorksheet() override;
    void DeleteWorksheet() override;
    void RenameWorksheet() override;

    int GetObjectKind() override;
    bool HasSelection() override;
    bool HasTwoSelected() override;
    bool HasThreeSelected() override;
    bool CanBringForward() override;
    bool CanSendToBack() override;
    bool CanSendBackward() override;
    void AlignLeft() override;
    void AlignRight() override;
    void AlignTop() override;
    void AlignBottom() override;
    void AlignCenterHorizontal() override;
    void AlignCenterVertical() override;
    void SameWidth() override;
    void SameHeight() override;
    void SameSize() override;
    void SpaceEvenlyHorizontal() override;
    void SpaceEvenlyVertical() override;
    void BringToTop() override;
    void SendToBottom() override;
    void BringForward() override;
    void SendBackward() override;
    void Group() override;
    void Ungroup() override;
    void LockSelection(int state) override;
    void LockSelectionAbsolutely() override;
    void ShowObjectProperties() override;

    void DrawTable() override;
    void EraseTableLines() override;
    void MergeCells() override;
    void SplitCell() override;
    void SplitTableHorizontal() override;
    void SplitTableVertical() override;
    void MergeTablesHorizontal() override;
    void MergeTablesVertical() override;
    void InsertRow(int position) override;
    void InsertColumn(int position) override;
    bool DeleteRow() override;
    bool DeleteColumn() override;
    void EqualRowHeights() override;
    void EqualColumnWidths() override;
    void TableAppearance() override;
    void InsertCellComment() override;
    bool SetCellVerticalAlignment(const QString& fieldName, int alignment) override;
    void Sort() override;
    void FillCells(int mode) override;
    void ShowFillSequence() override;
    void InputFormula() override;
    void SetFieldNames(const QString& names) override;
    QString GetFieldValue(const QString& fieldName) override;
    void SetFieldValue(const QString& fieldName, const QString& value) override;
    void MarkField(const QString& fieldName, int state) override;
    bool CanMergeCells() override;
    bool CanSplitCell() override;
    bool CanSplitTableHorizontal() override;
    bool CanSplitTableVertical() override;
    bool CanMergeTablesHorizontal() override;
    bool CanMergeTablesVertical() override;
    bool CanDeleteRow() override;
    bool CanDeleteColumn() override;
    bool CanEqualize() override;
    bool CanFillCells() override;

    TextAttributes GetTextAttributes() override;
    void SetTextAttributes(const TextAttributes& attributes) override;
    void SetTextColor(int colour) override;
    bool GetCharShading() override;
    void SetCharShading(bool on) override;
    void GrowFont() override;
    void ShrinkFont() override;
    int GetParagraphAlignment() override;
    void SetParagraphAlignment(int alignment) override;
    bool GetFirstLineIndent() override;
    void SetFirstLineIndent(bool on) override;
    int GetScript() override;
    void SetScript(int script) override;
    void FontDialog() override;
    void ParagraphDialog() override;
    QStringList GetFontNames() override;

    bool IsMarkingRevisions() override;
    void SetMarkingRevisions(bool on) override;
    void ApplyRevisionMarkingOff() override;
    void AcceptRejectRevisions() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Sends command `id` to the active page view; nothing without one.
    void Send(int id);

    PageViewTarget* view_ = nullptr;
    std::unique_ptr<DocumentHost> documentHost_;
    std::unique_ptr<DocumentSession> session_;
    COFrame* frame_ = nullptr;                       // a child widget
    std::unique_ptr<PageViewTarget> frameTarget_;
    ComponentEventHandler eventHandler_;
    ComponentKeyHandler keyHandler_;

    bool fitTextFrameHeight_ = false;
    int contextMenu_ = 1;
    bool workFormTabMenu_ = true;
    bool ownPrintDialog_ = false;

    QStringList fieldNames_;

    // The formula engine's door to the host for GETSUBFIELDVALUE.
    class FieldRequests;
    std::unique_ptr<FieldRequests> fieldRequests_;
    QString fieldAnswer_;
    QString recordCondition_;
};

} // namespace lanmo
