#include "component/table/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>

namespace lanmo {

namespace {

constexpr int kMaxPlaces = 30;
// Decimals printed when a caller asks for as many as needed.
constexpr int kAsNeededPlaces = 6;
// 兆 (10^12) is the largest unit, so sixteen integer digits are the most
// that Chinese numerals can say.
constexpr std::size_t kMaxChineseDigits = 16;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view TrimWhiteSpace(std::string_view s)
{
    while (!s.empty() && IsWhiteSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsWhiteSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// A number text as the readers want it: white space at the ends and every
// "," removed.
std::string PlainNumber(std::string_view text)
{
    std::string plain;
    for (const char c : TrimWhiteSpace(text))
        if (c != ',')
            plain += c;
    return plain;
}

// The first 17 significant digits of |value| (correctly rounded from its
// exact binary value) and the power of ten of the first of them.
struct SignificantDigits {
    std::string digits;
    int top = 0;
};

SignificantDigits SeventeenDigits(double magnitude)
{
    // d.dddddddddddddddde±XX: 17 digits in all.
    char buf[40];
    const std::to_chars_result r =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 16);
    const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t e = text.find('e');
    SignificantDigits out;
    out.digits.reserve(17);
    for (const char c : text.substr(0, e))
        if (IsDigit(c))
            out.digits += c;
    std::string_view exponent = text.substr(e + 1);
    const bool negative = exponent.front() == '-';
    exponent.remove_prefix(1);   // always signed, and from_chars reads no '+'
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), out.top);
    if (negative)
        out.top = -out.top;
    return out;
}

// Cuts the digits after the place 10^-places and rounds half away from zero
// on the first digit cut off (the sign is handled by the caller).
void RoundToPlaces(SignificantDigits& n, int places)
{
    const int keep = n.top + places + 1;
    if (keep >= static_cast<int>(n.digits.size()))
        return;
    if (keep < 0) {
        n.digits.clear();   // every digit lies below half a unit of the last place
        return;
    }
    const bool up = n.digits[static_cast<std::size_t>(keep)] >= '5';
    n.digits.resize(static_cast<std::size_t>(keep));
    if (!up)
        return;
    for (std::size_t i = n.digits.size(); i-- > 0;) {
        if (n.digits[i] != '9') {
            ++n.digits[i];
            return;
        }
        n.digits[i] = '0';
    }
    n.digits.insert(n.digits.begin(), '1');   // 9.99 -> 10.0
    ++n.top;
}

// Six decimals without their trailing zeros: 12.500000 -> 12.5, 12.000000 -> 12.
void TrimFraction(std::string& text)
{
    const std::size_t point = text.find('.');
    if (point == std::string::npos || point == 0)
        return;
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
}

// One kind of Chinese numerals, two GBK bytes a character.
struct Numerals {
    GbkString digits;   // 零 to 玖
    GbkString units;    // 拾佰仟万亿兆

    static std::string_view Character(const GbkString& text, std::size_t index)
    {
        return std::string_view(text.bytes()).substr(2 * index, 2);
    }
    std::string_view Digit(char c) const { return Character(digits, static_cast<std::size_t>(c - '0')); }
    std::string_view Zero() const { return Digit('0'); }
    // 拾, 佰, 仟 for places 1 to 3 of a group of four digits.
    std::string_view Place(int place) const { return Character(units, static_cast<std::size_t>(place - 1)); }
    // 万, 亿, 兆 for the groups of four digits 1 to 3 (counted from the right, from 0).
    std::string_view Group(int group) const { return Character(units, static_cast<std::size_t>(group + 2)); }
};

const Numerals& NumeralsFor(bool common)
{
    static const Numerals capital{Gbk("零壹贰叁肆伍陆柒捌玖"), Gbk("拾佰仟万亿兆")};
    static const Numerals lower{Gbk("○一二三四五六七八九"), Gbk("十百千万亿兆")};
    return common ? lower : capital;
}

// The integer digits (no leading zeros) in numerals, read in groups of four
// from the left, each group followed by its unit (万, 亿, 兆) unless it is
// all zeros. A run of zeros is read as one zero when a digit follows it; the
// zeros that end a group are carried by its unit, but a group of zeros
// between two others still needs its zero: 100002345 is 壹亿零贰仟叁佰肆拾伍.
std::string IntegerNumerals(std::string_view digits, const Numerals& n)
{
    std::string out;
    bool zeroPending = false;
    const std::size_t count = digits.size();
    for (std::size_t group = (count + 3) / 4; group-- > 0;) {
        const std::size_t end = count - 4 * group;
        const std::size_t begin = end >= 4 ? end - 4 : 0;
        const std::string_view g = digits.substr(begin, end - begin);
        const std::size_t last = g.find_last_not_of('0');
        if (last == std::string_view::npos) {
            zeroPending = zeroPending || !out.empty();
            continue;
        }
        for (std::size_t k = 0; k <= last; ++k) {
            if (g[k] == '0') {
                zeroPending = zeroPending || !out.empty();
                continue;
            }
            if (zeroPending)
                out += n.Zero();
            zeroPending = false;
            out += n.Digit(g[k]);
            const int place = static_cast<int>(g.size() - 1 - k);
            if (place > 0)
                out += n.Place(place);
        }
        if (group > 0)
            out += n.Group(static_cast<int>(group));
    }
    return out;
}

// An amount in 元, 角 and 分 after the integer numerals. Only the first two
// fraction digits count, and the second only when it is not 0.
std::string MoneyNumerals(std::string_view integer, std::string_view fraction, const Numerals& n)
{
    static const std::string kYuan = Gbk("元").bytes();
    static const std::string kJiao = Gbk("角").bytes();
    static const std::string kFen = Gbk("分").bytes();
    static const std::string kWhole = Gbk("整").bytes();

    const char jiao = fraction.empty() ? '0' : fraction[0];
    const char fen = fraction.size() >= 2 ? fraction[1] : '0';
    std::string out = IntegerNumerals(integer, n);
    const bool hasYuan = !out.empty();
    if (hasYuan)
        out += kYuan;
    if (jiao == '0' && fen == '0') {
        if (!hasYuan)
            out = std::string(n.Zero()) + kYuan;
        return out + kWhole;
    }
    if (jiao != '0') {
        if (hasYuan && integer.back() == '0')
            out += n.Zero();   // 10.5: 壹拾元零伍角整
        out += n.Digit(jiao);
        out += kJiao;
        if (fen == '0')
            return out + kWhole;
    } else if (hasYuan) {
        out += n.Zero();   // 12.05: 壹拾贰元零伍分
    }
    out += n.Digit(fen);
    out += kFen;
    return out;
}

} // namespace

bool IsNumberText(std::string_view text)
{
    std::string_view s = TrimWhiteSpace(text);
    if (!s.empty() && s.front() == '-')
        s.remove_prefix(1);
    // From the right: a "," must stand exactly three digits left of the
    // point or of the "," after it, never first and never right of the point.
    bool digit = false;
    bool point = false;
    bool comma = false;
    std::size_t boundary = s.size();
    for (std::size_t i = s.size(); i-- > 0;) {
        const char c = s[i];
        if (IsDigit(c)) {
            digit = true;
        } else if (c == '.') {
            if (point || comma)
                return false;
            point = true;
            boundary = i;
        } else if (c == ',') {
            if (i + 4 != boundary || i == 0)
                return false;
            comma = true;
            boundary = i;
        } else {
            return false;
        }
    }
    return digit;
}

ParsedNumber ParseNumber(std::string_view text)
{
    if (!IsNumberText(text))
        return {};
    const std::string plain = PlainNumber(text);
    const std::size_t point = plain.find('.');
    ParsedNumber result;
    const std::from_chars_result r = std::from_chars(plain.data(), plain.data() + plain.size(), result.value);
    if (r.ec == std::errc::result_out_of_range) {
        // Without an exponent, a text too large has a non-zero integer digit;
        // one too small has none.
        const bool large = plain.find_first_of("123456789") < std::min(point, plain.size());
        const double magnitude = large ? std::numeric_limits<double>::infinity() : 0.0;
        result.value = plain.front() == '-' ? -magnitude : magnitude;
    }
    if (point == std::string::npos)
        result.kind = result.value > kLargeIntegerLimit ? NumberKind::LargeInteger : NumberKind::Integer;
    else
        result.kind = plain.size() - point - 1 >= 7 ? NumberKind::LongDecimal : NumberKind::Decimal;
    return result;
}

int DecimalsOf(std::string_view text)
{
    if (!IsNumberText(text))
        return -1;
    const std::string_view s = TrimWhiteSpace(text);
    const std::size_t point = s.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(s.size() - point - 1);
}

GbkString FormatFixed(double value, int places)
{
    if (!std::isfinite(value))
        return {};
    const bool asNeeded = places < 0;
    places = asNeeded ? kAsNeededPlaces : std::min(places, kMaxPlaces);

    SignificantDigits n = SeventeenDigits(std::fabs(value));
    RoundToPlaces(n, places);
    std::string text;
    const bool shown = n.digits.find_first_not_of('0') != std::string::npos;
    if (std::signbit(value) && shown)
        text += '-';
    for (int p = std::max(n.top, 0); p >= -places; --p) {
        if (p == -1)
            text += '.';
        const int i = n.top - p;
        text += i >= 0 && i < static_cast<int>(n.digits.size()) ? n.digits[static_cast<std::size_t>(i)] : '0';
    }
    if (asNeeded)
        TrimFraction(text);
    return GbkString(std::move(text));
}

GbkString InsertThousandsSeparators(std::string_view text)
{
    if (text.empty() || text.find(',') != std::string_view::npos || text.find('-', 1) != std::string_view::npos)
        return GbkString(std::string(text));
    const std::size_t end = std::min(text.find('.'), text.size());
    std::size_t begin = end;
    while (begin > 0 && IsDigit(text[begin - 1]))
        --begin;
    std::string out(text.substr(0, begin));
    for (std::size_t i = begin; i < end; ++i) {
        if (i > begin && (end - i) % 3 == 0)
            out += ',';
        out += text[i];
    }
    out += text.substr(end);
    return GbkString(std::move(out));
}

GbkString ChineseNumber(std::string_view text, ChineseNumberMode mode)
{
    if (!IsNumberText(text) || TrimWhiteSpace(text).front() == '-')
        return {};
    const std::string plain = PlainNumber(text);
    std::string_view integer = plain;
    std::string_view fraction;
    if (const std::size_t point = plain.find('.'); point != std::string::npos) {
        integer = integer.substr(0, point);
        fraction = std::string_view(plain).substr(point + 1);
        const std::size_t last = fraction.find_last_not_of('0');
        fraction = last == std::string_view::npos ? std::string_view() : fraction.substr(0, last + 1);
    }
    const std::size_t first = integer.find_first_not_of('0');
    integer = first == std::string_view::npos ? std::string_view() : integer.substr(first);
    if (integer.size() > kMaxChineseDigits)
        return {};

    const Numerals& n = NumeralsFor(mode == ChineseNumberMode::Common);
    if (mode == ChineseNumberMode::Money)
        return GbkString(MoneyNumerals(integer, fraction, n));
    std::string out = IntegerNumerals(integer, n);
    if (out.empty())
        out = n.Zero();   // 0 is 零 and 0.5 is 零.伍, never an empty text
    if (!fraction.empty()) {
        out += '.';
        for (const char c : fraction)
            out += n.Digit(c);
    }
    return GbkString(std::move(out));
}

GbkString ChineseDigits(std::string_view text, bool lowercase)
{
    const Numerals& n = NumeralsFor(lowercase);
    std::string out;
    for (const char c : text)
        if (IsDigit(c))
            out += n.Digit(c);
    return GbkString(std::move(out));
}

GbkString ChineseDigit(char c, bool lowercase)
{
    if (!IsDigit(c))
        return {};
    return GbkString(std::string(NumeralsFor(lowercase).Digit(c)));
}

GbkString CurrencySymbol(int index)
{
    static const GbkString symbols[] = {GbkString(), Gbk("￥"), Gbk("＄"), Gbk("US＄"), Gbk("\\"), Gbk("￡")};
    return index >= 0 && index < static_cast<int>(std::size(symbols)) ? symbols[index] : GbkString();
}

GbkString AmountText(std::string_view valueText, double value, int places, bool separators)
{
    GbkString text = places < 0 ? GbkString(std::string(valueText)) : FormatFixed(value, places);
    return separators ? InsertThousandsSeparators(text) : text;
}

GbkString SignedChineseNumber(std::string_view text, ChineseNumberMode mode)
{
    if (!IsNumberText(text))
        return {};
    std::string_view number = TrimWhiteSpace(text);
    const bool negative = number.front() == '-';
    if (negative)
        number.remove_prefix(1);
    GbkString out;
    if (negative && number.find_first_of("123456789") != std::string_view::npos)
        out = Gbk("负");
    out += ChineseNumber(number, mode);
    return out;
}

} // namespace lanmo
