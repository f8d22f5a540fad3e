#pragma once
/// The number forms of the fit's tables and of its progress window.

#include <string>

namespace aquarond {

/// x in exponent form: one digit, "." and `decimals` decimals, "E", the sign and the exponent
/// with at least four digits, of which two leading zeros are dropped ("1.2346E+07",
/// "-5.0000E-0123"), right-aligned in width characters.
std::string FormatExponentField(double x, int width, int decimals = 4);
/// x right-aligned in width characters with d decimals ("%w.df"); a number too wide for the
/// field is written as FormatExponentField(x, 12).
std::string FormatFixedField(double x, int width, int decimals);
/// "%.4f" when 0.01 < |x| < 1000, else the exponent form with 4 decimals (no padding).
std::string FormatFourDecimals(double x);
/// Decimals of a sum of squares for an absolute stopping criterion: 1 - t with t the integer
/// part (towards zero) of log10 of the criterion when t is negative, else 1.
int SumOfSquaresDecimals(double absoluteCriterion);
/// A sum of squares in the progress table: 10 characters with SumOfSquaresDecimals decimals.
std::string FormatProgressSum(double sum, double absoluteCriterion);
/// A parameter value in the progress table: 10 characters with 2 decimals below 1 in magnitude,
/// 1 decimal below 1e8; a larger value gives an empty cell.
std::string FormatProgressValue(double value);
/// A value of the "Parameters" table: 16:2 below 1 in magnitude, exponent form of width 12 from
/// 1e7 on, else 16:1.
std::string FormatParameterValue(double value);
/// An end of a range in the "Parameters" table: 10:2 below 1 in magnitude, exponent form of
/// width 10 from 1e7 on, else 10:1.
std::string FormatRangeEnd(double value);
/// The sweep's largest change in the status line: general format, 4 significant digits.
std::string FormatImprovement(double change);

/// The two cells of a range too large to report.
inline constexpr const char* RangeTooLargeLow = "  too large";
inline constexpr const char* RangeTooLargeHigh = "to report                 ";

}  // namespace aquarond
