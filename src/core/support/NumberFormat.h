#pragma once
/// The number formats shared by the model file and the parameter files. They are part of the file
/// layouts: the text must match to the byte, so every step is done as described at each function.

#include <string>

namespace aquarond {

/// Short text of a parameter value (transmissivity, resistance, discharge, top head ...):
/// fixed-point with about seven significant digits and no trailing zeros for moderate
/// magnitudes (0 -> "0", 1234.5 -> "1234.5", 999999.9 -> "1000000"), otherwise scientific in
/// at most 10 characters for a positive and 11 for a negative value ("1.234568E7", "1.00000E-5").
std::string FormatCompact(double x);

/// x with about `digits` significant digits in at most `width` characters: fixed-point with
/// trailing zeros removed when that fits, otherwise scientific ("%.5e" when fiveDecimals is
/// set, else `digits` decimals) shortened by truncation to fit. With rightAlign a positive
/// fixed-point value gets a leading blank and the result is padded on the left to `width`.
std::string FormatSignificant(double x, int digits, int width, bool rightAlign, bool fiveDecimals);

/// Text of a computed head, m: FormatSignificant with c + 1 digits in c + 1 characters, where c
/// grows from 7 to 12 as the head-error criterion errorCriterion (m) falls from above 2e-5 to
/// 2e-9 or less, so a tighter criterion writes more digits (criterion 0.0001: 12.3456789 ->
/// "12.34568", 123456789 -> "1.2345E8").
std::string FormatHead(double x, double errorCriterion);

/// A level (head, top, layer thickness, drain or river level) in the data tables: fixed-point
/// with 5 decimals in a wide table, 3 in a narrow one, while -99.995 < x < 999.9995
/// (12.3456789 -> "12.34568" wide, "12.346" narrow); otherwise FormatSignificant(x, 7, 9 wide or
/// 7 narrow, false, false) (1234.5 -> "1234.5").
std::string FormatLevel(double x, bool wide);

/// Any other parameter in the data tables: "0" for 0, otherwise FormatSignificant(x, 5, 9, false,
/// true) in a wide table and FormatSignificant(x, 5, 7, false, false) in a narrow one.
std::string FormatParameter(double x, bool wide);

/// An extra register's value in the data tables: "%1.7g" with the "+" and the leading zeros of
/// the exponent removed ("1.5e20", "1e-5", "0.125").
std::string FormatRegister(double x);

}  // namespace aquarond
