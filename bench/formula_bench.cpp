// Recalculation speed of the formula engine on its own (an in-memory grid):
// a chain of formulas each reading the one above, evaluated from scratch,
// a change at the head of a chain spreading to its end, and a change passed
// through a hundred tables; and the same chain in a real table of a
// document, its cells' texts laid out as the user sees them.

#include "component/model/object_view.h"
#include "component/model/table_page.h"
#include "component/model/tamsel_data.h"
#include "component/model/work_form.h"
#include "component/table/formula_grid.h"
#include "component/table/formula_recalc.h"
#include "component/table/formula_refs.h"
#include "component/table/table_formulas.h"
#include "component/table/table_frame.h"
#include "component/view/register_all.h"

#include <benchmark/benchmark.h>

#include <string>

namespace lanmo {
namespace {

// A1 holds 1; A2 = A1+1, A3 = A2+1, ... down to row `rows`, with the
// engine's formulas read.
struct Chain {
    explicit Chain(int rowCount) : rows(rowCount), engine(grid)
    {
        table = grid.AddTable(Gbk("TAB1"), Gbk("S1"), rows, 1);
        grid.SetText({table, 0, 0}, GbkString("1"));
        for (int r = 1; r < rows; ++r)
            grid.SetFormula({table, r, 0}, CellRefText(r - 1, 0) + GbkString("+1"));
        engine.Rebuild();
    }
    bool EndsWith(int value) const { return grid.Text({table, rows - 1, 0}) == GbkString(std::to_string(value)); }

    int rows;
    FormulaGrid grid;
    FormulaTableId table = 0;
    FormulaEngine engine;
};

// Every formula of the chain evaluated once (after the formulas were read).
void BM_EvaluateChain(benchmark::State& state)
{
    Chain chain(static_cast<int>(state.range(0)));
    for (auto _ : state)
        chain.engine.RecalculateAll();
    if (!chain.EndsWith(chain.rows))
        state.SkipWithError("wrong result");
    state.SetItemsProcessed(state.iterations() * chain.rows);
}
BENCHMARK(BM_EvaluateChain)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The user changes A1; every cell of the chain follows.
void BM_ChangeChainHead(benchmark::State& state)
{
    Chain chain(static_cast<int>(state.range(0)));
    int value = 1;
    for (auto _ : state) {
        ++value;
        chain.engine.CommitCellText({chain.table, 0, 0}, GbkString(std::to_string(value)));
    }
    if (!chain.EndsWith(value + chain.rows - 1))
        state.SkipWithError("wrong result");
}
BENCHMARK(BM_ChangeChainHead)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Reading a document's formulas: parsing and indexing a million of them.
void BM_RebuildChain(benchmark::State& state)
{
    Chain chain(static_cast<int>(state.range(0)));
    for (auto _ : state)
        chain.engine.Rebuild();
}
BENCHMARK(BM_RebuildChain)->Arg(1000000)->Unit(benchmark::kMillisecond);

// 100 tables of 100 rows on one sheet. The first holds numbers; in each
// other table A1 sums the previous table's column A
// ("SUM([TABn@A1]:[TABn@A100])") and A2..A100 follow A1 ("A1+r"), or, with
// prefix sums (argument 1), every A_r sums the previous column down to row r.
// The user changes A1 of the first table and every table follows.
void BM_ChangeThroughTables(benchmark::State& state)
{
    constexpr int kTables = 100;
    constexpr int kRows = 100;
    const bool prefixSums = state.range(0) != 0;
    FormulaGrid grid;
    std::vector<FormulaTableId> tables;
    for (int t = 0; t < kTables; ++t)
        tables.push_back(grid.AddTable(GbkString("TAB" + std::to_string(t + 1)), Gbk("S1"), kRows, 1));
    for (int r = 0; r < kRows; ++r)
        grid.SetText({tables[0], r, 0}, GbkString("1"));
    for (int t = 1; t < kTables; ++t) {
        const std::string prev = "TAB" + std::to_string(t);
        for (int r = 0; r < kRows; ++r) {
            const std::string last = std::to_string(prefixSums ? r + 1 : kRows);
            const std::string formula = prefixSums || r == 0
                                            ? "SUM([" + prev + "@A1]:[" + prev + "@A" + last + "])"
                                            : "A1+" + std::to_string(r);
            grid.SetFormula({tables[t], r, 0}, GbkString(formula));
        }
    }
    FormulaEngine engine(grid);
    engine.Rebuild();
    engine.RecalculateAll();
    int value = 1;
    for (auto _ : state)
        engine.CommitCellText({tables[0], 0, 0}, GbkString(std::to_string(++value)));
    // Table 2's A1 is the sum of table 1's column.
    if (grid.Text({tables[1], 0, 0}) != GbkString(std::to_string(prefixSums ? value : value + kRows - 1)))
        state.SkipWithError("wrong result");
}
BENCHMARK(BM_ChangeThroughTables)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The chain in a table frame on a page of a document: committing A1 goes
// through the document's formulas (the check of its tables, every result
// written into its cell and laid out, the changed cells handed over).
void BM_ChangeChainHeadInDocument(benchmark::State& state)
{
    RegisterAllClasses();
    const int rows = static_cast<int>(state.range(0));
    CTamselData doc;
    CWorkForm* form = doc.GetWorkForm(0);
    if (form->GetPageCount() == 0)
        form->AddPage();
    auto grid = CTableFrame::MakeGrid(rows, 1, 300, 80);
    CTableFrame* table = static_cast<CTableFrame*>(form->GetPage(0)->AppendObject(std::move(grid)));
    for (int r = 1; r < rows; ++r)
        table->CellAt(r, 0)->MutableProperties().formula = CellRefText(r - 1, 0) + GbkString("+1");
    FixedScaleView view(100, 96);
    DocumentFormulas formulas(doc);
    int value = 1;
    formulas.CommitCellText(view, *table->CellAt(0, 0), GbkString("1"));
    for (auto _ : state)
        formulas.CommitCellText(view, *table->CellAt(0, 0), GbkString(std::to_string(++value)));
    if (table->CellAt(rows - 1, 0)->GetText() != GbkString(std::to_string(value + rows - 1)))
        state.SkipWithError("wrong result");
}
BENCHMARK(BM_ChangeChainHeadInDocument)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lanmo
