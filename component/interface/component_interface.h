#pragma once
// The vocabulary through which the editor shell drives the document
// component. The shell holds exactly one object of this interface (the
// component control on its main window) and reaches it directly or through
// the five handle types of interface_handles.h. Nothing of the document model
// crosses this boundary except texts, numbers and the text attribute record.
//
// Optional arguments carry their defaults here; implementations must not
// repeat or change them (default arguments bind to the static type).

#include "component/interface/text_attributes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace lanmo {

class InterfaceHandle;

// The sixteen events of the control, as the host sees their numbers.
enum class ComponentEventId {
    LeftButtonDown = 0,
    LeftDoubleClick = 1,
    LeftButtonUp = 2,
    CharFormatFontName = 3,
    CharFormatSize = 4,
    DocumentOpening = 5,
    DocumentOpened = 6,
    DocumentSaving = 7,
    DocumentSaved = 8,
    FieldLostFocus = 9,
    FieldCommitted = 10,
    ButtonClicked = 11,
    CellClicked = 12,
    KeyPressed = 13,
    RightButtonDown = 14,
    UserMenuItem = 15,
};
inline constexpr int kComponentEventCount = 16;

// What an event carries; members an event does not use stay empty or 0.
struct ComponentEvent {
    ComponentEventId id = ComponentEventId::LeftButtonDown;
    QString text1;      // font name, field name, button field name, menu caption
    QString text2;      // cell text, request text
    int value = 0;      // size code, key code
    bool flag = false;  // second raise of a key / the Ctrl key itself
};

using ComponentEventHandler = std::function<void(const ComponentEvent&)>;
// Called for a key pressed in the control; true when the host consumed it.
using ComponentKeyHandler = std::function<bool(int key)>;

class ComponentInterface {
public:
    virtual ~ComponentInterface() = default;

    // The control as a window unit of the host's form.
    virtual QWidget* Widget() = 0;
    virtual void SetEventHandler(ComponentEventHandler handler) = 0;
    virtual void SetKeyHandler(ComponentKeyHandler handler) = 0;

    // Own properties 8..13.
    virtual bool FitTextFrameHeight() const = 0;
    virtual void SetFitTextFrameHeight(bool on) = 0;
    virtual int ContextMenuMode() const = 0;
    virtual void SetContextMenuMode(int mode) = 0;
    virtual bool WorkFormTabMenu() const = 0;
    virtual void SetWorkFormTabMenu(bool on) = 0;
    virtual bool HorizontalRuler() const = 0;
    virtual void SetHorizontalRuler(bool shown) = 0;
    virtual bool VerticalRuler() const = 0;
    virtual void SetVerticalRuler(bool shown) = 0;
    virtual bool OwnPrintDialog() const = 0;
    virtual void SetOwnPrintDialog(bool on) = 0;

    // Handles.
    virtual InterfaceHandle GetInterface() = 0;

    // Document and file.
    virtual bool OpenDocument(const QString& path, const QString& password = {},
                              bool askForPath = true, bool askForPassword = true) = 0;
    virtual bool SaveDocument(const QString& path) = 0;
    virtual void NewDocument() = 0;
    virtual void SaveDocumentAs(const QString& path) = 0;
    // user: omitted = "anonymous"; password: omitted = empty.
    virtual bool SaveToFtp(const QString& server, const std::optional<QString>& user,
                           const std::optional<QString>& password, const QString& remoteName) = 0;
    virtual bool IsModified() = 0;
    // The file the document was read from or last saved to; empty for a new
    // document and for one imported from another format, which has no file
    // of its own until it is saved under a name. The shell keeps no copy.
    virtual QString GetDocumentPath() = 0;
    virtual void ProtectDocument() = 0;
    virtual void SetFilePassword() = 0;
    virtual int GetPageCount() = 0;
    virtual bool ExportPageImage(const QString& path, int page, int scale, bool mirror) = 0;
    virtual bool SetPageBackground(const QString& path, int mode) = 0;
    virtual void PageSetup() = 0;
    virtual void Print(bool ownSettingsDialog = false) = 0;
    virtual void PrintPreview() = 0;
    virtual void PrinterSetup() = 0;

    // Editing, find and view.
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual void Cut() = 0;
    virtual void Copy() = 0;
    virtual void Paste() = 0;
    virtual void Delete() = 0;
    virtual void SelectAll() = 0;
    virtual void Find() = 0;
    virtual void Replace() = 0;
    virtual int GetZoom() = 0;
    virtual void SetZoom(int percent) = 0;

    // Insert.
    virtual void InsertObject(int kind) = 0;
    virtual void InsertPictureFile(int left, int top, int right, int bottom, const QString& path) = 0;
    virtual void InsertDateTime() = 0;
    virtual void InsertPageNumber() = 0;
    virtual void InsertSymbol() = 0;
    virtual void EditHeader() = 0;
    virtual void EditFooter() = 0;
    virtual void AddBlankPage() = 0;
    virtual void DeletePage() = 0;
    virtual void DeleteTrailingEmptyPages() = 0;
    virtual void FillData() = 0;

    // Worksheets.
    virtual void InsertWorksheet(int position) = 0;
    virtual void PasteWorksheet(int position) = 0;
    virtual void CopyWorksheet() = 0;
    virtual void DeleteWorksheet() = 0;
    virtual void RenameWorksheet() = 0;

    // Drawing objects.
    virtual int GetObjectKind() = 0;
    virtual bool HasSelection() = 0;
    virtual bool HasTwoSelected() = 0;
    virtual bool HasThreeSelected() = 0;
    virtual bool CanBringForward() = 0;
    virtual bool CanSendToBack() = 0;
    virtual bool CanSendBackward() = 0;
    virtual void AlignLeft() = 0;
    virtual void AlignRight() = 0;
    virtual void AlignTop() = 0;
    virtual void AlignBottom() = 0;
    virtual void AlignCenterHorizontal() = 0;
    virtual void AlignCenterVertical() = 0;
    virtual void SameWidth() = 0;
    virtual void SameHeight() = 0;
    virtual void SameSize() = 0;
    virtual void SpaceEvenlyHorizontal() = 0;
    virtual void SpaceEvenlyVertical() = 0;
    virtual void BringToTop() = 0;
    virtual void SendToBottom() = 0;
    virtual void BringForward() = 0;
    virtual void SendBackward() = 0;
    virtual void Group() = 0;
    virtual void Ungroup() = 0;
    virtual void LockSelection(int state) = 0;
    virtual void LockSelectionAbsolutely() = 0;
    virtual void ShowObjectProperties() = 0;

    // Tables.
    virtual void DrawTable() = 0;
    virtual void EraseTableLines() = 0;
    virtual void MergeCells() = 0;
    virtual void SplitCell() = 0;
    virtual void SplitTableHorizontal() = 0;
    virtual void SplitTableVertical() = 0;
    virtual void MergeTablesHorizontal() = 0;
    virtual void MergeTablesVertical() = 0;
    virtual void InsertRow(int position = 2) = 0;
    virtual void InsertColumn(int position) = 0;
    virtual bool DeleteRow() = 0;
    virtual bool DeleteColumn() = 0;
    virtual void EqualRowHeights() = 0;
    virtual void EqualColumnWidths() = 0;
    virtual void TableAppearance() = 0;
    virtual void InsertCellComment() = 0;
    // An empty field name works on the selected cells.
    virtual bool SetCellVerticalAlignment(const QString& fieldName, int alignment) = 0;
    virtual void Sort() = 0;
    virtual void FillCells(int mode) = 0;
    virtual void ShowFillSequence() = 0;
    virtual void InputFormula() = 0;
    virtual void SetFieldNames(const QString& names) = 0;
    virtual QString GetFieldValue(const QString& fieldName) = 0;
    virtual void SetFieldValue(const QString& fieldName, const QString& value) = 0;
    virtual void MarkField(const QString& fieldName, int state) = 0;
    virtual bool CanMergeCells() = 0;
    virtual bool CanSplitCell() = 0;
    virtual bool CanSplitTableHorizontal() = 0;
    virtual bool CanSplitTableVertical() = 0;
    virtual bool CanMergeTablesHorizontal() = 0;
    virtual bool CanMergeTablesVertical() = 0;
    virtual bool CanDeleteRow() = 0;
    virtual bool CanDeleteColumn() = 0;
    virtual bool CanEqualize() = 0;
    virtual bool CanFillCells() = 0;

    // Text format.
    virtual TextAttributes GetTextAttributes() = 0;
    virtual void SetTextAttributes(const TextAttributes& attributes) = 0;
    virtual void SetTextColor(int colour) = 0;
    virtual bool GetCharShading() = 0;
    virtual void SetCharShading(bool on) = 0;
    virtual void GrowFont() = 0;
    virtual void ShrinkFont() = 0;
    virtual int GetParagraphAlignment() = 0;
    virtual void SetParagraphAlignment(int alignment) = 0;
    virtual bool GetFirstLineIndent() = 0;
    virtual void SetFirstLineIndent(bool on) = 0;
    virtual int GetScript() = 0;
    virtual void SetScript(int script) = 0;
    virtual void FontDialog() = 0;
    virtual void ParagraphDialog() = 0;
    virtual QStringList GetFontNames() = 0;

    // Revisions.
    virtual bool IsMarkingRevisions() = 0;
    virtual void SetMarkingRevisions(bool on) = 0;
    virtual void ApplyRevisionMarkingOff() = 0;
    virtual void AcceptRejectRevisions() = 0;
};

} // namespace lanmo
