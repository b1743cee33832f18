/*
 * Every handle holds only a raw pointer to the control and forwards each call through Target,
 * which throws on null before the control is touched. A handle does not own the control, so the
 * control must outlive every use of a handle that refers to it. The five subclasses add no state:
 * each copies the pointer from an InterfaceHandle and only groups the interface's operations by
 * area. Copies of any handle refer to the same control.
 */
#pragma once
// The five interface handle types. A handle is a small value that refers to
// the component control or to nothing; GetInterface hands out one that refers
// to the control, and every handle type is made from it. Calling an operation
// through an empty handle is a programming error: it throws
// EmptyInterfaceError with the text "指定的接口为空!".

#include "component/interface/component_interface.h"

#include <stdexcept>

namespace lanmo {

class EmptyInterfaceError : public std::logic_error {
public:
    // Passes Text() through toStdString, so what() gives the same message as a UTF-8 byte string;
    // as a std::logic_error it is also caught as std::exception.
    EmptyInterfaceError();
    // The message as the user reads it.
    static QString Text();
};

class InterfaceHandle {
public:
    InterfaceHandle() = default;
    // Explicit, so a raw pointer never becomes a handle by accident; passing nullptr gives an
    // empty handle, the same as the default constructor.
    explicit InterfaceHandle(ComponentInterface* control) : control_(control) {}

    // Lets a caller test a handle first instead of catching EmptyInterfaceError.
    bool IsEmpty() const { return control_ == nullptr; }
    // True when the handle refers to exactly this control.
    bool Holds(const ComponentInterface* control) const { return control_ != nullptr && control_ == control; }

protected:
    // Protected so only the handle types reach the control. Every forwarding member calls it
    // first, so an empty handle throws before any operation starts and never returns a default
    // result.
    ComponentInterface& Target() const;

private:
    // Not owned; null means the handle is empty.
    ComponentInterface* control_ = nullptr;
};

class IPage : public InterfaceHandle {
public:
    IPage() = default;
    // Takes the base type, so any of the five handles can be made from any other, or from the one
    // GetInterface returns, keeping the same control or the same emptiness.
    explicit IPage(const InterfaceHandle& h) : InterfaceHandle(h) {}

    // Members are const because they act on the document, not on the handle, so a const handle can
    // call all of them.
    int GetPageCount() const { return Target().GetPageCount(); }
    bool ExportPageImage(const QString& path, int page, int scale, bool mirror) const
    { return Target().ExportPageImage(path, page, scale, mirror); }
    bool SetPageBackground(const QString& path, int mode) const { return Target().SetPageBackground(path, mode); }
    void PageSetup() const { Target().PageSetup(); }
    void EditHeader() const { Target().EditHeader(); }
    void EditFooter() const { Target().EditFooter(); }
    void AddBlankPage() const { Target().AddBlankPage(); }
    void DeletePage() const { Target().DeletePage(); }
    void DeleteTrailingEmptyPages() const { Target().DeleteTrailingEmptyPages(); }
};

class IWorkSheete : public InterfaceHandle {
public:
    IWorkSheete() = default;
    explicit IWorkSheete(const InterfaceHandle& h) : InterfaceHandle(h) {}

    void InsertWorksheet(int position) const { Target().InsertWorksheet(position); }
    void PasteWorksheet(int position) const { Target().PasteWorksheet(position); }
    void CopyWorksheet() const { Target().CopyWorksheet(); }
    void DeleteWorksheet() const { Target().DeleteWorksheet(); }
    void RenameWorksheet() const { Target().RenameWorksheet(); }
};

class IObject : public InterfaceHandle {
public:
    IObject() = default;
    explicit IObject(const InterfaceHandle& h) : InterfaceHandle(h) {}

    // kind is not checked here; it reaches the control as given.
    void InsertObject(int kind) const { Target().InsertObject(kind); }
    void InsertPictureFile(int left, int top, int right, int bottom, const QString& path) const
    { Target().InsertPictureFile(left, top, right, bottom, path); }
    int GetObjectKind() const { return Target().GetObjectKind(); }
    bool HasSelection() const { return Target().HasSelection(); }
    bool HasTwoSelected() const { return Target().HasTwoSelected(); }
    bool HasThreeSelected() const { return Target().HasThreeSelected(); }
    bool CanBringForward() const { return Target().CanBringForward(); }
    bool CanSendToBack() const { return Target().CanSendToBack(); }
    bool CanSendBackward() const { return Target().CanSendBackward(); }
    void AlignLeft() const { Target().AlignLeft(); }
    void AlignRight() const { Target().AlignRight(); }
    void AlignTop() const { Target().AlignTop(); }
    void AlignBottom() const { Target().AlignBottom(); }
    void AlignCenterHorizontal() const { Target().AlignCenterHorizontal(); }
    void AlignCenterVertical() const { Target().AlignCenterVertical(); }
    void SameWidth() const { Target().SameWidth(); }
    void SameHeight() const { Target().SameHeight(); }
    void SameSize() const { Target().SameSize(); }
    void SpaceEvenlyHorizontal() const { Target().SpaceEvenlyHorizontal(); }
    void SpaceEvenlyVertical() const { Target().SpaceEvenlyVertical(); }
    void BringToTop() const { Target().BringToTop(); }
    void SendToBottom() const { Target().SendToBottom(); }
    void BringForward() const { Target().BringForward(); }
    void SendBackward() const { Target().SendBackward(); }
    void Group() const { Target().Group(); }
    void Ungroup() const { Target().Ungroup(); }
    void LockSelection(int state) const { Target().LockSelection(state); }
    void LockSelectionAbsolutely() const { Target().LockSelectionAbsolutely(); }
    void ShowObjectProperties() const { Target().ShowObjectProperties(); }
};

class ITable : public InterfaceHandle {
public:
    ITable() = default;
    explicit ITable(const InterfaceHandle& h) : InterfaceHandle(h) {}

    void DrawTable() const { Target().DrawTable(); }
    void EraseTableLines() const { Target().EraseTableLines(); }
    void MergeCells() const { Target().MergeCells(); }
    void SplitCell() const { Target().SplitCell(); }
    void SplitTableHorizontal() const { Target().SplitTableHorizontal(); }
    void SplitTableVertical() const { Target().SplitTableVertical(); }
    void MergeTablesHorizontal() const { Target().MergeTablesHorizontal(); }
    void MergeTablesVertical() const { Target().MergeTablesVertical(); }
    // The default 2 repeats the one on ComponentInterface::InsertRow, so InsertRow() through
    // ITable passes 2 just as a direct call does. Changing one default without the other would
    // make the two paths differ.
    void InsertRow(int position = 2) const { Target().InsertRow(position); }
    void InsertColumn(int position) const { Target().InsertColumn(position); }
    // The result comes back unchanged from the control; an empty handle throws instead of
    // returning false.
    bool DeleteRow() const { return Target().DeleteRow(); }
    bool DeleteColumn() const { return Target().DeleteColumn(); }
    void EqualRowHeights() const { Target().EqualRowHeights(); }
    void EqualColumnWidths() const { Target().EqualColumnWidths(); }
    void TableAppearance() const { Target().TableAppearance(); }
    void InsertCellComment() const { Target().InsertCellComment(); }
    // An empty fieldName is passed on as is, which the interface says works on the selected cells.
    bool SetCellVerticalAlignment(const QString& fieldName, int alignment) const
    { return Target().SetCellVerticalAlignment(fieldName, alignment); }
    void Sort() const { Target().Sort(); }
    void FillCells(int mode) const { Target().FillCells(mode); }
    void ShowFillSequence() const { Target().ShowFillSequence(); }
    void InputFormula() const { Target().InputFormula(); }
    void SetFieldNames(const QString& names) const { Target().SetFieldNames(names); }
    QString GetFieldValue(const QString& fieldName) const { return Target().GetFieldValue(fieldName); }
    void SetFieldValue(const QString& fieldName, const QString& value) const { Target().SetFieldValue(fieldName, value); }
    void MarkField(const QString& fieldName, int state) const { Target().MarkField(fieldName, state); }
    bool CanMergeCells() const { return Target().CanMergeCells(); }
    bool CanSplitCell() const { return Target().CanSplitCell(); }
    bool CanSplitTableHorizontal() const { return Target().CanSplitTableHorizontal(); }
    bool CanSplitTableVertical() const { return Target().CanSplitTableVertical(); }
    bool CanMergeTablesHorizontal() const { return Target().CanMergeTablesHorizontal(); }
    bool CanMergeTablesVertical() const { return Target().CanMergeTablesVertical(); }
    bool CanDeleteRow() const { return Target().CanDeleteRow(); }
    bool CanDeleteColumn() const { return Target().CanDeleteColumn(); }
    bool CanEqualize() const { return Target().CanEqualize(); }
    bool CanFillCells() const { return Target().CanFillCells(); }
};

class IEmend : public InterfaceHandle {
public:
    IEmend() = default;
    // Like the other handles, it copies only the pointer, so an empty source gives an empty
    // IEmend.
    explicit IEmend(const InterfaceHandle& h) : InterfaceHandle(h) {}

    bool IsMarkingRevisions() const { return Target().IsMarkingRevisions(); }
    void SetMarkingRevisions(bool on) const { Target().SetMarkingRevisions(on); }
    void ApplyRevisionMarkingOff() const { Target().ApplyRevisionMarkingOff(); }
    void AcceptRejectRevisions() const { Target().AcceptRejectRevisions(); }
};

} // namespace lanmo
