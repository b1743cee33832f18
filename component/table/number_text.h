#pragma once
// The number-text routines that cell value formats, formulas, table
// operations and charts share: recognising and reading a number text,
// fixed-point text, thousands separators and Chinese numerals.
//
// Text in and out is GBK bytes. Working byte by byte is safe: a GBK trail
// byte is never below 0x40, so it is never a digit, ".", ",", "-" or white
// space. Nothing here depends on the C library's locale (no printf, no
// strtod): a number reads and prints the same on every machine.

#include "platform/gbk.h"

#include <string_view>

namespace lanmo {

// What ParseNumber found, numbered as the table code counts the kinds.
enum class NumberKind {
    NotNumber = 0,
    Integer = 1,
    LargeInteger = 2,   // an integer above kLargeIntegerLimit
    Decimal = 3,
    LongDecimal = 4,    // seven or more characters after the point
};

inline constexpr double kLargeIntegerLimit = 300000000.0;

struct ParsedNumber {
    NumberKind kind = NumberKind::NotNumber;
    double value = 0.0;

    bool IsNumber() const { return kind != NumberKind::NotNumber; }
};

// True for an optional leading "-", digits with at most one ".", and ","
// only between groups of three digits left of the point (1234,567 is a
// number: the first group may be longer). At least one digit is required.
// White space at both ends is ignored; none inside, no "+", no exponent.
bool IsNumberText(std::string_view text);

// The text's number and kind; {NotNumber, 0} when IsNumberText refuses it.
// A number too large for a double reads as an infinity, one too small as 0.
ParsedNumber ParseNumber(std::string_view text);

// Digits after the point: 0 without a point, -1 when the text is not a number.
int DecimalsOf(std::string_view text);

// The value with `places` decimals (at most 30). Negative places mean as
// many as needed: six decimals with trailing zeros and a bare point removed.
// Digits come from the value's first 17 significant decimal digits, rounded
// half away from zero at the last place shown (0.125 with 2 places is
// "0.13"). A value that shows only zeros has no minus sign; an infinity or
// NaN gives an empty text.
GbkString FormatFixed(double value, int places);

// "," before every third digit of the integer part (the digits just left of
// the point, or of the end). A text that is empty, already has a ",", or has
// a "-" other than at its start comes back unchanged.
GbkString InsertThousandsSeparators(std::string_view text);

enum class ChineseNumberMode {
    Capital = 0,   // 壹贰叁 with 拾佰仟
    Common = 1,    // 一二三 with 十百千
    Money = 2,     // capital numerals as an amount in 元, 角 and 分
};

// The number in Chinese numerals: 1002 is 壹仟零贰, 10 in common numerals
// 一十, 3.14 in common numerals 三.一四, 10.05 as money 壹拾元零伍分. Zeros
// inside are read as one 零 (○ in common numerals); a zero just before 万,
// 亿 or 兆 is carried by that unit. Money shows at most 角 and 分 (further
// digits are dropped, not rounded) and ends in 整 when it has no 分.
// Empty for anything but a number text without "-", and for more than 16
// integer digits.
GbkString ChineseNumber(std::string_view text, ChineseNumberMode mode);

// Every digit of the text as its numeral (common when `lowercase`, else
// capital), everything else dropped: 2024 gives 二○二四.
GbkString ChineseDigits(std::string_view text, bool lowercase);

// The numeral for '0'..'9'; empty for any other character.
GbkString ChineseDigit(char c, bool lowercase);

// What the value formats of table cells build their display text from.

// The currency symbol of the money and accounting formats by its index:
// 1 ￥, 2 ＄, 3 US＄, 4 \, 5 ￡; empty for 0 (none) and any other index.
GbkString CurrencySymbol(int index);

// The number part of an amount: the cell's value text itself when `places`
// is negative, else `value` with `places` decimals; then thousands
// separators when `separators`.
GbkString AmountText(std::string_view valueText, double value, int places, bool separators);

// A number text in Chinese numerals with its sign: a leading "-" becomes 负
// in front (-12.3 as money is 负壹拾贰元叁角整); a zero has no sign. Empty
// when the text is not a number; only 负 when the numerals are empty.
GbkString SignedChineseNumber(std::string_view text, ChineseNumberMode mode);

// The same routines for model text as it is held.
inline bool IsNumberText(const GbkString& text) { return IsNumberText(std::string_view(text.bytes())); }
inline ParsedNumber ParseNumber(const GbkString& text) { return ParseNumber(std::string_view(text.bytes())); }
inline int DecimalsOf(const GbkString& text) { return DecimalsOf(std::string_view(text.bytes())); }
inline GbkString InsertThousandsSeparators(const GbkString& text)
{
    return InsertThousandsSeparators(std::string_view(text.bytes()));
}
inline GbkString ChineseNumber(const GbkString& text, ChineseNumberMode mode)
{
    return ChineseNumber(std::string_view(text.bytes()), mode);
}
inline GbkString ChineseDigits(const GbkString& text, bool lowercase)
{
    return ChineseDigits(std::string_view(text.bytes()), lowercase);
}

} // namespace lanmo
