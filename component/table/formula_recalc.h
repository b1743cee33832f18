#pragma once
// FormulaEngine: the formulas of a document, parsed once and kept, with a
// reverse-dependency index (same table and across tables) that follows
// every formula change, and the recalculation after a change.
//
// After a change every affected formula cell is evaluated once, in
// dependency order, from an explicit work list: no chain is deep enough to
// overflow the stack. Cells that truly refer to each other in a cycle are
// evaluated the way a cell passes its change on to its dependants, depth
// first, each evaluation counted; past the iteration limit the circular
// reference warning is shown once and recalculation stops, cells keeping
// their last results. Evaluations outside cycles are not counted.
//
// Every user-level change (committing a cell, setting a value from outside,
// each target of a fill or compute command) starts a new count and shows
// each evaluation message ("不能除以零!" and the like) at most once.

#include "component/table/expression.h"
#include "component/table/formula_cells.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace lanmo {

class FormulaEngine {
public:
    explicit FormulaEngine(FormulaCells& cells);
    ~FormulaEngine();

    void SetMessageSink(FormulaMessageSink sink);
    const FormulaMessageSink& messageSink() const { return sink_; }
    void SetClock(FormulaClock clock);
    void SetFieldSource(FieldValueSource* fields);
    // "MaxIterriveCount" of the settings; 200 unless set.
    void SetIterationLimit(int limit);
    int iterationLimit() const { return limit_; }
    // Switched off, a change evaluates the changed cell but not its dependants.
    void SetCalculationEnabled(bool enabled);

    // Reads every table's formulas again: after opening a document, after a
    // structural edit (cells are indexed by position), and after a table or
    // sheet was added, removed or renamed (names across tables are resolved
    // while indexing). Evaluates nothing.
    void Rebuild();

    // A cell leaves editing with `typed`: "=" and a formula that parses (and
    // a value format other than text) makes it the cell's formula and
    // evaluates it; one that does not parse shows the parse message, clears
    // the formula and keeps the typed text. Any other text becomes the
    // cell's value. Dependants follow. False after a parse error.
    bool CommitCellText(const CellKey& cell, const GbkString& typed);
    // A value was set from outside (by name through the interface).
    void ValueChanged(const CellKey& cell);
    // "复制表元公式": copies the first selected cell's formula to the others,
    // references to the source's column (row) shifted to the target's. False
    // with a message when the selection does not allow it.
    bool FillFormula(const std::vector<CellKey>& selected);
    // Evaluates every formula of the document in dependency order.
    void RecalculateAll();

    // 1 when `formulaCell` has a formula that refers to `cell`.
    bool DependsOn(const CellKey& formulaCell, const CellKey& cell) const;
    // Evaluations counted in cycles since the last user-level change.
    int evaluationCount() const { return count_; }

    // Evaluates a formula text against `table` as a formula cell with the
    // given hide-zero flag would (messages as for a cell): the text the cell
    // would show, and the expression's error code.
    struct Outcome {
        bool ok = false;
        GbkString shown;
        int errorCode = 0;
    };
    Outcome EvaluateText(FormulaTableId table, const GbkString& formula, bool hideZero = false);

private:
    struct Precedents {
        std::vector<CellKey> cells;
        struct Block {
            FormulaTableId table;
            int row1, column1, row2, column2;
        };
        std::vector<Block> blocks;
    };
    struct Entry {
        CellKey cell;
        GbkString formula;
        std::unique_ptr<FormulaNode> tree;   // null when the stored formula does not parse
        GbkString parseError;
        Precedents precedents;
        bool alive = false;
    };
    struct RangeDependant {
        int row1, column1, row2, column2;
        int entry;
    };
    // One formula that reads a position: a link of that position's list.
    struct Link {
        int entry;
        int next;
    };
    // The index of one table: per position the formula there and the first
    // link of the formulas that read it, dense over the table's size when
    // the index was made (positions beyond, as after the table grew, go to
    // the maps), and the formulas that read blocks of the table.
    struct TableIndex {
        int rows = 0;
        int columns = 0;
        std::vector<int> entryAt;
        std::vector<int> firstLink;
        std::unordered_map<CellKey, int, CellKeyHash> entryBeyond;
        std::unordered_map<CellKey, int, CellKeyHash> firstLinkBeyond;
        std::vector<RangeDependant> ranges;
    };

    TableIndex& IndexOf(FormulaTableId table);
    const TableIndex* FindIndex(FormulaTableId table) const;
    int FindEntry(const CellKey& cell) const;
    // The slot of the cell's entry id, or of the first link of its readers.
    int& EntrySlot(const CellKey& cell);
    int& FirstLinkSlot(const CellKey& cell);

    void BeginChange();
    void Message(const GbkString& text, PromptIcon icon);
    // Stores a parsed formula for the cell (or removes it with a null tree
    // and empty text) and updates the reverse index.
    int SetEntry(const CellKey& cell, const GbkString& formula, std::unique_ptr<FormulaNode> tree,
                 const GbkString& parseError);
    void RemoveEntry(const CellKey& cell);
    void Index(int entry, bool add);
    Precedents CollectPrecedents(const Entry& entry) const;
    // Formula cells that read `cell`, appended to `out`.
    void DependantsOf(const CellKey& cell, std::vector<int>& out) const;
    // Evaluates affected formulas: the seeds themselves and everything that
    // depends on the seeds or on the changed cells.
    void Recalculate(const std::vector<int>& seeds, const std::vector<CellKey>& changed);
    void EvaluateEntry(int entry);
    GbkString ResultText(const CExpression& expression, bool ok, const FormulaValue& value, bool hideZero) const;

    FormulaCells& cells_;
    FormulaServices services_;
    FormulaMessageSink sink_;
    int limit_ = 200;
    bool enabled_ = true;
    int count_ = 0;
    bool stopped_ = false;
    std::vector<GbkString> shownMessages_;

    std::vector<Entry> entries_;
    std::vector<int> freeEntries_;
    std::unordered_map<FormulaTableId, TableIndex> index_;
    std::vector<Link> links_;
    std::vector<int> freeLinks_;
    // Recalculation's work lists, kept between changes: the local number of
    // each entry (-1 outside a recalculation), the affected formulas with
    // their dependants, and the component search.
    std::vector<int> localOf_;
    struct RecalcScratch {
        std::vector<int> nodes, edges, dependants, order, low, component, tarjanStack, componentMembers;
        std::vector<char> entered, onStack;
        std::vector<std::size_t> edgeStart, componentStart;
        std::vector<std::pair<int, std::size_t>> callStack;
    };
    RecalcScratch scratch_;
};

} // namespace lanmo
