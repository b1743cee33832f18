#pragma once
// DocumentFormulas: the formulas of one document's tables. It shows the
// document's table frames to the formula engine (FormulaCells), keeps the
// one FormulaEngine of the document, and after every change hands each cell
// whose text changed to every object of every work form, so that charts
// re-read their numbers.
//
// The engine indexes cells by table and position. Structural edits, undo
// steps, readers and other writers of formulas do not report to it; instead
// every entry point compares a fingerprint of the document's tables (the
// tables, their names and sheets, every cell's place and formula) with the
// one the index was made from, and rebuilds the index when they differ.
// Rebuilding evaluates nothing: the texts stored with the cells are the
// results of their last evaluation.

#include "component/model/object_view.h"
#include "component/table/formula_recalc.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace lanmo {

class CTableCell;
class CTableFrame;
class CTablePage;
class CTamselData;
class CWorkForm;

// The date functions whose formulas a double-click evaluates again in a
// form being filled in.
bool MentionsDateFunction(const GbkString& formula);

class DocumentFormulas final : public FormulaCells {
public:
    explicit DocumentFormulas(CTamselData& document);
    ~DocumentFormulas() override;
    DocumentFormulas(const DocumentFormulas&) = delete;
    DocumentFormulas& operator=(const DocumentFormulas&) = delete;

    // The engine, its index made from the document's tables as they are now
    // (for tests that drive it cell by cell).
    FormulaEngine& Engine()
    {
        Refresh();
        return engine_;
    }
    // "MaxIterriveCount" of the view's settings.
    void SetIterationLimit(int limit) { engine_.SetIterationLimit(limit); }
    int IterationLimit() const { return engine_.iterationLimit(); }
    // The component's calculation switch: off, a change evaluates the
    // changed cell but not its dependants.
    void SetCalculationEnabled(bool enabled) { engine_.SetCalculationEnabled(enabled); }
    void SetMessageSink(FormulaMessageSink sink) { engine_.SetMessageSink(std::move(sink)); }
    void SetClock(FormulaClock clock) { engine_.SetClock(std::move(clock)); }
    void SetFieldSource(FieldValueSource* fields) { engine_.SetFieldSource(fields); }

    // --- User-level changes: each starts a new evaluation count --------------
    // The cell leaves editing with `typed` as its text (see
    // FormulaEngine::CommitCellText). False after a formula that did not parse.
    bool CommitCellText(ObjectView& view, CTableCell& cell, const GbkString& typed);
    // Text editing of a cell: its text when editing starts is kept; when
    // editing ends with another text, that text is committed as above.
    // True when it was committed.
    void EditStarted(const CTableCell& cell);
    bool EditEnded(ObjectView& view, CTableCell& cell);
    // The cell's text was set from outside (by name through the interface):
    // its dependants follow.
    void ValueChanged(ObjectView& view, CTableCell& cell);
    // "复制表元公式" over the table's selected cells (the first is the source).
    // The targets' old formulas and texts are recorded as undo steps first.
    bool FillFormula(ObjectView& view, CTableFrame& table);
    // A double-click on a formula cell of a form being filled in: a formula
    // that mentions a date function is evaluated again. False when it does not.
    bool ReevaluateDates(ObjectView& view, CTableCell& cell);
    // Evaluates every formula of the document.
    void RecalculateAll(ObjectView& view);
    // An undo or redo step put cell texts back: every formula follows them.
    // Its messages were shown when the change was first made and stay quiet.
    void RecalculateAfterUndo(ObjectView& view);

    // --- Queries --------------------------------------------------------------
    // Level 0 "A1", 1 "TABLE@A1", 2 "SHEET@TABLE@A1"; empty for a cell of no
    // table of the document.
    GbkString RefName(const CTableCell& cell, int level);
    // Whether `formulaCell` has a formula that refers to `cell`.
    bool DependsOn(const CTableCell& formulaCell, const CTableCell& cell);
    std::optional<CellKey> KeyOf(const CTableCell& cell);
    CTableCell* CellOf(const CellKey& cell) const;
    // The table a name addresses ("TAB1", "SHEET@TAB1"; the first sheet's
    // tables first when no sheet is named), or null.
    CTableFrame* FindTable(const GbkString& qualifiedName);
    // Evaluations counted in cycles since the last user-level change.
    int EvaluationCount() const { return engine_.evaluationCount(); }

    // --- FormulaCells ------------------------------------------------------------
    std::vector<FormulaTableId> Tables() const override;
    GbkString TableName(FormulaTableId table) const override;
    GbkString SheetName(FormulaTableId table) const override;
    bool SheetExists(const GbkString& sheet) const override;
    int RowCount(FormulaTableId table) const override;
    int ColumnCount(FormulaTableId table) const override;
    bool HasCell(const CellKey& cell) const override;
    GbkString ValueText(const CellKey& cell) const override;
    GbkString Formula(const CellKey& cell) const override;
    bool HideZero(const CellKey& cell) const override;
    bool IsTextFormat(const CellKey& cell) const override;
    std::vector<CellKey> FormulaCellKeys(FormulaTableId table) const override;
    void SetFormula(const CellKey& cell, const GbkString& formula) override;
    void SetText(const CellKey& cell, const GbkString& text) override;
    FormulaPageInfo PageInfo(FormulaTableId table) const override;

private:
    struct TableSlot {
        CTableFrame* table = nullptr;
        CWorkForm* workForm = nullptr;
        int pageIndex = 0;
    };
    // One user-level change: the view that shows it and the cells whose
    // text it changed, handed over at its end.
    class Change;

    // Reads the document's tables again and rebuilds the engine's index
    // when the fingerprint differs from the index's.
    void Refresh();
    std::vector<TableSlot> CollectTables() const;
    std::uint64_t Fingerprint(const std::vector<TableSlot>& tables) const;
    void HandOver(ObjectView& view, const std::vector<CTableCell*>& changed);
    const TableSlot* Slot(FormulaTableId table) const;

    CTamselData& document_;
    FormulaEngine engine_;
    std::vector<TableSlot> tables_;
    std::uint64_t fingerprint_ = 0;
    bool indexed_ = false;
    // While a change runs: where texts are written and what changed.
    ObjectView* view_ = nullptr;
    std::vector<CTableCell*> changed_;
    FixedScaleView quietView_{100, 96};
    // The texts of cells being edited, as editing started.
    std::unordered_map<const CTableCell*, GbkString> editStart_;
};

} // namespace lanmo
