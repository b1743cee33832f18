// The number-text routines: which texts are numbers and what they read as,
// fixed-point text with its rounding, thousands separators and Chinese
// numerals. Chinese results are compared as Unicode after converting the
// GBK bytes back, so a wrong byte shows as a wrong character.

#include "component/table/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace lanmo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(NumberText, RecognisesNumberTexts)
{
    struct Case {
        const char* text;
        bool number;
    };
    const Case cases[] = {
        {"1,234", true},
        {"12,345.6", true},
        {"1234,567", true},   // only the groups right of a "," need three digits
        {"12,345,678", true},
        {"-0.5", true},
        {"-.5", true},
        {".5", true},
        {"5.", true},
        {"  42  ", true},
        {"\t7\r\n", true},
        {"12,34", false},
        {"1,23", false},
        {"1,2345", false},
        {"1,,234", false},
        {"1234,.5", false},
        {"1.2.3", false},
        {"-", false},
        {"--5", false},
        {"5-", false},
        {"1-2", false},
        {"+5", false},
        {"1e3", false},
        {"1 000", false},
        {"", false},
        {"   ", false},
        // A number needs a digit.
        {".", false},
        {"-.", false},
        {" . ", false},
        // A "," never stands first or right of the point.
        {",", false},
        {",123", false},
        {"-,123", false},
        {",123.5", false},
        {"1.234,567", false},
        {".,123", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNumberText(c.text), c.number) << '"' << c.text << '"';

    // Double-byte characters are never digits, even when a byte of theirs
    // looks like one in another code page.
    EXPECT_FALSE(IsNumberText(Gbk("１２")));
    EXPECT_FALSE(IsNumberText(Gbk("￥12")));
    EXPECT_TRUE(IsNumberText(GbkString(std::string("1,234.5"))));
}

TEST(NumberText, RecognisesExactlyTheNumberGrammar)
{
    // Random texts over the characters that matter, checked against the
    // grammar written out: an optional "-", either digits or a first group
    // followed by ",ddd" groups, an optional point with digits, and at least
    // one digit somewhere.
    const std::regex grammar(R"(\s*-?(\d+(,\d{3})+|\d*)(\.\d*)?\s*)");
    const std::regex digit(R"(\d)");
    const std::string alphabet = "0123456789000111,,,...--  ";
    std::mt19937 random(14);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int length = static_cast<int>(random() % 10);
        for (int k = 0; k < length; ++k)
            text += alphabet[random() % alphabet.size()];
        const bool expected = std::regex_match(text, grammar) && std::regex_search(text, digit);
        ASSERT_EQ(IsNumberText(text), expected) << '"' << text << '"';
    }
}

TEST(NumberText, ParsesNumberTexts)
{
    struct Case {
        const char* text;
        NumberKind kind;
        double value;
    };
    const Case cases[] = {
        {"42", NumberKind::Integer, 42},
        {" -17 ", NumberKind::Integer, -17},
        {"300000000", NumberKind::Integer, 300000000},
        {"300000001", NumberKind::LargeInteger, 300000001},
        {"300,000,001", NumberKind::LargeInteger, 300000001},
        {"-400000000", NumberKind::Integer, -400000000},
        {"1,234,567.5", NumberKind::Decimal, 1234567.5},
        {"5.", NumberKind::Decimal, 5},
        {"-.5", NumberKind::Decimal, -0.5},
        {"0.1", NumberKind::Decimal, 0.1},
        {"3.141592", NumberKind::Decimal, 3.141592},
        {"3.1415926", NumberKind::LongDecimal, 3.1415926},
        {"0.3000000", NumberKind::LongDecimal, 0.3},
        {"abc", NumberKind::NotNumber, 0},
        {"12,34", NumberKind::NotNumber, 0},
        {".", NumberKind::NotNumber, 0},
        {"", NumberKind::NotNumber, 0},
    };
    for (const Case& c : cases) {
        const ParsedNumber n = ParseNumber(c.text);
        EXPECT_EQ(n.kind, c.kind) << c.text;
        EXPECT_EQ(n.value, c.value) << c.text;   // exact: the nearest double
        EXPECT_EQ(n.IsNumber(), c.kind != NumberKind::NotNumber) << c.text;
    }

    // Beyond the range of a double: too large reads as an infinity, too
    // small as zero; both are still numbers.
    const std::string huge = "1" + std::string(400, '0');
    EXPECT_EQ(ParseNumber(huge).kind, NumberKind::LargeInteger);
    EXPECT_EQ(ParseNumber(huge).value, kInf);
    EXPECT_EQ(ParseNumber("-" + huge).value, -kInf);
    const std::string tiny = "0." + std::string(400, '0') + "1";
    EXPECT_EQ(ParseNumber(tiny).kind, NumberKind::LongDecimal);
    EXPECT_EQ(ParseNumber(tiny).value, 0.0);
}

TEST(NumberText, CountsDecimals)
{
    struct Case {
        const char* text;
        int decimals;
    };
    const Case cases[] = {
        {"12.345", 3}, {"12", 0},   {"5.", 0},      {"-.5", 1},   {" 1,234.50 ", 2},
        {"abc", -1},   {"", -1},    {"1.2.3", -1},  {"12,34", -1}, {".", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecimalsOf(c.text), c.decimals) << '"' << c.text << '"';
}

TEST(NumberText, FormatsFixedPoint)
{
    struct Case {
        double value;
        int places;
        const char* text;
    };
    const Case cases[] = {
        // Seventeen significant digits, then half away from zero: an exact
        // binary tie rounds up, where printf would round it to even.
        {0.125, 2, "0.13"},
        {2.5, 0, "3"},
        {0.5, 0, "1"},
        {12.5, 0, "13"},
        {-2.5, 0, "-3"},
        {-0.125, 2, "-0.13"},
        {0.1, 20, "0.10000000000000001000"},
        {0.1 + 0.2, 17, "0.30000000000000004"},
        {1e23, 0, "99999999999999992000000"},
        // Below the tie in binary stays below.
        {1.005, 2, "1.00"},
        {9.995, 2, "9.99"},
        // Carries through every digit.
        {9.9951, 2, "10.00"},
        {999.5, 0, "1000"},
        {0.96, 1, "1.0"},
        {0.05, 0, "0"},
        {0.0, 3, "0.000"},
        {1234567.891, 2, "1234567.89"},
        {-1234.5, 2, "-1234.50"},
        {5e-324, 2, "0.00"},
        // As many decimals as needed: six, without trailing zeros.
        {2.5, -1, "2.5"},
        {3, -1, "3"},
        {12.0, -1, "12"},
        {0.1 + 0.2, -1, "0.3"},
        {1.0 / 3, -1, "0.333333"},
        {0.0000015, -1, "0.000002"},
        {1e-7, -1, "0"},
        {1e20, -1, "100000000000000000000"},
        {-1234.5, -1, "-1234.5"},
        {12.5, -2, "12.5"},
        // At most thirty places.
        {1.0 / 3, 30, "0.333333333333333310000000000000"},
        {1.0 / 3, 31, "0.333333333333333310000000000000"},
        {123.456, 99, "123.456000000000000000000000000000"},
        // Nothing that rounds to zero keeps its minus sign.
        {-0.001, 2, "0.00"},
        {-0.0, 0, "0"},
        {-0.4, 0, "0"},
        {-0.0000001, -1, "0"},
        {-1e-20, 5, "0.00000"},
        // No value, no text.
        {kNaN, 2, ""},
        {kInf, 0, ""},
        {-kInf, -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.places).bytes(), c.text) << c.value << " with " << c.places << " places";

    const std::string largest = FormatFixed(1.7976931348623157e308, 0).bytes();
    EXPECT_EQ(largest, "17976931348623157" + std::string(292, '0'));
}

TEST(NumberText, ReadsBackWhatItPrints)
{
    // What FormatFixed writes is a number text that reads back as the value
    // rounded to those places.
    const double values[] = {0, 1, -1, 0.1, 2.5, 1234567.891, -0.000123, 98765.4321, 1e15};
    for (const double v : values) {
        for (int places = 0; places <= 8; ++places) {
            const GbkString text = FormatFixed(v, places);
            const ParsedNumber n = ParseNumber(text);
            ASSERT_TRUE(n.IsNumber()) << text.bytes();
            EXPECT_EQ(DecimalsOf(text), places) << text.bytes();
            EXPECT_NEAR(n.value, v, 0.5 * std::pow(10.0, -places) * (1 + 1e-9)) << text.bytes();
        }
    }
}

TEST(NumberText, InsertsThousandsSeparators)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"1234567.891", "1,234,567.891"},
        {"1234567", "1,234,567"},
        {"123456.5", "123,456.5"},
        {"1234.5678", "1,234.5678"},
        {"1234", "1,234"},
        {"123", "123"},
        {"-123", "-123"},
        {"-1234", "-1,234"},
        {"-123456", "-123,456"},
        {".5", ".5"},
        {"", ""},
        {"1,234", "1,234"},
        {"12345,6", "12345,6"},
        {"12-345", "12-345"},
        {Gbk("￥1234.50").bytes(), Gbk("￥1,234.50").bytes()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InsertThousandsSeparators(c.text).bytes(), c.expected) << c.text;
    EXPECT_EQ(InsertThousandsSeparators(FormatFixed(-1234567.891, 2)).bytes(), "-1,234,567.89");
}

TEST(NumberText, WritesChineseNumerals)
{
    using Mode = ChineseNumberMode;
    struct Case {
        const char* text;
        Mode mode;
        const char* expected;   // UTF-8
    };
    const Case cases[] = {
        {"1002", Mode::Capital, "壹仟零贰"},
        {"12", Mode::Capital, "壹拾贰"},
        {"10", Mode::Capital, "壹拾"},
        {"100000000", Mode::Capital, "壹亿"},
        {"10010", Mode::Capital, "壹万零壹拾"},
        {"100100", Mode::Capital, "壹拾万零壹佰"},
        // A zero just before 万 is carried by the unit.
        {"101000", Mode::Capital, "壹拾万壹仟"},
        {"10001000", Mode::Capital, "壹仟万壹仟"},
        {"10000001", Mode::Capital, "壹仟万零壹"},
        // A group of four zeros between two others is read as 零.
        {"100002345", Mode::Capital, "壹亿零贰仟叁佰肆拾伍"},
        {"1000010000000", Mode::Capital, "壹兆零壹仟万"},
        {"1000100000000", Mode::Capital, "壹兆零壹亿"},
        {"100010000", Mode::Capital, "壹亿零壹万"},
        {"110000000", Mode::Capital, "壹亿壹仟万"},
        {"1000000000000", Mode::Capital, "壹兆"},
        {"1234567890123456", Mode::Capital, "壹仟贰佰叁拾肆兆伍仟陆佰柒拾捌亿玖仟零壹拾贰万叁仟肆佰伍拾陆"},
        {"12345678901234567", Mode::Capital, ""},
        {"00012", Mode::Capital, "壹拾贰"},
        {"1,234", Mode::Capital, "壹仟贰佰叁拾肆"},
        {" 12 ", Mode::Capital, "壹拾贰"},
        {"3.14", Mode::Capital, "叁.壹肆"},
        {"12.0", Mode::Capital, "壹拾贰"},
        {"0", Mode::Capital, "零"},
        {"0.50", Mode::Capital, "零.伍"},
        {"-5", Mode::Capital, ""},
        {"abc", Mode::Capital, ""},
        {"", Mode::Capital, ""},
        {"10", Mode::Common, "一十"},
        {"3.14", Mode::Common, "三.一四"},
        {"1002", Mode::Common, "一千○二"},
        {"100002345", Mode::Common, "一亿○二千三百四十五"},
        {"0", Mode::Common, "○"},
        // Money.
        {"12", Mode::Money, "壹拾贰元整"},
        {"12.3", Mode::Money, "壹拾贰元叁角整"},
        {"10.5", Mode::Money, "壹拾元零伍角整"},
        {"10.05", Mode::Money, "壹拾元零伍分"},
        {"12.05", Mode::Money, "壹拾贰元零伍分"},
        {"1234.56", Mode::Money, "壹仟贰佰叁拾肆元伍角陆分"},
        {"1,000.00", Mode::Money, "壹仟元整"},
        {"0", Mode::Money, "零元整"},
        {"0.5", Mode::Money, "伍角整"},
        {"0.05", Mode::Money, "伍分"},
        {"0.15", Mode::Money, "壹角伍分"},
        {"12.005", Mode::Money, "壹拾贰元整"},
        {"12.105", Mode::Money, "壹拾贰元壹角整"},
        {"12.345", Mode::Money, "壹拾贰元叁角肆分"},   // further digits dropped
        {"100002345", Mode::Money, "壹亿零贰仟叁佰肆拾伍元整"},
        {"12345678901234567", Mode::Money, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChineseNumber(c.text, c.mode).ToUtf8(), c.expected)
            << '"' << c.text << "\" mode " << static_cast<int>(c.mode);

    // The numerals are GBK bytes: 一 is D2 BB, 十 is CA AE.
    EXPECT_EQ(ChineseNumber("10", Mode::Common).bytes(), "\xD2\xBB\xCA\xAE");
    EXPECT_EQ(ChineseNumber(GbkString(std::string("12")), Mode::Money).ToQString(), QStringLiteral("壹拾贰元整"));
}

// Up to eight digits the integer numerals are what writing every digit with
// its unit and then folding the zeros gives (壹仟零佰零拾贰 -> 壹仟零贰).
// Past that the same folding leaves stray units (壹兆亿壹仟万) and drops
// the zero of a skipped group, so the two are compared only below 10^8.
std::string FoldedNumerals(const std::string& digits)
{
    const char* numerals[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
    const char* places[] = {"拾", "佰", "仟"};
    std::string s;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        s += numerals[digits[i] - '0'];
        const std::size_t p = digits.size() - 1 - i;
        if (p == 4)
            s += "万";
        else if (p > 0)
            s += places[p % 4 - 1];
    }
    const std::pair<std::string, std::string> rules[] = {
        {"零仟", "零"}, {"零佰", "零"}, {"零拾", "零"}, {"零零零", "零"}, {"零零", "零"}, {"零万", "万"},
    };
    for (const auto& [from, to] : rules)
        for (std::size_t at; (at = s.find(from)) != std::string::npos;)
            s.replace(at, from.size(), to);
    const std::string zero = "零";
    if (s.size() >= zero.size() && s.compare(s.size() - zero.size(), zero.size(), zero) == 0)
        s.resize(s.size() - zero.size());
    return s;
}

TEST(NumberText, ReadsZerosAsTheFoldingRulesBelowNineDigits)
{
    std::mt19937 random(14);
    std::vector<std::string> numbers;
    for (int n = 1; n <= 20000; ++n)
        numbers.push_back(std::to_string(n));
    for (int i = 0; i < 20000; ++i) {
        // Mostly zeros, so that the zero rules are what is exercised.
        std::string digits(1, static_cast<char>('1' + random() % 9));
        const int length = 5 + static_cast<int>(random() % 4);
        while (static_cast<int>(digits.size()) < length)
            digits += random() % 3 == 0 ? static_cast<char>('1' + random() % 9) : '0';
        numbers.push_back(digits);
    }
    for (const std::string& n : numbers)
        ASSERT_EQ(ChineseNumber(n, ChineseNumberMode::Capital).ToUtf8(), FoldedNumerals(n)) << n;
}

TEST(NumberText, WritesChineseDigits)
{
    struct Case {
        std::string text;
        bool lowercase;
        const char* expected;   // UTF-8
    };
    const Case cases[] = {
        {"2024", true, "二○二四"},
        {"2024", false, "贰零贰肆"},
        {"1,234.5", false, "壹贰叁肆伍"},
        {Gbk("2024年").bytes(), true, "二○二四"},
        {"abc", false, ""},
        {"", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChineseDigits(c.text, c.lowercase).ToUtf8(), c.expected) << c.text;

    const char* capital[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
    const char* common[] = {"○", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    for (char d = '0'; d <= '9'; ++d) {
        EXPECT_EQ(ChineseDigit(d, false).ToUtf8(), capital[d - '0']);
        EXPECT_EQ(ChineseDigit(d, true).ToUtf8(), common[d - '0']);
    }
    EXPECT_TRUE(ChineseDigit('a', false).empty());
    EXPECT_TRUE(ChineseDigit('.', true).empty());
}

TEST(NumberText, BuildsValueFormatTexts)
{
    using Mode = ChineseNumberMode;
    struct Case {
        const char* what;
        GbkString text;
        const char* expected;   // UTF-8
    };
    const Case cases[] = {
        {"amount, separators, 2 places", AmountText("1234567.891", 1234567.891, 2, true), "1,234,567.89"},
        {"amount, 2 places", AmountText("-5", -5, 2, false), "-5.00"},
        {"amount as typed", AmountText("1234.50", 1234.5, -1, false), "1234.50"},
        {"amount as typed, separators", AmountText("-1234.50", -1234.5, -1, true), "-1,234.50"},
        {"yuan", CurrencySymbol(1) + AmountText("1234.5", 1234.5, 2, true), "￥1,234.50"},
        {"yuan, negative", CurrencySymbol(1) + AmountText("-1234.5", -1234.5, 2, true), "￥-1,234.50"},
        {"US dollars, 0 places", CurrencySymbol(3) + AmountText("1234.5", 1234.5, 0, true), "US＄1,235"},
        {"dollar", CurrencySymbol(2), "＄"},
        {"backslash", CurrencySymbol(4), "\\"},
        {"pound", CurrencySymbol(5), "￡"},
        {"no symbol", CurrencySymbol(0), ""},
        {"unknown symbol", CurrencySymbol(6), ""},
        {"negative symbol index", CurrencySymbol(-1), ""},
        {"percent, as needed", FormatFixed(0.125 * 100, -1), "12.5"},
        {"percent, 0 places", FormatFixed(0.125 * 100, 0), "13"},
        {"capitals", SignedChineseNumber("1002", Mode::Capital), "壹仟零贰"},
        {"common", SignedChineseNumber("10", Mode::Common), "一十"},
        {"negative money", SignedChineseNumber("-12.3", Mode::Money), "负壹拾贰元叁角整"},
        {"negative, blanks around", SignedChineseNumber(" -5 ", Mode::Capital), "负伍"},
        {"negative jiao", SignedChineseNumber("-0.5", Mode::Money), "负伍角整"},
        {"zero money", SignedChineseNumber("0", Mode::Money), "零元整"},
        {"negative zero", SignedChineseNumber("-0.00", Mode::Money), "零元整"},
        {"half a yuan", SignedChineseNumber("0.5", Mode::Money), "伍角整"},
        {"too long", SignedChineseNumber("-12345678901234567", Mode::Capital), "负"},
        {"not a number", SignedChineseNumber("-abc", Mode::Capital), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text.ToUtf8(), c.expected) << c.what;
}

} // namespace
} // namespace lanmo
