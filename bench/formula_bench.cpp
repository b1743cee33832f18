// Recalculation speed of the formula engine on its own (an in-memory grid):
// a chain of formulas each reading the one above, evaluated from scratch,
// and a change at the head of a chain spreading to its end.

#include "component/table/formula_grid.h"
#include "component/table/formula_recalc.h"
#include "component/table/formula_refs.h"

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

} // namespace
} // namespace lanmo
