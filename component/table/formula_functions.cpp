/*
 * Implements the formula language's built-in functions: the name table that the parser searches,
 * the numeric and text helpers, and the CExpression members that evaluate a function call node.
 * CallFunction sends SUM, AVERAGE, MAX, MIN and PRODUCT to Aggregate, which folds each argument
 * into one FormulaAggregate and expands ranges cell by cell through AddRange. Every other function
 * takes its arguments through ArgumentsOf and Eval. Domain errors are recorded with SetError, and
 * most wrong argument counts give 0. IF and DIGIT argument counts and ranges across tables also
 * send a message, and GETSUBFIELDVALUE builds a markup request for the host's field source.
 */
#include "component/table/formula_functions.h"

#include "component/table/expression.h"
#include "component/table/formula_refs.h"
#include "component/table/number_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace lanmo {

// A name's index here is what FindFormulaFunction returns and what a call node stores as its
// function (kind FunctionFirst + index), so reordering the names changes every function's code;
// the 53 names fill 0..52.
const std::array<std::string_view, kFormulaFunctionCount> kFormulaFunctionNames = {
    "ATAN", "SUM", "AVERAGE", "MAX", "MIN", "ABS", "SIN", "COS", "EXP", "SQRT",
    "LOG", "TAN", "CTAN", "ASIN", "ACOS", "INT", "PRODUCT", "SIGN", "POWER", "FACTOR",
    "MOD", "SINH", "COSH", "TANH", "FLOOR", "LN", "DEGREES", "RADIANS", "PI", "YEAR",
    "MONTH", "DAY", "CURDATE", "CHNYEAR", "CHNMONTH", "CHNDAY", "UPPER", "LOWER", "IF", "DIGIT",
    "CHECKMONTH", "CHECKDAY", "TOTALPAGENUM", "CURPAGEINDEX", "LEFT", "RIGHT", "LEN", "MID", "SLN", "SYD",
    "NPER", "PMT", "GETSUBFIELDVALUE",
};

// Linear search with exact byte comparison, so the caller must upper-case the name first: "SUM"
// gives 1, while "sum" gives nullopt.
std::optional<int> FindFormulaFunction(std::string_view upperName)
{
    for (int i = 0; i < kFormulaFunctionCount; ++i) {
        if (kFormulaFunctionNames[static_cast<std::size_t>(i)] == upperName)
            return i;
    }
    return std::nullopt;
}

// Rounds to the nearest integer with halves going away from zero rather than truncating: INT(2.5)
// is 3, INT(-2.5) is -3 and INT(2.4) is 2.
double FormulaInt(double x)
{
    return std::round(x);
}

// The result takes the divisor's sign: MOD(-7,3) = -7 - 3*floor(-2.33) = 2, and MOD(7,-3) = 7 -
// (-3)*(-3) = -2. A zero divisor gives 0 and sets no error.
double FormulaMod(double a, double b)
{
    if (b == 0.0)
        return 0.0;
    return a - b * std::floor(a / b);
}

// The argument is rounded and its sign dropped, so FACTOR(-3.6) gives 4! = 24, and 0 and 1 give 1.
// Above 170 the product would overflow a double; NaN also fails the test and becomes a domain
// error.
std::optional<double> FormulaFactor(double x)
{
    const double n = std::fabs(FormulaInt(x));
    if (!(n <= 170.0))
        return std::nullopt;
    double product = 1.0;
    for (int k = 2; k <= static_cast<int>(n); ++k)
        product *= k;
    return product;
}

namespace {

// A count given as a double, truncated and kept within int range.
long long SaturatedCount(double n)
{
    // NaN gives 0, and clamping to ±1e15 keeps the conversion to long long defined even for
    // infinities.
    if (std::isnan(n))
        return 0;
    const double limit = 1e15;
    return static_cast<long long>(std::trunc(std::clamp(n, -limit, limit)));
}

// Byte offsets of every character start, plus the end.
std::vector<std::size_t> CharacterOffsets(std::string_view text)
{
    // The result's size minus one is the character count. For "A中", whose second character takes
    // two bytes, the offsets are {0, 1, 3}.
    std::vector<std::size_t> offsets;
    GbkCharIterator it(text);
    GbkChar ch;
    while (it.Next(ch))
        offsets.push_back(ch.offset);
    offsets.push_back(text.size());
    return offsets;
}

// Counts are in characters, so a double-byte character is never split. First and count are clamped
// to the text, so any range works: "ABC" from 5 gives an empty text, and a negative first starts
// at 0.
GbkString Characters(std::string_view text, long long first, long long count)
{
    const std::vector<std::size_t> offsets = CharacterOffsets(text);
    const auto length = static_cast<long long>(offsets.size()) - 1;
    first = std::clamp(first, 0LL, length);
    count = std::clamp(count, 0LL, length - first);
    const std::size_t begin = offsets[static_cast<std::size_t>(first)];
    const std::size_t end = offsets[static_cast<std::size_t>(first + count)];
    return GbkString(std::string(text.substr(begin, end - begin)));
}

// Only single-byte characters are lowered, so a trailing byte of a double-byte character that
// happens to fall in 'A'..'Z' keeps its value.
std::string AsciiLower(std::string_view text)
{
    std::string out(text);
    GbkCharIterator it(text);
    GbkChar ch;
    while (it.Next(ch)) {
        char& c = out[ch.offset];
        if (ch.length == 1 && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

} // namespace

// A non-negative n counts integer digits leftward from the units digit, and a negative n counts
// fraction digits from the point. For the printed text "1234.5", n=0 gives "4", n=3 gives "1", n=4
// gives an empty text and n=-1 gives "5". The count is truncated, so 1.9 acts as 1.
GbkString FormulaDigit(double x, double n)
{
    const std::string printed = FormatFixed(x, -1).bytes();
    const std::size_t point = printed.find('.');
    const std::string integer = printed.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : printed.substr(point + 1);
    const long long m = SaturatedCount(n);
    long long index;
    const std::string* part;
    if (m >= 0) {
        part = &integer;
        index = static_cast<long long>(integer.size()) - m - 1;
    } else {
        part = &fraction;
        index = -m - 1;
    }
    if (index < 0 || index >= static_cast<long long>(part->size()))
        return {};
    return GbkString(std::string(1, (*part)[static_cast<std::size_t>(index)]));
}

GbkString FormulaLeft(std::string_view text, double n)
{
    return Characters(text, 0, SaturatedCount(n));
}

// The count is clamped to the length first, so the start never goes below 0: RIGHT("中文AB",3) is
// "文AB".
GbkString FormulaRight(std::string_view text, double n)
{
    const auto length = static_cast<long long>(GbkCharCount(text));
    const long long count = std::clamp(SaturatedCount(n), 0LL, length);
    return Characters(text, length - count, count);
}

// Start is a 0-based character index: MID("ABCDE",1,2) gives "BC".
GbkString FormulaMid(std::string_view text, double start, double n)
{
    return Characters(text, SaturatedCount(start), SaturatedCount(n));
}

// g is the payment over the rate, scaled by (1+rate) when type is non-zero. For rate 0.1, payment
// -100, present 500, future 0 and type 0: g = -1000, and g/(g+500) = 2, so the result is ln 2 / ln
// 1.1 ≈ 7.27 periods.
double FormulaNper(double rate, double payment, double present, double future, double type)
{
    const double g = type == 0.0 ? payment / rate : (1.0 + rate) * payment / rate;
    return std::log(g / (g + present + future)) / std::log(1.0 + rate);
}

// The two cases differ by a factor of (1+rate). For rate 0.1, 2 periods, present 100 and future 0:
// g = 1.21, type 0 gives 0.1*1.1*100/0.21 ≈ 52.38, and a non-zero type gives 0.1*1.21*100/0.21 ≈
// 57.62.
double FormulaPmt(double rate, double periods, double present, double future, double type)
{
    const double g = std::pow(1.0 + rate, periods);
    if (type != 0.0)
        return rate * g * (present - future / g) / (g - 1.0);
    return rate * std::pow(1.0 + rate, periods - 1.0) * (present - future / g) / (g - 1.0);
}

// The running state of SUM, AVERAGE, MAX, MIN and PRODUCT.
struct FormulaAggregate {
    // Product starts at 1, and min and max hold a value only once any is true. Count is a double
    // so that AddZeros can add the positions of very large ranges.
    double sum = 0.0;
    double product = 1.0;
    double count = 0.0;
    double min = 0.0;
    double max = 0.0;
    bool any = false;

    void Add(double x)
    {
        sum += x;
        product *= x;
        count += 1.0;
        // The first value sets both min and max, whatever its sign.
        if (!any || x < min)
            min = x;
        if (!any || x > max)
            max = x;
        any = true;
    }
    // Positions with no cell count as zeros.
    void AddZeros(double k)
    {
        // A single Add(0.0) is enough to bring the zeros into product (now 0), min and max, while
        // sum stays the same. The remaining k-1 positions only raise count, so k=3 adds 3 to
        // count.
        if (k <= 0.0)
            return;
        Add(0.0);
        count += k - 1.0;
    }
};

namespace {

// A null argument or "()" gives no arguments, an argument list gives its members, and any other
// single expression becomes the one argument.
std::vector<const FormulaNode*> ArgumentsOf(const FormulaNode* argument)
{
    std::vector<const FormulaNode*> args;
    if (!argument || argument->kind == NodeKind::EmptyList)
        return args;
    if (argument->kind == NodeKind::ArgumentList) {
        for (const auto& member : argument->arguments)
            args.push_back(member.get());
        return args;
    }
    args.push_back(argument);
    return args;
}

double NumberOfText(const GbkString& text)
{
    return ParseNumber(text).value;
}

// GBK trailing bytes are 0x40 or above, so a '<', '>' or '&' byte found here is always a character
// of its own.
bool HasMarkup(const GbkString& text)
{
    return text.bytes().find_first_of("<>&") != std::string::npos;
}

} // namespace

// A plain A1:B2 range has its corners resolved at parse time in the node's row and column fields
// for this expression's table. The bracket form keeps its two names as argument nodes, and these
// are split and resolved here.
bool CExpression::AddRange(const FormulaNode& range, FormulaAggregate& aggregate)
{
    FormulaTableId table = table_;
    int r1 = range.row, c1 = range.column, r2 = range.row2, c2 = range.column2;
    if (range.arguments.size() == 2) {
        const auto [prefix1, ref1] = SplitAtLastAt(range.arguments[0]->text.bytes());
        const auto [prefix2, ref2] = SplitAtLastAt(range.arguments[1]->text.bytes());
        // Both ends must carry the same prefix text before their last '@'. For "TAB1@A1" against
        // "TAB2@B3" the user gets a message and the function gives 0.
        if (prefix1 != prefix2) {
            Message(Gbk("只能在同一表格内进行区域运算!"), PromptIcon::Error);
            return false;
        }
        const auto from = ParseCellRef(ref1);
        const auto to = ParseCellRef(ref2);
        if (!from || !to) {
            SetError(kFormulaInvalidReference);
            return false;
        }
        const auto found = ResolveTable(prefix1);
        if (!found)
            return false;
        table = *found;
        r1 = from->row, c1 = from->column, r2 = to->row, c2 = to->column;
    }
    // The corners are normalized, so B2:A1 adds the same cells as A1:B2.
    if (r1 > r2)
        std::swap(r1, r2);
    if (c1 > c2)
        std::swap(c1, c2);
    // The count is taken in double so that huge ranges cannot overflow an int. It includes
    // positions outside the table.
    const double positions = (static_cast<double>(r2) - r1 + 1) * (static_cast<double>(c2) - c1 + 1);
    const FormulaCells* cells = services_.cells;
    const int rows = cells ? cells->RowCount(table) : 0;
    const int columns = cells ? cells->ColumnCount(table) : 0;
    // The loops are clipped to the table. Without cells, rows and columns are 0 and bottom is -1,
    // so the loop never reaches the null cells pointer.
    const int top = std::max(r1, 0), bottom = std::min(r2, rows - 1);
    const int left = std::max(c1, 0), right = std::min(c2, columns - 1);
    double inside = 0.0;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            const CellKey key{table, r, c};
            // A position covered by a merged cell adds a zero and still counts toward AVERAGE.
            aggregate.Add(cells->HasCell(key) ? NumberOfText(cells->ValueText(key)) : 0.0);
            inside += 1.0;
        }
    }
    // For A1:C3 on a 2×2 table: positions = 9 and inside = 4, so AddZeros(5) brings count to 9 and
    // AVERAGE divides the sum by 9.
    aggregate.AddZeros(positions - inside);
    return true;
}

// A text value adds whatever number it carries, usually 0. One range that cannot be used makes the
// whole function 0, even after other arguments were added.
FormulaValue CExpression::Aggregate(int function, const FormulaNode* argument)
{
    FormulaAggregate aggregate;
    for (const FormulaNode* member : ArgumentsOf(argument)) {
        if (member->kind == NodeKind::Range) {
            if (!AddRange(*member, aggregate))
                return FormulaValue::Number(0.0);
        } else {
            aggregate.Add(Eval(*member).number);
        }
    }
    switch (function) {
    case kFnSum: return FormulaValue::Number(aggregate.sum);
    case kFnProduct: return FormulaValue::Number(aggregate.product);
    case kFnAverage: return FormulaValue::Number(aggregate.sum / aggregate.count);
    case kFnMax: return FormulaValue::Number(aggregate.any ? aggregate.max : 0.0);
    // The default case serves MIN. MAX and MIN over no values give 0.
    default: return FormulaValue::Number(aggregate.any ? aggregate.min : 0.0);
    }
}

FormulaValue CExpression::FieldValue(const std::vector<const FormulaNode*>& args)
{
    // Exactly three arguments are needed (table, field and record index), and a field source must
    // be present; otherwise the result is 0.
    if (args.size() != 3 || !services_.fields)
        return FormulaValue::Number(0.0);
    const GbkString table = TextOf(Eval(*args[0]));
    const GbkString field = TextOf(Eval(*args[1]));
    const double index = Eval(*args[2]).number;
    // The names travel inside the request's markup: one that could open or
    // close an element is refused rather than passed on.
    if (HasMarkup(table) || HasMarkup(field))
        return FormulaValue::Number(0.0);
    std::string condition = services_.fields->RecordCondition().bytes();
    const auto first = condition.find_first_not_of(" \t\r\n");
    const auto last = condition.find_last_not_of(" \t\r\n");
    // The record condition is trimmed of surrounding spaces, tabs and line breaks. An all-blank
    // condition becomes empty.
    condition = first == std::string::npos ? std::string() : condition.substr(first, last - first + 1);
    // For table "T", field "F" and condition "c", the request is
    // <Input><TableName>T</TableName><FieldName>F</FieldName><SQLWhere>c</SQLWhere><RecordIndex>…</RecordIndex></Input>,
    // with the index as FormatFixed(index, -1) prints it.
    const GbkString request = GbkString("<Input><TableName>") + table + GbkString("</TableName><FieldName>")
                              + field + GbkString("</FieldName><SQLWhere>") + GbkString(condition)
                              + GbkString("</SQLWhere><RecordIndex>") + FormatFixed(index, -1)
                              + GbkString("</RecordIndex></Input>");
    // The answer goes through ValueOfText, so a numeric or empty answer becomes a number and any
    // other answer stays text.
    return ValueOfText(services_.fields->RequestFieldValue(request));
}

FormulaValue CExpression::CallFunction(const FormulaNode& node)
{
    const int function = node.function;
    // The arguments hang at left: a single expression, an ArgumentList, an EmptyList or nothing.
    const FormulaNode* argument = node.left.get();
    switch (function) {
    case kFnSum:
    case kFnAverage:
    case kFnMax:
    case kFnMin:
    case kFnProduct:
        return Aggregate(function, argument);
    default:
        break;
    }

    const std::vector<const FormulaNode*> args = ArgumentsOf(argument);
    // x() evaluates the argument anew on each call, so each case below calls it only once.
    const auto x = [&] { return argument ? Eval(*argument).number : 0.0; };
    const auto number = [](double v) { return FormulaValue::Number(v); };
    const auto domainError = [&] {
        SetError(kFormulaDomainError);
        return FormulaValue::Number(0.0);
    };
    // An empty clock falls back to the machine's local date.
    const auto today = [&] { return services_.clock ? services_.clock() : LocalToday(); };
    const auto argNumber = [&](std::size_t i) { return Eval(*args[i]).number; };
    const auto argText = [&](std::size_t i) { return TextOf(Eval(*args[i])); };
    // With 5 pages and first page number 1, TOTALPAGENUM gives 5. When the first page is
    // unnumbered, index 0 gives the first page number, later indices are one lower (index 4 gives
    // 4), and TOTALPAGENUM gives 4.
    const auto pageNumber = [&](bool last) {
        if (!services_.cells)
            return 0.0;
        const FormulaPageInfo page = services_.cells->PageInfo(table_);
        if (!page.hasPage)
            return 0.0;
        const int i = last ? std::max(page.pageCount - 1, 0) : page.pageIndex;
        if (i == 0 && page.firstPageUnnumbered)
            return static_cast<double>(page.firstPageNumber);
        return static_cast<double>(i + page.firstPageNumber - (page.firstPageUnnumbered ? 1 : 0));
    };

    switch (function) {
    case kFnAtan: return number(std::atan(x()));
    case kFnAbs: return number(std::fabs(x()));
    case kFnSin: return number(std::sin(x()));
    case kFnCos: return number(std::cos(x()));
    case kFnExp: return number(std::exp(x()));
    // A negative argument to SQRT, or a non-positive argument to LOG or LN, records a domain error
    // and gives 0.
    case kFnSqrt: {
        const double v = x();
        return v < 0.0 ? domainError() : number(std::sqrt(v));
    }
    case kFnLog: {
        const double v = x();
        return v <= 0.0 ? domainError() : number(std::log10(v));
    }
    case kFnLn: {
        const double v = x();
        return v <= 0.0 ? domainError() : number(std::log(v));
    }
    case kFnTan: return number(std::tan(x()));
    case kFnCtan: return number(1.0 / std::tan(x()));
    case kFnAsin: return number(std::asin(x()));
    case kFnAcos: return number(std::acos(x()));
    case kFnInt: return number(FormulaInt(x()));
    case kFnSign: {
        const double v = x();
        return number(v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0));
    }
    // A single argument that is not a list gives 1. A zero base gives 0 for every exponent, so
    // POWER(0,0) is 0 and a negative exponent never yields infinity.
    case kFnPower: {
        if (!argument || argument->kind != NodeKind::ArgumentList)
            return number(1.0);
        const double base = argNumber(0);
        const double exponent = argNumber(1);
        return number(base == 0.0 ? 0.0 : std::pow(base, exponent));
    }
    case kFnFactor: {
        const auto factor = FormulaFactor(x());
        return factor ? number(*factor) : domainError();
    }
    case kFnMod:
        if (args.size() != 2)
            return number(0.0);
        return number(FormulaMod(argNumber(0), argNumber(1)));
    case kFnSinh: return number(std::sinh(x()));
    case kFnCosh: return number(std::cosh(x()));
    case kFnTanh: return number(std::tanh(x()));
    case kFnFloor: return number(std::floor(x()));
    // These are 180/π and π/180.
    case kFnDegrees: return number(x() * 57.29577951307855);
    case kFnRadians: return number(x() * 0.017453292519944444);
    case kFnPi: return number(3.141592653589793);
    case kFnYear: return number(today().year);
    case kFnMonth: return number(today().month);
    case kFnDay: return number(today().day);
    // Year, month and day are joined with "/" and no zero padding, so month 3 prints as "3".
    case kFnCurDate: {
        const FormulaDate d = today();
        return FormulaValue::Text(GbkString(std::to_string(d.year) + "/" + std::to_string(d.month) + "/"
                                            + std::to_string(d.day)));
    }
    case kFnChnYear:
        return ValueOfText(ChineseDigits(GbkString(std::to_string(today().year)), false));
    case kFnChnMonth:
    case kFnCheckMonth:
    case kFnChnDay:
    // The month or day number is converted with ChineseNumber in Capital mode. CHECKMONTH and
    // CHECKDAY put "零" before values under 10, so 3 gets the prefix while 10 to 31 do not.
    case kFnCheckDay: {
        const bool month = function == kFnChnMonth || function == kFnCheckMonth;
        const FormulaDate d = today();
        const int n = month ? d.month : d.day;
        GbkString text = ChineseNumber(GbkString(std::to_string(n)), ChineseNumberMode::Capital);
        if ((function == kFnCheckMonth || function == kFnCheckDay) && n < 10)
            text = Gbk("零") + text;
        return ValueOfText(std::move(text));
    }
    // With no argument the result is an empty text. A numeric argument is first printed through
    // TextOf.
    case kFnUpper:
        return FormulaValue::Text(GbkString(GbkAsciiUpper(TextOf(argument ? Eval(*argument) : FormulaValue{}).bytes())));
    case kFnLower:
        return FormulaValue::Text(GbkString(AsciiLower(TextOf(argument ? Eval(*argument) : FormulaValue{}).bytes())));
    // Only the chosen branch is evaluated, so an error in the other branch never occurs. The
    // condition holds only for a number above 0, so negatives and text (number usually 0) choose
    // the third argument.
    case kFnIf:
        if (args.size() != 3 || !argument || argument->kind != NodeKind::ArgumentList) {
            Message(Gbk("If函数里的参数数目不为3！"), PromptIcon::Error);
            return number(0.0);
        }
        return argNumber(0) > 0.0 ? Eval(*args[1]) : Eval(*args[2]);
    case kFnDigit: {
        if (args.size() != 2 || !argument || argument->kind != NodeKind::ArgumentList) {
            Message(Gbk("Digit函数里的参数数目不为2！"), PromptIcon::Error);
            return number(0.0);
        }
        // The value is evaluated before the position. The digit text goes through ValueOfText, so
        // a digit comes back as a number.
        const double value = argNumber(0);
        return ValueOfText(FormulaDigit(value, argNumber(1)));
    }
    case kFnTotalPageNum: return number(pageNumber(true));
    case kFnCurPageIndex: return number(pageNumber(false));
    case kFnLeft:
    case kFnRight: {
        if (args.size() != 2)
            return number(0.0);
        const GbkString text = argText(0);
        const double n = argNumber(1);
        return FormulaValue::Text(function == kFnLeft ? FormulaLeft(text.bytes(), n) : FormulaRight(text.bytes(), n));
    }
    case kFnMid: {
        if (args.size() != 3)
            return number(0.0);
        const GbkString text = argText(0);
        const double start = argNumber(1);
        return FormulaValue::Text(FormulaMid(text.bytes(), start, argNumber(2)));
    }
    // LEN counts characters, not bytes: "中A" gives 2.
    case kFnLen:
        if (args.size() != 1)
            return number(0.0);
        return number(static_cast<double>(GbkCharCount(argText(0).bytes())));
    // SLN(1000,100,9) gives (1000-100)/9 = 100. A zero life gives 0.
    case kFnSln: {
        if (args.size() != 3)
            return number(0.0);
        const double cost = argNumber(0), salvage = argNumber(1), life = argNumber(2);
        return number(life == 0.0 ? 0.0 : (cost - salvage) / life);
    }
    // For cost 1000, salvage 100 and life 3, the divisor is 3*4/2 = 6. Period 1 gives 900*3/6 =
    // 450, and period 3 gives 900*1/6 = 150.
    case kFnSyd: {
        if (args.size() != 4)
            return number(0.0);
        const double cost = argNumber(0), salvage = argNumber(1), life = argNumber(2), period = argNumber(3);
        const double divisor = life * (life + 1.0) / 2.0;
        return number(divisor == 0.0 ? 0.0 : (cost - salvage) * (life - period + 1.0) / divisor);
    }
    case kFnNper:
    case kFnPmt: {
        // The future value and type are optional and default to 0. Fewer than 3 or more than 5
        // arguments give 0.
        if (args.size() < 3 || args.size() > 5)
            return number(0.0);
        const double a = argNumber(0), b = argNumber(1), c = argNumber(2);
        const double future = args.size() > 3 ? argNumber(3) : 0.0;
        const double type = args.size() > 4 ? argNumber(4) : 0.0;
        return number(function == kFnNper ? FormulaNper(a, b, c, future, type) : FormulaPmt(a, b, c, future, type));
    }
    case kFnGetSubFieldValue:
        return FieldValue(args);
    // A function number outside the known cases gives 0.
    default:
        return number(0.0);
    }
}

} // namespace lanmo
