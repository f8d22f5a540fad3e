#pragma once
/// Number text that never depends on the user's locale: "." is the decimal separator, there are
/// no thousands separators, and every result equals what the C library writes in the "C" locale.

#include <string>
#include <string_view>

namespace aquarond {

/// Parses the whole of text as a finite real number ("12", "-3.5", "+.5", "5.", "1.5E+03").
/// No blanks are allowed around it. Answers false (value unchanged) for anything else, for
/// "nan" and "inf", and for a magnitude beyond the range of double; a value too small for
/// double becomes a zero of the same sign.
bool ParseDouble(std::string_view text, double& value);

/// Parses the whole of text as a decimal integer with an optional sign ("42", "-7", "+3").
/// Answers false (value unchanged) for anything else and for values outside the range of int.
bool ParseInt(std::string_view text, int& value);

/// As ParseInt, for the range of long long.
bool ParseInt(std::string_view text, long long& value);

/// x in fixed-point with the given number of decimals, as "%.*f" writes it: the exact binary
/// value of x is rounded, an exact tie to the even digit (0.125 with 2 decimals -> "0.12").
/// A negative count of decimals is taken as 0.
std::string FormatFixed(double x, int decimals);

/// FormatFixed(x, decimals) padded with blanks on the left to width characters, as "%*.*f";
/// a negative width pads on the right to -width characters.
std::string FormatFixedWidth(double x, int width, int decimals);

/// value in decimal padded with blanks on the left to width characters, as "%*d"; a negative
/// width pads on the right to -width characters.
std::string FormatInt(long long value, int width = 0);

/// x with the given number of significant digits in the shorter of fixed-point and scientific
/// notation, trailing zeros removed, as "%.*g" writes it (a count below 1 is taken as 1).
std::string FormatGeneral(double x, int significant);

}  // namespace aquarond
