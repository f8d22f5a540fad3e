#pragma once
/// The number fields of the result files of a transient run. Every field is built to the
/// character: the files are read back column by column. The texts never depend on the locale.

#include <string>

namespace aquarond {

/// Column width W of every result file of a run, from the head criterion ERROR (m): 10 above
/// 2e-5, 11 above 2e-6, 12 above 2e-7, 13 above 2e-8, 14 above 2e-9, else 15.
int ResultColumnWidth(double errorCriterion);

/// Model time t (d) in W characters, scientific: one digit, the point, W - 6 decimals (one
/// fewer for a negative time), "E", the exponent's sign and two digits (W = 10: 12.5 ->
/// "1.2500E+01"). An exponent of 100 or more in magnitude gets four digits and the mantissa
/// two decimals fewer. t must be finite.
std::string ResultTimeField(double t, int width);

/// A value in a field of W characters: a blank, then v fitted into W - 1 characters, fixed-point
/// with as many decimals as fit (trailing zeros dropped, the last kept decimal rounded), or a
/// shortened scientific form ("1.23456E8", "5.000E-10") where fixed-point does not fit or
/// 0 < |v| < 1e-10 (W = 10: 12.345678 -> "  12.34568"). v must be finite.
std::string ResultValueField(double v, int width);

/// Two double quotes right-aligned in W characters: the field above the time column of the
/// header blocks.
std::string ResultPlaceholder(int width);

}  // namespace aquarond
