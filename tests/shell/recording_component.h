/*
 * Implements ComponentInterface on a QWidget so shell tests can see each command as text and
 * script every query. Commands append their name and formatted arguments to calls, and queries
 * look up a value by method name in answers, which is 0 when absent. Tests set public fields such
 * as modified, documentPath, saveSucceeds, openSucceeds, emptyHandles and textAttributes before
 * acting, then compare calls, usually after clearing it. The shell's event and key handlers are
 * only stored, so a test invokes eventHandler or keyHandler itself to simulate component input.
 */
#pragma once
// A stand-in for the component control that records every operation the
// shell calls (by name, with its arguments) and answers queries from
// settable values.

#include "component/interface/component_interface.h"
#include "component/interface/interface_handles.h"

#include <QWidget>

#include <functional>
#include <map>

namespace lanmo::test {

class RecordingComponent : public QWidget, public ComponentInterface {
public:
    // Entries are the exact formatted text, such as "InsertRow 1". Queries (Get*, Has*, Can*, Is*)
    // never append, so a test can compare the list exactly after a command.
    QStringList calls;
    // Keys must equal the method name as the macros stringize it, for example "HasSelection"; a
    // misspelt key just reads as 0.
    std::map<QString, int> answers;   // query name -> value (bool as 0/1)
    TextAttributes textAttributes;
    QStringList fontNames{QStringLiteral("宋体"), QStringLiteral("Arial"), QStringLiteral("黑体")};
    // Read by IsModified and cleared by a successful SaveDocument; tests also set it directly.
    bool modified = false;
    // Set by a successful OpenDocument or SaveDocument and cleared by NewDocument.
    QString documentPath;             // as the document reports it
    // When false, SaveDocument still records the call but leaves modified and documentPath
    // unchanged and returns false.
    bool saveSucceeds = true;
    bool openSucceeds = true;
    // When true, GetInterface returns a default-constructed InterfaceHandle instead of one
    // wrapping this object.
    bool emptyHandles = false;
    // Both ruler flags round-trip through their getters and setters, unlike the other settings,
    // which ignore writes and return fixed values.
    bool hRuler = true;
    bool vRuler = true;
    // Filled by SetEventHandler and SetKeyHandler; empty until the shell installs them, so tests
    // call them only after Start().
    ComponentEventHandler eventHandler;
    ComponentKeyHandler keyHandler;

    // Converts the name as Latin-1 and returns 0 when it is missing, so an unset boolean query
    // answers false.
    int Answer(const char* name) const
    {
        const auto it = answers.find(QString::fromLatin1(name));
        return it == answers.end() ? 0 : it->second;
    }
    // Matches whole entries, arguments included: Count("InsertRow 1") does not count "InsertRow
    // 2".
    int Count(const QString& call) const { return static_cast<int>(calls.count(call)); }

    // The shell embeds the recording object itself as the document widget.
    QWidget* Widget() override { return this; }
    void SetEventHandler(ComponentEventHandler h) override { eventHandler = std::move(h); }
    void SetKeyHandler(ComponentKeyHandler h) override { keyHandler = std::move(h); }
    bool FitTextFrameHeight() const override { return false; }
    void SetFitTextFrameHeight(bool) override {}
    int ContextMenuMode() const override { return 1; }
    void SetContextMenuMode(int) override {}
    bool WorkFormTabMenu() const override { return true; }
    void SetWorkFormTabMenu(bool) override {}
    bool HorizontalRuler() const override { return hRuler; }
    void SetHorizontalRuler(bool s) override { hRuler = s; }
    bool VerticalRuler() const override { return vRuler; }
    void SetVerticalRuler(bool s) override { vRuler = s; }
    bool OwnPrintDialog() const override { return false; }
    void SetOwnPrintDialog(bool) override {}
    InterfaceHandle GetInterface() override { return emptyHandles ? InterfaceHandle() : InterfaceHandle(this); }

    // The attempt is recorded even when it fails. For example, with openSucceeds false,
    // "OpenDocument /d/bad.kwd" is appended and documentPath keeps its old value.
    bool OpenDocument(const QString& path, const QString&, bool, bool) override
    {
        calls << QStringLiteral("OpenDocument ") + path;
        if (openSucceeds)
            documentPath = path;
        return openSucceeds;
    }
    // Success clears modified and adopts the path, so a later GetDocumentPath and IsModified
    // reflect the save.
    bool SaveDocument(const QString& path) override
    {
        calls << QStringLiteral("SaveDocument ") + path;
        if (saveSucceeds) {
            modified = false;
            documentPath = path;
        }
        return saveSucceeds;
    }
    QString GetDocumentPath() override { return documentPath; }
    void NewDocument() override { calls << QStringLiteral("NewDocument"); documentPath.clear(); }
    // Only records; unlike SaveDocument, it changes neither modified nor documentPath.
    void SaveDocumentAs(const QString& path) override { calls << QStringLiteral("SaveDocumentAs ") + path; }
    // Always fails after recording the call.
    bool SaveToFtp(const QString&, const std::optional<QString>&, const std::optional<QString>&,
                   const QString&) override { calls << QStringLiteral("SaveToFtp"); return false; }
    bool IsModified() override { return modified; }
    bool ExportPageImage(const QString&, int, int, bool) override { calls << QStringLiteral("ExportPageImage"); return false; }
    bool SetPageBackground(const QString& p, int m) override
    { calls << QStringLiteral("SetPageBackground %1 %2").arg(p).arg(m); return true; }
    void Print(bool own) override { calls << QStringLiteral("Print %1").arg(int(own)); }
    // Checks for the key's presence rather than its value, so an explicit answer of 0 is returned
    // as 0 and only an absent key gives 100.
    int GetZoom() override { return answers.count(QStringLiteral("GetZoom")) ? Answer("GetZoom") : 100; }
    void SetZoom(int p) override { calls << QStringLiteral("SetZoom %1").arg(p); }
    void InsertObject(int k) override { calls << QStringLiteral("InsertObject %1").arg(k); }
    void InsertPictureFile(int, int, int, int, const QString&) override { calls << QStringLiteral("InsertPictureFile"); }
    void InsertWorksheet(int p) override { calls << QStringLiteral("InsertWorksheet %1").arg(p); }
    void PasteWorksheet(int p) override { calls << QStringLiteral("PasteWorksheet %1").arg(p); }
    void LockSelection(int s) override { calls << QStringLiteral("LockSelection %1").arg(s); }
    void InsertRow(int p) override { calls << QStringLiteral("InsertRow %1").arg(p); }
    void InsertColumn(int p) override { calls << QStringLiteral("InsertColumn %1").arg(p); }
    bool DeleteRow() override { calls << QStringLiteral("DeleteRow"); return false; }
    bool DeleteColumn() override { calls << QStringLiteral("DeleteColumn"); return false; }
    bool SetCellVerticalAlignment(const QString& f, int a) override
    { calls << QStringLiteral("SetCellVerticalAlignment '%1' %2").arg(f).arg(a); return true; }
    void FillCells(int m) override { calls << QStringLiteral("FillCells %1").arg(m); }
    void SetFieldNames(const QString& n) override { calls << QStringLiteral("SetFieldNames ") + n; }
    QString GetFieldValue(const QString&) override { return {}; }
    void SetFieldValue(const QString&, const QString&) override { calls << QStringLiteral("SetFieldValue"); }
    void MarkField(const QString&, int) override { calls << QStringLiteral("MarkField"); }
    TextAttributes GetTextAttributes() override { return textAttributes; }
    // Booleans print as 0/1 followed by size and font, e.g. "b1 i0 u0 12 黑体". textAttributes is
    // not updated, so GetTextAttributes keeps returning what the test set.
    void SetTextAttributes(const TextAttributes& a) override
    {
        calls << QStringLiteral("SetTextAttributes b%1 i%2 u%3 %4 %5")
                     .arg(int(a.bold)).arg(int(a.italic)).arg(int(a.underline)).arg(a.size).arg(a.fontName);
    }
    void SetTextColor(int c) override { calls << QStringLiteral("SetTextColor %1").arg(c); }
    // Also stores the new state as the GetCharShading answer, so a following query sees it.
    void SetCharShading(bool on) override { calls << QStringLiteral("SetCharShading %1").arg(int(on)); answers[QStringLiteral("GetCharShading")] = on; }
    void SetParagraphAlignment(int a) override { calls << QStringLiteral("SetParagraphAlignment %1").arg(a); }
    void SetFirstLineIndent(bool on) override { calls << QStringLiteral("SetFirstLineIndent %1").arg(int(on)); }
    void SetScript(int s) override { calls << QStringLiteral("SetScript %1").arg(s); }
    QStringList GetFontNames() override { return fontNames; }
    // Does not update the IsMarkingRevisions answer; tests set that answer themselves.
    void SetMarkingRevisions(bool on) override { calls << QStringLiteral("SetMarkingRevisions %1").arg(int(on)); }

// REC records the bare method name; ASK_BOOL answers true for any nonzero value; ASK_INT returns
// the raw value. All three are undefined after the list so they stay local to this class.
#define LANMO_REC(name) void name() override { calls << QStringLiteral(#name); }
#define LANMO_ASK_BOOL(name) bool name() override { return Answer(#name) != 0; }
#define LANMO_ASK_INT(name) int name() override { return Answer(#name); }
    LANMO_REC(ProtectDocument) LANMO_REC(SetFilePassword) LANMO_REC(PageSetup)
    LANMO_REC(PrintPreview) LANMO_REC(PrinterSetup) LANMO_REC(Undo) LANMO_REC(Redo) LANMO_REC(Cut)
    LANMO_REC(Copy) LANMO_REC(Paste) LANMO_REC(Delete) LANMO_REC(SelectAll) LANMO_REC(Find) LANMO_REC(Replace)
    LANMO_REC(InsertDateTime) LANMO_REC(InsertPageNumber) LANMO_REC(InsertSymbol) LANMO_REC(EditHeader)
    LANMO_REC(EditFooter) LANMO_REC(AddBlankPage) LANMO_REC(DeletePage) LANMO_REC(DeleteTrailingEmptyPages)
    LANMO_REC(FillData) LANMO_REC(CopyWorksheet) LANMO_REC(DeleteWorksheet) LANMO_REC(RenameWorksheet)
    LANMO_REC(AlignLeft) LANMO_REC(AlignRight) LANMO_REC(AlignTop) LANMO_REC(AlignBottom)
    LANMO_REC(AlignCenterHorizontal) LANMO_REC(AlignCenterVertical) LANMO_REC(SameWidth) LANMO_REC(SameHeight)
    LANMO_REC(SameSize) LANMO_REC(SpaceEvenlyHorizontal) LANMO_REC(SpaceEvenlyVertical) LANMO_REC(BringToTop)
    LANMO_REC(SendToBottom) LANMO_REC(BringForward) LANMO_REC(SendBackward) LANMO_REC(Group) LANMO_REC(Ungroup)
    LANMO_REC(LockSelectionAbsolutely) LANMO_REC(ShowObjectProperties) LANMO_REC(DrawTable)
    LANMO_REC(EraseTableLines) LANMO_REC(MergeCells) LANMO_REC(SplitCell) LANMO_REC(SplitTableHorizontal)
    LANMO_REC(SplitTableVertical) LANMO_REC(MergeTablesHorizontal) LANMO_REC(MergeTablesVertical)
    LANMO_REC(EqualRowHeights) LANMO_REC(EqualColumnWidths) LANMO_REC(TableAppearance)
    LANMO_REC(InsertCellComment) LANMO_REC(Sort) LANMO_REC(ShowFillSequence) LANMO_REC(InputFormula)
    LANMO_REC(GrowFont) LANMO_REC(ShrinkFont) LANMO_REC(FontDialog) LANMO_REC(ParagraphDialog)
    LANMO_REC(ApplyRevisionMarkingOff) LANMO_REC(AcceptRejectRevisions)
    LANMO_ASK_INT(GetPageCount) LANMO_ASK_INT(GetObjectKind) LANMO_ASK_BOOL(HasSelection)
    LANMO_ASK_BOOL(HasTwoSelected) LANMO_ASK_BOOL(HasThreeSelected) LANMO_ASK_BOOL(CanBringForward)
    LANMO_ASK_BOOL(CanSendToBack) LANMO_ASK_BOOL(CanSendBackward) LANMO_ASK_BOOL(CanMergeCells)
    LANMO_ASK_BOOL(CanSplitCell) LANMO_ASK_BOOL(CanSplitTableHorizontal) LANMO_ASK_BOOL(CanSplitTableVertical)
    LANMO_ASK_BOOL(CanMergeTablesHorizontal) LANMO_ASK_BOOL(CanMergeTablesVertical) LANMO_ASK_BOOL(CanDeleteRow)
    LANMO_ASK_BOOL(CanDeleteColumn) LANMO_ASK_BOOL(CanEqualize) LANMO_ASK_BOOL(CanFillCells)
    LANMO_ASK_BOOL(GetCharShading) LANMO_ASK_INT(GetParagraphAlignment) LANMO_ASK_BOOL(GetFirstLineIndent)
    LANMO_ASK_INT(GetScript) LANMO_ASK_BOOL(IsMarkingRevisions)
#undef LANMO_REC
#undef LANMO_ASK_BOOL
#undef LANMO_ASK_INT
};

} // namespace lanmo::test
