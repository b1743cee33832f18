#pragma once
// CExpression: the formula language of table cells. ParseFormula turns a
// formula text (without its "=") into a node tree; Evaluate computes a tree
// against the cells of one table, the document's other tables and the
// built-in functions (formula_functions.h).
//
// Parsing and evaluating are quiet about parse errors and division by zero:
// the caller (FormulaEngine) reads errorText() and dividedByZero() and
// decides what the user sees, so that one change that divides by zero in
// many cells shows one message. Messages that belong to one function call
// (IF's argument count, ranges across tables, a missing sheet) go to the
// services' message sink as they happen.
//
// CExpression has a class record (schema 2000) so that a formula can be
// stored on its own: the record holds the formula text, and reading it back
// parses the text at once. Documents keep formulas with their cells.

#include "component/model/runtime_class.h"
#include "component/table/formula_cells.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace lanmo {

// Node kinds; the values are the formula's own codes.
enum class NodeKind : std::int16_t {
    Add = 43,           // "+"
    Subtract = 45,      // "-"
    Multiply = 42,      // "*"
    Divide = 47,        // "/"
    Power = 94,         // "^"
    Less = 60,          // "<"
    Greater = 62,       // ">"
    Equal = 1000,       // "=="
    GreaterEqual = 1001,// ">=" or "=>"
    LessEqual = 1002,   // "<=" or "=<"
    Not = 33,           // "!"
    Absolute = 124,     // "|x|"
    Number = 64,
    Text = 34,
    CellRef = 1999,     // A1
    Range = 1005,       // A1:B2, or [X]:[Y] kept as "X|Y"
    BracketName = 1003, // [TAB1@B2]
    ArgumentList = 1004,
    EmptyList = 1006,   // "()"
    FunctionFirst = 2000,
};

struct FormulaNode {
    NodeKind kind = NodeKind::Number;
    int function = -1;   // 0..52 for a function call (kind FunctionFirst + function)
    std::unique_ptr<FormulaNode> left;
    std::unique_ptr<FormulaNode> right;
    double number = 0.0;
    GbkString text;      // text constants; upper-cased reference and bracket texts
    std::vector<std::unique_ptr<FormulaNode>> arguments;
    // A1 and A1:B2 resolved while parsing: the first corner, and the second.
    int row = 0, column = 0, row2 = 0, column2 = 0;
    int height = 1;      // levels of nodes below and including this one

    int code() const { return kind == NodeKind::FunctionFirst ? 2000 + function : static_cast<int>(kind); }
};

// The result of evaluating a node: a number value exactly when the text is
// empty; a text value's number is whatever was computed with it (usually 0).
struct FormulaValue {
    double number = 0.0;
    GbkString text;

    bool IsNumber() const { return text.empty(); }
    static FormulaValue Number(double n) { return FormulaValue{n, {}}; }
    static FormulaValue Text(GbkString t) { return FormulaValue{0.0, std::move(t)}; }
};

enum FormulaErrorCode {
    kFormulaNoError = 0,
    kFormulaDivisionByZero = 1,
    kFormulaInvalidReference = 3,
    kFormulaDomainError = 4,   // outside a function's domain, or not a finite number
};

// Deepest nesting that a formula may have (each parenthesis, "-" or "!"
// prefix and function argument counts two levels), and tallest node tree;
// deeper ones are parse errors, so parsing and evaluation never run out of
// stack.
inline constexpr int kMaxFormulaNesting = 200;
inline constexpr int kMaxFormulaTreeHeight = 1000;

struct FormulaAggregate;

class CExpression : public CSerializable {
    LANMO_DECLARE_CLASS(CExpression)
public:
    // An expression over no cells (references read nothing): what the
    // archive makes before reading a stored formula.
    CExpression();
    // `table` is the table whose cells plain references address.
    CExpression(const FormulaServices& services, FormulaTableId table);
    ~CExpression() override;

    // The formula text as a counted string; reading parses it.
    void Serialize(CArchive& ar) override;
    // The text last given to ParseFormula (without "=").
    const GbkString& formulaText() const { return formulaText_; }

    // -1 when the whole text parsed (the tree is kept), else the position
    // where parsing stopped; errorText() then holds the first message.
    int ParseFormula(std::string_view text);
    // Parses and evaluates: 1 with `value` filled; 0 after a parse error,
    // an empty text ("语法错误: 0") or a division by zero.
    int EvaluateFormula(std::string_view text, FormulaValue& value);
    // Evaluates a tree parsed earlier: 1, or 0 after a division by zero.
    int Evaluate(const FormulaNode& root, FormulaValue& value);

    const GbkString& errorText() const { return errorText_; }
    int errorCode() const { return errorCode_; }
    bool dividedByZero() const { return dividedByZero_; }
    const FormulaNode* tree() const { return tree_.get(); }
    std::unique_ptr<FormulaNode> TakeTree() { return std::move(tree_); }

    // The text functions' view of a value: its text, or the number printed
    // with FormatFixed(n, -1).
    static GbkString TextOf(const FormulaValue& value);
    // The value a cell's text stands for: a number when it reads as one or
    // is empty, else a text value.
    static FormulaValue ValueOfText(GbkString text);

private:
    class Parser;

    FormulaValue Eval(const FormulaNode& node);
    FormulaValue EvalUnchecked(const FormulaNode& node);
    FormulaValue CellValue(const CellKey& cell);
    FormulaValue BracketValue(const GbkString& name);
    // A qualified or plain name ("SHEET@TAB@B2", "B2") to its cell, through
    // the one table resolver that ranges use too.
    std::optional<CellKey> ResolveName(std::string_view name);
    std::optional<FormulaTableId> ResolveTable(std::string_view prefix);
    FormulaValue CallFunction(const FormulaNode& node);
    FormulaValue Aggregate(int function, const FormulaNode* argument);
    // Adds a range's positions to an aggregate; false when the range cannot
    // be used (two tables, a missing sheet): the function's result is 0.
    bool AddRange(const FormulaNode& range, FormulaAggregate& aggregate);
    FormulaValue FieldValue(const std::vector<const FormulaNode*>& args);
    void SetError(int code);
    void Message(const GbkString& text, PromptIcon icon);

    const FormulaServices& services_;
    FormulaTableId table_;
    GbkString formulaText_;
    GbkString errorText_;
    int errorCode_ = kFormulaNoError;
    bool dividedByZero_ = false;
    std::unique_ptr<FormulaNode> tree_;
};

} // namespace lanmo
