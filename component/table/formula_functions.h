#pragma once
// The built-in functions of the formula language: their names (the index in
// the table is the function code minus 2000) and the arithmetic that needs
// more than one line. CExpression::CallFunction (formula_functions.cpp)
// evaluates a call.

#include "platform/gbk.h"

#include <array>
#include <optional>
#include <string_view>

namespace lanmo {

inline constexpr int kFormulaFunctionCount = 53;
extern const std::array<std::string_view, kFormulaFunctionCount> kFormulaFunctionNames;

// The index of an upper-case name in the table, or nothing.
std::optional<int> FindFormulaFunction(std::string_view upperName);

enum FormulaFunction {
    kFnAtan, kFnSum, kFnAverage, kFnMax, kFnMin, kFnAbs, kFnSin, kFnCos, kFnExp, kFnSqrt,
    kFnLog, kFnTan, kFnCtan, kFnAsin, kFnAcos, kFnInt, kFnProduct, kFnSign, kFnPower, kFnFactor,
    kFnMod, kFnSinh, kFnCosh, kFnTanh, kFnFloor, kFnLn, kFnDegrees, kFnRadians, kFnPi, kFnYear,
    kFnMonth, kFnDay, kFnCurDate, kFnChnYear, kFnChnMonth, kFnChnDay, kFnUpper, kFnLower, kFnIf, kFnDigit,
    kFnCheckMonth, kFnCheckDay, kFnTotalPageNum, kFnCurPageIndex, kFnLeft, kFnRight, kFnLen, kFnMid, kFnSln, kFnSyd,
    kFnNper, kFnPmt, kFnGetSubFieldValue,
};

// Halves away from zero: INT(2.5) is 3, INT(-2.5) is -3.
double FormulaInt(double x);
// The floored modulo (the result takes the divisor's sign); 0 when b is 0.
double FormulaMod(double a, double b);
// n! of |INT(x)|; nothing (a domain error) above 170, where a double ends.
std::optional<double> FormulaFactor(double x);
// One character of x printed with FormatFixed(x, -1): m = 0 the units
// digit, 1 the tens, -1 the first decimal; empty when out of range.
GbkString FormulaDigit(double x, double n);
// Characters of a GBK text (double-byte and single-byte alike). Counts
// saturate: a negative count takes nothing, a too large one everything.
GbkString FormulaLeft(std::string_view text, double n);
GbkString FormulaRight(std::string_view text, double n);
GbkString FormulaMid(std::string_view text, double start, double n);
double FormulaNper(double rate, double payment, double present, double future, double type);
double FormulaPmt(double rate, double periods, double present, double future, double type);

} // namespace lanmo
