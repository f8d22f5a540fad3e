/// Number forms of the fit's tables.

#include "optimize/OptimizeFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "support/NumberText.h"

namespace aquarond {

namespace {

std::string PadLeft(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

}  // namespace

// Non-finite values skip snprintf and are written as NAN, INF or -INF, padded to the width. With
// decimals 4, 12345678 prints as "1.2346E+07"; the exponent "07" is zero-padded to "0007", then
// its two leading zeros are dropped, giving "07" again.
std::string FormatExponentField(double x, int width, int decimals) {
  if (!std::isfinite(x)) return PadLeft(std::isnan(x) ? "NAN" : (x < 0 ? "-INF" : "INF"), width);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*E", decimals, x);
  std::string text = buffer;
  // The C library writes at least two exponent digits; the form has at least four, less two
  // leading zeros.
  const std::size_t e = text.find('E');
  // e + 2 keeps the 'E' and the exponent's sign with the mantissa, so only the digits are reworked
  // below.
  const std::string mantissa = text.substr(0, e + 2);  // up to and with the sign
  std::string exponent = text.substr(e + 2);
  while (exponent.size() < 4) exponent.insert(0, "0");
  // Only a four-digit exponent that starts with "00" shrinks, so a two-digit exponent comes back
  // unchanged and a three-digit one ("123") stays four digits ("0123").
  if (exponent.size() == 4 && exponent.compare(0, 2, "00") == 0) exponent.erase(0, 2);
  return PadLeft(mantissa + exponent, width);
}

std::string FormatFixedField(double x, int width, int decimals) {
  const std::string text = FormatFixedWidth(x, width, decimals);
  // A value too wide for the field, or NaN or infinity, falls back to the exponent form of width
  // 12 with 4 decimals.
  if (static_cast<int>(text.size()) > width || !std::isfinite(x)) return FormatExponentField(x, 12);
  return text;
}

std::string FormatFourDecimals(double x) {
  const double magnitude = std::fabs(x);
  // Both bounds are exclusive, so 0, 0.01 and 1000 take the exponent form; width 0 means no
  // padding.
  if (magnitude > 0.01 && magnitude < 1000.0) return FormatFixed(x, 4);
  return FormatExponentField(x, 0, 4);
}

int SumOfSquaresDecimals(double absoluteCriterion) {
  // The negated test also sends NaN, not only zero and negative criteria, to 1 decimal.
  if (!(absoluteCriterion > 0.0)) return 1;
  // Example: 0.001 gives log10 -3, so 4 decimals; 0.005 gives about -2.3, truncated to -2, so 3
  // decimals; any criterion of 1 or more gives 1.
  const double t = std::trunc(std::log10(absoluteCriterion));
  return t < 0.0 ? 1 - static_cast<int>(t) : 1;
}

std::string FormatProgressSum(double sum, double absoluteCriterion) {
  return FormatFixedField(sum, 10, SumOfSquaresDecimals(absoluteCriterion));
}

std::string FormatProgressValue(double value) {
  const double magnitude = std::fabs(value);
  if (magnitude < 1.0) return FormatFixedField(value, 10, 2);
  if (magnitude < 1e8) return FormatFixedField(value, 10, 1);
  // A magnitude of 1e8 or more gives an empty cell.
  return "";
}

std::string FormatParameterValue(double value) {
  const double magnitude = std::fabs(value);
  if (magnitude < 1.0) return FormatFixedField(value, 16, 2);
  if (magnitude >= 1e7) return FormatExponentField(value, 12);
  return FormatFixedField(value, 16, 1);
}

std::string FormatRangeEnd(double value) {
  const double magnitude = std::fabs(value);
  if (magnitude < 1.0) return FormatFixedField(value, 10, 2);
  if (magnitude >= 1e7) return FormatExponentField(value, 10);
  return FormatFixedField(value, 10, 1);
}

std::string FormatImprovement(double change) { return FormatGeneral(change, 4); }

}  // namespace aquarond
