// The formula engine beyond what the case files script: messages through
// the prompt service, chains and formulas too deep for recursion, the
// reverse index following formula changes, stored formulas read back, and
// the reference helpers over every column.

#include "component/model/protection.h"
#include "component/table/expression.h"
#include "component/table/formula_functions.h"
#include "component/table/formula_grid.h"
#include "component/table/formula_recalc.h"
#include "component/table/formula_refs.h"

#include "platform/prompt.h"

#include <gtest/gtest.h>

#include <string>

namespace lanmo {
namespace {

GbkString Ref(int row, int column) { return CellRefText(row, column); }

TEST(FormulaEngine, MessagesGoThroughThePromptService)
{
    ScriptedPromptService prompts;
    FormulaGrid grid;
    const FormulaTableId t = grid.AddTable(Gbk("TAB1"), Gbk("S1"), 2, 2);
    FormulaEngine engine(grid);
    engine.CommitCellText({t, 0, 0}, Gbk("=B1+1"));
    engine.CommitCellText({t, 0, 1}, Gbk("=A1/0"));
    ASSERT_EQ(prompts.records().size(), 2u);
    EXPECT_EQ(prompts.records()[0].text, QString::fromUtf8("不能除以零!"));
    EXPECT_EQ(prompts.records()[0].icon, PromptIcon::Error);
    EXPECT_EQ(prompts.records()[0].caption, ComponentCaption());
    // The cycle through the division ends with the warning, in an information box.
    EXPECT_EQ(prompts.records()[1].text,
              QString::fromUtf8("警告:表格计算产生了循环引用,超过了最大迭代次数(200)!"));
    EXPECT_EQ(prompts.records()[1].icon, PromptIcon::Information);

    prompts.clear();
    EXPECT_FALSE(engine.CommitCellText({t, 1, 0}, Gbk("=SUM(A1")));
    ASSERT_EQ(prompts.records().size(), 1u);
    EXPECT_EQ(prompts.records()[0].text, QString::fromUtf8("缺少一个小括号\")\"!"));
    EXPECT_EQ(grid.Text({t, 1, 0}), Gbk("=SUM(A1"));
}

// Chains far deeper than any call stack, and a change at their head.
TEST(FormulaEngine, DeepChainsNeedNoRecursion)
{
    constexpr int kRows = 200000;
    FormulaGrid grid;
    const FormulaTableId t = grid.AddTable(Gbk("TAB1"), Gbk("S1"), kRows, 1);
    for (int r = 1; r < kRows; ++r)
        grid.SetFormula({t, r, 0}, Ref(r - 1, 0) + GbkString("+1"));
    grid.SetText({t, 0, 0}, GbkString("1"));
    FormulaEngine engine(grid);
    engine.Rebuild();
    engine.RecalculateAll();
    EXPECT_EQ(grid.Text({t, kRows - 1, 0}), GbkString(std::to_string(kRows)));
    grid.SetText({t, 0, 0}, GbkString("-5"));
    engine.ValueChanged({t, 0, 0});
    EXPECT_EQ(grid.Text({t, kRows - 1, 0}), GbkString(std::to_string(kRows - 6)));
    EXPECT_EQ(engine.evaluationCount(), 0);
}

TEST(FormulaEngine, TallFormulaTreesAreRefused)
{
    FormulaServices services;
    CExpression expression(services, 0);
    std::string sum = "1";
    for (int i = 0; i < kMaxFormulaTreeHeight - 1; ++i)
        sum += "+1";
    EXPECT_EQ(expression.ParseFormula(sum), -1);
    FormulaValue value;
    EXPECT_EQ(expression.EvaluateFormula(sum, value), 1);
    EXPECT_EQ(value.number, kMaxFormulaTreeHeight);
    sum += "+1";
    EXPECT_NE(expression.ParseFormula(sum), -1);
    EXPECT_EQ(expression.errorText(), Gbk("公式存在错误!"));
    EXPECT_EQ(expression.EvaluateFormula("", value), 0);
    EXPECT_EQ(expression.errorText(), Gbk("语法错误: 0"));
}

// Changing a formula moves its entries in the reverse index: the old
// precedents no longer recalculate it.
TEST(FormulaEngine, ReverseIndexFollowsFormulaChanges)
{
    FormulaGrid grid;
    const FormulaTableId t = grid.AddTable(Gbk("TAB1"), Gbk("S1"), 3, 3);
    FormulaEngine engine(grid);
    engine.CommitCellText({t, 0, 0}, GbkString("1"));
    engine.CommitCellText({t, 0, 1}, GbkString("10"));
    engine.CommitCellText({t, 2, 2}, GbkString("=SUM(A1:A2)+B1"));
    EXPECT_EQ(grid.Text({t, 2, 2}), GbkString("11"));
    EXPECT_TRUE(engine.DependsOn({t, 2, 2}, {t, 1, 0}));
    engine.CommitCellText({t, 2, 2}, GbkString("=B1*2"));
    EXPECT_FALSE(engine.DependsOn({t, 2, 2}, {t, 1, 0}));
    grid.SetText({t, 2, 2}, GbkString("stale"));
    engine.CommitCellText({t, 0, 0}, GbkString("7"));   // read before, not now
    EXPECT_EQ(grid.Text({t, 2, 2}), GbkString("stale"));
    engine.CommitCellText({t, 0, 1}, GbkString("4"));
    EXPECT_EQ(grid.Text({t, 2, 2}), GbkString("8"));
    // Plain text typed over a formula removes it.
    engine.CommitCellText({t, 2, 2}, GbkString("x"));
    EXPECT_TRUE(grid.Formula({t, 2, 2}).empty());
    EXPECT_FALSE(engine.DependsOn({t, 2, 2}, {t, 0, 1}));
    engine.CommitCellText({t, 0, 1}, GbkString("5"));
    EXPECT_EQ(grid.Text({t, 2, 2}), GbkString("x"));
}

// Formulas read from a document: one that does not parse empties its cell
// with its message once; the others evaluate in dependency order whatever
// order the cells come in.
TEST(FormulaEngine, RebuildReadsStoredFormulas)
{
    FormulaGrid grid;
    const FormulaTableId t = grid.AddTable(Gbk("TAB1"), Gbk("S1"), 3, 2);
    grid.SetFormula({t, 0, 0}, GbkString("A2*2"));
    grid.SetFormula({t, 1, 0}, GbkString("A3+1"));
    grid.SetText({t, 2, 0}, GbkString("4"));
    grid.SetFormula({t, 0, 1}, GbkString("(1"));
    grid.SetText({t, 0, 1}, GbkString("old"));
    FormulaEngine engine(grid);
    std::vector<std::string> messages;
    engine.SetMessageSink([&](const GbkString& text, PromptIcon) { messages.push_back(text.ToUtf8()); });
    engine.Rebuild();
    EXPECT_TRUE(engine.DependsOn({t, 0, 0}, {t, 1, 0}));
    engine.RecalculateAll();
    EXPECT_EQ(grid.Text({t, 0, 0}), GbkString("10"));
    EXPECT_EQ(grid.Text({t, 0, 1}), GbkString());
    EXPECT_EQ(messages, std::vector<std::string>{"缺少一个小括号\")\"!"});
}

TEST(FormulaRefs, EveryNamedColumnReadsBack)
{
    for (int column = 0; column <= kLastNamedColumn; ++column) {
        const GbkString text = CellRefText(41, column);
        const auto parsed = ParseCellRef(text.bytes());
        ASSERT_TRUE(parsed) << column;
        EXPECT_EQ(parsed->column, column);
        EXPECT_EQ(parsed->row, 41);
    }
    EXPECT_TRUE(CellRefText(0, kLastNamedColumn + 1).empty());
    EXPECT_FALSE(ParseCellRef("A"));
    EXPECT_FALSE(ParseCellRef("ABC1"));
    EXPECT_FALSE(ParseCellRef("A1B"));
    EXPECT_EQ(ParseCellRef("a99999999999999")->row, 999999999);
}

// "@" and ASCII letters can be the second byte of a Chinese character; they
// neither split a qualified name nor start a reference.
TEST(FormulaRefs, DoubleByteNamesStayWhole)
{
    const std::string name = std::string("\x81\x40", 2) + "@B2";   // a character whose trail byte is "@"
    const auto [prefix, ref] = SplitAtLastAt(name);
    EXPECT_EQ(prefix, std::string_view("\x81\x40", 2));
    EXPECT_EQ(ref, "B2");
    const std::string hidden = std::string("\x81\x41", 2) + "1+A1";   // trail byte "A" before "1"
    FillShift shift;
    shift.sourceColumn = 0;
    shift.delta = 1;
    shift.rowCount = 5;
    shift.columnCount = 5;
    EXPECT_EQ(ShiftFormulaReferences("\"" + hidden + "\"+A1", shift).bytes(), "\"" + hidden + "\"+B1");
    // A bracketed name whose second byte is "A": the name stays, A1 moves.
    const std::string bracketed = std::string("[\x81\x41", 3).append("1]+");
    EXPECT_EQ(ShiftFormulaReferences(bracketed + "A1", shift).bytes(), bracketed + "B1");
}

TEST(FormulaFunctions, TableHasTheFiftyThreeNames)
{
    EXPECT_EQ(kFormulaFunctionNames.size(), 53u);
    EXPECT_EQ(FindFormulaFunction("ATAN"), 0);
    EXPECT_EQ(FindFormulaFunction("IF"), kFnIf);
    EXPECT_EQ(kFnIf, 38);
    EXPECT_EQ(FindFormulaFunction("GETSUBFIELDVALUE"), 52);
    EXPECT_FALSE(FindFormulaFunction("COUNT"));
    for (int i = 0; i < kFormulaFunctionCount; ++i)
        EXPECT_LE(kFormulaFunctionNames[static_cast<std::size_t>(i)].size(), 19u);   // a 20-byte slot
}

} // namespace
} // namespace lanmo
