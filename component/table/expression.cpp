/*
 * Formula parsing and evaluation for table cells. A nested recursive-descent Parser turns the
 * formula text into a tree of FormulaNode objects: it keeps the first error message and the
 * position where parsing stopped, and it refuses trees that nest or grow too deep. ParseFormula
 * stores the text, the tree or the error text. EvaluateFormula parses and then Evaluate walks the
 * tree through Eval and EvalUnchecked, reading cell references through services_ for table_.
 * Shared evaluation state is errorCode_, which keeps the first error, and dividedByZero_, which
 * makes Evaluate report failure. Only the formula text is archived; loading parses it again.
 */
#include "component/table/expression.h"

#include "component/model/archive.h"
#include "component/table/formula_functions.h"
#include "component/table/formula_refs.h"
#include "component/table/number_text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace lanmo {

namespace {

// The parser's error messages, built once on first use. Only the first one reached in a parse is
// kept.
const GbkString& GeneralError() { static const GbkString s = Gbk("公式存在错误!"); return s; }
const GbkString& MissingParenError() { static const GbkString s = Gbk("缺少一个小括号\")\"!"); return s; }
const GbkString& MissingBarError() { static const GbkString s = Gbk("缺少一个绝对值符号\"|\"!"); return s; }
const GbkString& MissingBracketError() { static const GbkString s = Gbk("找不到\"]\"!"); return s; }
const GbkString& ColonInBracketError() { static const GbkString s = Gbk("在两个中括号之间不能有区域运算符(\":\")!"); return s; }
const GbkString& MissingQuoteError() { static const GbkString s = Gbk("缺少一个双引号!"); return s; }

// Only these ASCII characters count as blanks, letters and digits, so bytes of double-byte
// characters never match.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::unique_ptr<FormulaNode> MakeNode(NodeKind kind)
{
    auto node = std::make_unique<FormulaNode>();
    node->kind = kind;
    return node;
}

} // namespace

// Recursive descent over the formula text; each level returns null after an
// error, whose first message is kept.
class CExpression::Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::unique_ptr<FormulaNode> ParseAll()
    {
        auto root = Expression();
        if (!root)
            return nullptr;
        SkipBlanks();
        // Text left over after a whole expression is an error, for example "1 2": the error
        // position is then the start of the "2".
        if (pos_ != text_.size())
            return Fail(GeneralError());
        return root;
    }

    std::size_t position() const { return pos_; }
    const GbkString& error() const { return error_; }

private:
    // Counts nesting; past the limit the formula is refused.
    struct Nest {
        // Each Negation and Primary call raises the depth for as long as it runs, so the depth
        // counts the active recursion.
        explicit Nest(Parser& p) : parser(p) { ++parser.depth_; }
        ~Nest() { --parser.depth_; }
        bool tooDeep() const { return parser.depth_ > kMaxFormulaNesting; }
        Parser& parser;
    };

    std::unique_ptr<FormulaNode> Fail(const GbkString& message)
    {
        // Only the first message is kept, so the message nearest the real problem survives the
        // null returns up the call chain.
        if (error_.empty())
            error_ = message;
        return nullptr;
    }

    void SkipBlanks()
    {
        while (pos_ < text_.size() && IsBlank(text_[pos_]))
            ++pos_;
    }
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek(std::size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }
    // Advances over one character, two bytes for a double-byte one.
    void StepCharacter()
    {
        // Stepping over both bytes keeps the second byte of a double-byte character from being
        // tested as a quote, "]" or ":".
        if (IsGbkLeadByte(static_cast<unsigned char>(text_[pos_])) && pos_ + 1 < text_.size())
            pos_ += 2;
        else
            ++pos_;
    }

    std::unique_ptr<FormulaNode> Binary(NodeKind kind, std::unique_ptr<FormulaNode> left,
                                        std::unique_ptr<FormulaNode> right)
    {
        auto node = MakeNode(kind);
        // A missing operand counts as height 0, as for the operands of Not and Absolute.
        node->height = 1 + std::max(left ? left->height : 0, right ? right->height : 0);
        if (node->height > kMaxFormulaTreeHeight)
            return Fail(GeneralError());
        node->left = std::move(left);
        node->right = std::move(right);
        return node;
    }

    // One level of left-associative binary operators over the next level:
    // `match` names the operator at the current position (kind and length)
    // or refuses.
    template <typename Match>
    std::unique_ptr<FormulaNode> LeftAssociative(std::unique_ptr<FormulaNode> (Parser::*next)(), Match match)
    {
        // Chaining makes operators left-associative: "8-3-2" builds (8-3)-2, which is 3.
        auto left = (this->*next)();
        while (left) {
            SkipBlanks();
            NodeKind kind{};
            // Length defaults to one character; only Comparison's matcher changes it.
            std::size_t length = 1;
            if (!match(Peek(), Peek(1), kind, length))
                break;
            pos_ += length;
            auto right = (this->*next)();
            if (!right)
                return nullptr;
            left = Binary(kind, std::move(left), std::move(right));
        }
        return left;
    }

    // Precedence from loosest to tightest: + and -, then * and /, then ^, then the comparisons,
    // then the prefix !, then primaries. So "1+2<3" parses as 1+(2<3), which is 1, and "2^3>1" as
    // 2^(3>1), which is 2.
    std::unique_ptr<FormulaNode> Expression()
    {
        return LeftAssociative(&Parser::Term, [](char a, char, NodeKind& kind, std::size_t&) {
            kind = a == '+' ? NodeKind::Add : NodeKind::Subtract;
            return a == '+' || a == '-';
        });
    }

    std::unique_ptr<FormulaNode> Term()
    {
        return LeftAssociative(&Parser::PowerLevel, [](char a, char, NodeKind& kind, std::size_t&) {
            kind = a == '*' ? NodeKind::Multiply : NodeKind::Divide;
            return a == '*' || a == '/';
        });
    }

    std::unique_ptr<FormulaNode> PowerLevel()
    {
        return LeftAssociative(&Parser::Comparison, [](char a, char, NodeKind& kind, std::size_t&) {
            kind = NodeKind::Power;
            return a == '^';
        });
    }

    // A single "=" is no operator.
    std::unique_ptr<FormulaNode> Comparison()
    {
        return LeftAssociative(&Parser::Negation, [](char a, char b, NodeKind& kind, std::size_t& length) {
            // "=>" and "=<" are read as ">=" and "<=". The length only matters when the match
            // succeeds, because pos_ advances only then.
            length = 2;
            if (a == '=' && b == '=')
                kind = NodeKind::Equal;
            else if ((a == '>' && b == '=') || (a == '=' && b == '>'))
                kind = NodeKind::GreaterEqual;
            else if ((a == '<' && b == '=') || (a == '=' && b == '<'))
                kind = NodeKind::LessEqual;
            else if (a == '<' || a == '>') {
                kind = a == '<' ? NodeKind::Less : NodeKind::Greater;
                length = 1;
            } else
                return false;
            return true;
        });
    }

    std::unique_ptr<FormulaNode> Negation()
    {
        Nest nest(*this);
        if (nest.tooDeep())
            return Fail(GeneralError());
        SkipBlanks();
        if (Peek() != '!')
            return Primary();
        ++pos_;
        // Recursing here lets "!!x" nest, with each level counted by its own Nest.
        auto operand = Negation();
        if (!operand)
            return nullptr;
        return Binary(NodeKind::Not, nullptr, std::move(operand));
    }

    std::unique_ptr<FormulaNode> Primary()
    {
        Nest nest(*this);
        if (nest.tooDeep())
            return Fail(GeneralError());
        SkipBlanks();
        if (AtEnd())
            return Fail(GeneralError());
        const char c = Peek();
        // Each case is chosen by the first character alone; the digit and letter cases come last.
        if (c == '"')
            return TextConstant();
        if (c == '(')
            return Parenthesised();
        if (c == '-') {
            // The minus takes the next operand: a power (which binds the
            // comparisons), so -2+3 is 1 and -2^2 is -4.
            ++pos_;
            auto operand = PowerLevel();
            if (!operand)
                return nullptr;
            auto minusOne = MakeNode(NodeKind::Number);
            minusOne->number = -1.0;
            return Binary(NodeKind::Multiply, std::move(minusOne), std::move(operand));
        }
        if (c == '[')
            return Bracketed();
        if (c == '|') {
            ++pos_;
            // The whole expression inside the bars is read, so "|1-3|" gives 2.
            auto inner = Expression();
            if (!inner)
                return nullptr;
            SkipBlanks();
            if (Peek() != '|')
                return Fail(MissingBarError());
            ++pos_;
            return Binary(NodeKind::Absolute, std::move(inner), nullptr);
        }
        if (IsDigit(c))
            return NumberConstant();
        if (IsLetter(c))
            return Identifier();
        return Fail(GeneralError());
    }

    std::unique_ptr<FormulaNode> TextConstant()
    {
        // There is no escape sequence: the text runs to the next quote byte, and the quotes
        // themselves are not kept.
        const std::size_t start = ++pos_;
        while (!AtEnd() && Peek() != '"')
            StepCharacter();
        if (AtEnd())
            return Fail(MissingQuoteError());
        auto node = MakeNode(NodeKind::Text);
        node->text = GbkString(std::string(text_.substr(start, pos_ - start)));
        ++pos_;
        return node;
    }

    std::unique_ptr<FormulaNode> Parenthesised()
    {
        ++pos_;
        SkipBlanks();
        // "()" gives an EmptyList node, "(x)" gives x itself with no wrapper, and "(a,b)" gives an
        // ArgumentList.
        if (Peek() == ')') {
            ++pos_;
            return MakeNode(NodeKind::EmptyList);
        }
        auto first = Expression();
        if (!first)
            return nullptr;
        SkipBlanks();
        if (Peek() != ',') {
            if (Peek() != ')')
                return Fail(MissingParenError());
            ++pos_;
            return first;
        }
        auto list = MakeNode(NodeKind::ArgumentList);
        int height = first->height;
        list->arguments.push_back(std::move(first));
        while (Peek() == ',') {
            ++pos_;
            auto next = Expression();
            if (!next)
                return nullptr;
            height = std::max(height, next->height);
            list->arguments.push_back(std::move(next));
            SkipBlanks();
        }
        if (Peek() != ')')
            return Fail(MissingParenError());
        ++pos_;
        // The list is one level above its tallest argument; Binary's height limit is not checked
        // here.
        list->height = height + 1;
        return list;
    }

    // The text between "[" and "]", upper-cased; false after an error.
    bool BracketName(GbkString& name)
    {
        const std::size_t start = ++pos_;
        while (!AtEnd() && Peek() != ']') {
            if (Peek() == ':') {
                Fail(ColonInBracketError());
                return false;
            }
            StepCharacter();
        }
        // Reaching the end, or meeting "]" right away (an empty "[]"), both report the missing
        // "]".
        if (AtEnd() || pos_ == start) {
            Fail(MissingBracketError());
            return false;
        }
        name = GbkString(GbkAsciiUpper(text_.substr(start, pos_ - start)));
        ++pos_;
        return true;
    }

    std::unique_ptr<FormulaNode> Bracketed()
    {
        GbkString first;
        if (!BracketName(first))
            return nullptr;
        const std::size_t afterFirst = pos_;
        SkipBlanks();
        if (Peek() != ':') {
            // Blanks after the first name are given back, so the caller's own SkipBlanks sees
            // them.
            pos_ = afterFirst;
            auto node = MakeNode(NodeKind::BracketName);
            node->text = std::move(first);
            return node;
        }
        ++pos_;
        SkipBlanks();
        if (Peek() != '[')
            return Fail(GeneralError());
        GbkString second;
        if (!BracketName(second))
            return nullptr;
        auto range = MakeNode(NodeKind::Range);
        // For example, "[a]:[b]" gives a Range whose text is "A|B", with two BracketName corners
        // as arguments.
        range->text = first + GbkString("|") + second;
        for (GbkString* name : {&first, &second}) {
            auto corner = MakeNode(NodeKind::BracketName);
            corner->text = std::move(*name);
            range->arguments.push_back(std::move(corner));
        }
        range->height = 2;
        return range;
    }

    std::unique_ptr<FormulaNode> NumberConstant()
    {
        const std::size_t start = pos_;
        int points = 0;
        // Only digits and points are taken, so "1.2.3" fails on its second point. A leading "."
        // never reaches this point, because Primary enters only on a digit.
        while (!AtEnd() && (IsDigit(Peek()) || Peek() == '.')) {
            if (Peek() == '.')
                ++points;
            ++pos_;
        }
        if (points > 1)
            return Fail(GeneralError());
        auto node = MakeNode(NodeKind::Number);
        node->number = ParseNumber(text_.substr(start, pos_ - start)).value;
        if (Peek() == '%') {
            ++pos_;
            // For example, "12.5%" gives 0.125.
            node->number /= 100.0;
        }
        return node;
    }

    std::unique_ptr<FormulaNode> Identifier()
    {
        const std::size_t start = pos_;
        // The colon is taken with the letters and digits, so "A1:B3" is read as one name and split
        // below.
        while (!AtEnd() && (IsLetter(Peek()) || IsDigit(Peek()) || Peek() == ':'))
            ++pos_;
        const std::string name = GbkAsciiUpper(text_.substr(start, pos_ - start));
        // A known function name takes the next primary as its argument: "SUM(A1,B2)" gets the
        // ArgumentList of the parentheses, and "ABS 5" gets 5.
        if (const auto function = FindFormulaFunction(name)) {
            auto argument = Primary();
            if (!argument)
                return nullptr;
            auto node = MakeNode(NodeKind::FunctionFirst);
            node->function = *function;
            node->height = argument->height + 1;
            node->left = std::move(argument);
            return node;
        }
        const std::size_t colon = name.find(':');
        if (colon == std::string::npos) {
            const auto ref = ParseCellRef(name);
            if (!ref)
                return Fail(GeneralError());
            auto node = MakeNode(NodeKind::CellRef);
            node->text = GbkString(name);
            node->row = ref->row;
            node->column = ref->column;
            return node;
        }
        const auto from = ParseCellRef(std::string_view(name).substr(0, colon));
        const auto to = ParseCellRef(std::string_view(name).substr(colon + 1));
        if (!from || !to)
            return Fail(GeneralError());
        auto node = MakeNode(NodeKind::Range);
        node->text = GbkString(name);
        node->row = from->row;
        node->column = from->column;
        node->row2 = to->row;
        node->column2 = to->column;
        return node;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    GbkString error_;
};

LANMO_IMPLEMENT_CLASS(CExpression, CSerializable, 2000)

namespace {

const FormulaServices& NoCells()
{
    // Services for a formula with no table: only LocalToday is supplied, and the default
    // constructor pairs them with table id -1.
    static const FormulaServices none{nullptr, nullptr, LocalToday, nullptr};
    return none;
}

} // namespace

CExpression::CExpression() : CExpression(NoCells(), -1) {}

CExpression::CExpression(const FormulaServices& services, FormulaTableId table)
    : services_(services), table_(table)
{
}

CExpression::~CExpression() = default;

void CExpression::Serialize(CArchive& ar)
{
    // Only the formula text is archived. Loading parses it again, which rebuilds the tree and the
    // error text.
    CSerializable::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(formulaText_);
        return;
    }
    const GbkString text = ar.ReadString();
    ParseFormula(text.bytes());
}

int CExpression::ParseFormula(std::string_view text)
{
    formulaText_ = GbkString(std::string(text));
    errorText_.clear();
    // The old tree is dropped before parsing, so a failed parse leaves tree_ null. The return
    // value is -1 on success, or else the position where parsing stopped.
    tree_.reset();
    Parser parser(text);
    tree_ = parser.ParseAll();
    if (tree_)
        return -1;
    errorText_ = parser.error();
    return static_cast<int>(parser.position());
}

int CExpression::EvaluateFormula(std::string_view text, FormulaValue& value)
{
    if (text.empty()) {
        // Empty text is refused before parsing, and 0 is returned, as for a failed parse.
        errorText_ = Gbk("语法错误: 0");
        return 0;
    }
    if (ParseFormula(text) != -1)
        return 0;
    return Evaluate(*tree_, value);
}

int CExpression::Evaluate(const FormulaNode& root, FormulaValue& value)
{
    // Both error states are reset per evaluation. Evaluate returns 0 only after a division by
    // zero; other errors show in errorCode_ alone.
    errorCode_ = kFormulaNoError;
    dividedByZero_ = false;
    value = Eval(root);
    return dividedByZero_ ? 0 : 1;
}

GbkString CExpression::TextOf(const FormulaValue& value)
{
    return value.IsNumber() ? FormatFixed(value.number, -1) : value.text;
}

FormulaValue CExpression::ValueOfText(GbkString text)
{
    // An empty text counts as the number 0; a text that parses as a number becomes that number,
    // and anything else stays text.
    if (text.empty())
        return FormulaValue::Number(0.0);
    const ParsedNumber parsed = ParseNumber(text);
    if (parsed.IsNumber())
        return FormulaValue::Number(parsed.value);
    return FormulaValue::Text(std::move(text));
}

void CExpression::SetError(int code)
{
    // Only the first error of an evaluation is kept.
    if (errorCode_ == kFormulaNoError)
        errorCode_ = code;
}

void CExpression::Message(const GbkString& text, PromptIcon icon)
{
    if (services_.messages)
        services_.messages(text, icon);
}

FormulaValue CExpression::Eval(const FormulaNode& node)
{
    FormulaValue value = EvalUnchecked(node);
    // Infinities and NaN (0^-1, EXP(1000), ASIN(2)) are outside the domain.
    if (value.IsNumber() && !std::isfinite(value.number)) {
        SetError(kFormulaDomainError);
        return FormulaValue::Number(0.0);
    }
    return value;
}

FormulaValue CExpression::EvalUnchecked(const FormulaNode& node)
{
    switch (node.kind) {
    case NodeKind::Add: {
        FormulaValue l = Eval(*node.left);
        FormulaValue r = Eval(*node.right);
        // Two texts are joined; as soon as either side is a number, the number fields are added.
        if (l.IsNumber() || r.IsNumber())
            return FormulaValue::Number(l.number + r.number);
        return FormulaValue::Text(l.text + r.text);
    }
    case NodeKind::Subtract:
        return FormulaValue::Number(Eval(*node.left).number - Eval(*node.right).number);
    case NodeKind::Multiply:
        return FormulaValue::Number(Eval(*node.left).number * Eval(*node.right).number);
    case NodeKind::Power: {
        const double base = Eval(*node.left).number;
        return FormulaValue::Number(std::pow(base, Eval(*node.right).number));
    }
    case NodeKind::Divide: {
        const double dividend = Eval(*node.left).number;
        const double divisor = Eval(*node.right).number;
        if (divisor != 0.0)
            return FormulaValue::Number(dividend / divisor);
        // The flag makes Evaluate return 0, and the division-by-zero code is recorded unless an
        // earlier error is already set.
        dividedByZero_ = true;
        SetError(kFormulaDivisionByZero);
        return FormulaValue::Number(dividend * -1000.0);
    }
    case NodeKind::Less:
    case NodeKind::Greater:
    case NodeKind::GreaterEqual:
    case NodeKind::LessEqual: {
        const double l = Eval(*node.left).number;
        const double r = Eval(*node.right).number;
        bool result = false;
        switch (node.kind) {
        case NodeKind::Less: result = l < r; break;
        case NodeKind::Greater: result = l > r; break;
        case NodeKind::GreaterEqual: result = l >= r; break;
        default: result = l <= r; break;
        }
        return FormulaValue::Number(result ? 1.0 : 0.0);
    }
    case NodeKind::Equal: {
        const FormulaValue l = Eval(*node.left);
        const FormulaValue r = Eval(*node.right);
        // Two texts compare by text; if either side is a number, the number fields are compared.
        const bool equal = (!l.IsNumber() && !r.IsNumber()) ? l.text == r.text : l.number == r.number;
        return FormulaValue::Number(equal ? 1.0 : 0.0);
    }
    case NodeKind::Not:
        return FormulaValue::Number(Eval(*node.right).number == 0.0 ? 1.0 : 0.0);
    case NodeKind::Absolute:
        return FormulaValue::Number(std::fabs(Eval(*node.left).number));
    case NodeKind::Number:
        return FormulaValue::Number(node.number);
    case NodeKind::Text:
        return FormulaValue::Text(node.text);
    case NodeKind::CellRef:
        return CellValue(CellKey{table_, node.row, node.column});
    case NodeKind::BracketName:
        return BracketValue(node.text);
    case NodeKind::Range:
    // Lists and ranges have no value of their own. Functions read them through CallFunction from
    // the FunctionFirst node.
    case NodeKind::ArgumentList:
    case NodeKind::EmptyList:
        return FormulaValue::Number(0.0);
    case NodeKind::FunctionFirst:
        return CallFunction(node);
    }
    return FormulaValue::Number(0.0);
}

FormulaValue CExpression::CellValue(const CellKey& cell)
{
    // A formula without a cell source, or a key naming no cell, reads 0.
    if (!services_.cells || !services_.cells->HasCell(cell))
        return FormulaValue::Number(0.0);
    return ValueOfText(services_.cells->ValueText(cell));
}

std::optional<CellKey> CExpression::ResolveName(std::string_view name)
{
    // The name is split with SplitAtLastAt into a table prefix and a cell reference. A bad
    // reference sets the invalid-reference code; a failed table lookup returns nothing without a
    // code.
    const auto [prefix, refText] = SplitAtLastAt(name);
    const auto ref = ParseCellRef(refText);
    if (!ref) {
        SetError(kFormulaInvalidReference);
        return std::nullopt;
    }
    const auto table = ResolveTable(prefix);
    if (!table)
        return std::nullopt;
    return CellKey{*table, ref->row, ref->column};
}

std::optional<FormulaTableId> CExpression::ResolveTable(std::string_view prefix)
{
    if (!services_.cells)
        return std::nullopt;
    const TableLookupResult found = FindTableByPrefix(*services_.cells, table_, prefix);
    // Only a missing sheet is reported to the user; other lookup failures just give no table.
    if (found.status == TableLookup::NoSheet) {
        Message(Gbk("工作表(") + found.sheet + Gbk(")不存在!"), PromptIcon::Error);
        return std::nullopt;
    }
    if (found.status != TableLookup::Found)
        return std::nullopt;
    return found.table;
}

FormulaValue CExpression::BracketValue(const GbkString& name)
{
    const auto cell = ResolveName(name.bytes());
    // An unresolved name reads as 0, like an empty cell.
    return cell ? CellValue(*cell) : FormulaValue::Number(0.0);
}

} // namespace lanmo
