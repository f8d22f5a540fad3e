#include "support/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <utility>

#include "support/NumberText.h"
#include "support/Rounding.h"

namespace aquarond {

namespace {

/// Text of a value the formats cannot express as digits; readers refuse it.
std::string NonFiniteText(double x) {
  if (std::isnan(x)) return "NAN";
  return x > 0 ? "INF" : "-INF";
}

/// Scientific notation of x with `decimals` digits after the point, in parts: the mantissa with
/// its sign ("-1.234568"), whether the exponent is negative, and the exponent's digits without
/// leading zeros ("7"; "0" for a zero exponent).
struct TScientificParts {
  std::string mantissa;
  bool negativeExponent = false;
  std::string exponentDigits;
};

TScientificParts SplitScientific(double x, int decimals) {
  char buffer[80];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, decimals);
  (void)ec;  // 80 characters hold any double with up to 60 decimals
  std::string text(buffer, end);
  const std::size_t ePos = text.find('e');
  TScientificParts parts;
  parts.mantissa = text.substr(0, ePos);
  parts.negativeExponent = text[ePos + 1] == '-';
  const std::size_t firstDigit = text.find_first_not_of('0', ePos + 2);
  parts.exponentDigits = firstDigit == std::string::npos ? std::string("0") : text.substr(firstDigit);
  return parts;
}

/// "<mantissa>E<exponent>": the exponent's "+" and leading zeros are not written.
std::string JoinScientific(const std::string& mantissa, const TScientificParts& parts) {
  return mantissa + "E" + (parts.negativeExponent ? "-" : "") + parts.exponentDigits;
}

/// Removes characters just before the "E" of text while keepTrimming(text, position of "E")
/// holds, but never the first digit of the mantissa (after an optional sign or blank).
template <typename Predicate>
void TrimBeforeExponent(std::string& text, Predicate keepTrimming) {
  for (;;) {
    const std::size_t ePos = text.find('E');
    const std::size_t firstDigit = (text[0] == '-' || text[0] == ' ') ? 1 : 0;
    if (ePos <= firstDigit + 1 || !keepTrimming(text, ePos)) return;
    text.erase(ePos - 1, 1);
  }
}

/// text padded with blanks on the left to width characters.
std::string PadLeft(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

std::string FormatCompact(double x) {
  if (!std::isfinite(x)) return NonFiniteText(x);
  // d = number of decimals: six minus the decimal magnitude of x, the magnitude rounded with
  // halves to even (log10 |x| = 6.5 gives 6, so 3162277.66 stays fixed-point as "3162278").
  int decimals = 3;
  if (x == 0.0) {
    x = 0.0;  // a negative zero is written as "0"
  } else {
    decimals = 6 - static_cast<int>(RoundToInt(std::log10(std::fabs(x))));
  }
  if (decimals >= 0 && decimals <= 8) {
    std::string text = FormatFixed(x, decimals);
    // Only digits after the point are dropped: with 0 decimals 1000000 keeps its zeros.
    if (text.find('.') != std::string::npos) {
      while (text.back() == '0') text.pop_back();
      if (text.back() == '.') text.pop_back();
    }
    return text;
  }
  // Seven significant digits, the sign position a blank for a positive value: " 1.234568E7".
  // (The fixed four-digit exponent field loses its "+" and leading zeros, so it is not built.)
  const TScientificParts parts = SplitScientific(x, 6);
  std::string text = JoinScientific(x < 0 ? parts.mantissa : " " + parts.mantissa, parts);
  // Shorten the mantissa to 11 characters (sign position included) and never end it in ".".
  TrimBeforeExponent(text, [](const std::string& t, std::size_t ePos) { return t.size() > 11 || t[ePos - 1] == '.'; });
  if (text.front() == ' ') text.erase(0, 1);
  return text;
}

std::string FormatSignificant(double x, int digits, int width, bool rightAlign, bool fiveDecimals) {
  const auto widthSize = static_cast<std::size_t>(std::max(width, 0));
  if (!std::isfinite(x)) return rightAlign ? PadLeft(NonFiniteText(x), widthSize) : NonFiniteText(x);
  if (x == 0.0) x = 0.0;  // a negative zero is written as zero
  const double magnitude = std::fabs(x);

  // e: digits before the point, counted as the truncated decimal logarithm plus one above 1
  // (0.5 -> 0, 1 -> 0, 1.5 -> 1, 12.3 -> 2, 0.05 -> -1).
  int e = 0;
  if (x != 0.0) {
    e = static_cast<int>(std::trunc(std::log10(magnitude)));
    if (magnitude > 1.0) ++e;
  }
  int decimals = std::clamp(digits - e - 1, 0, 18);

  // The blank in front of a right-aligned positive value counts towards the width.
  auto fixedText = [&](int count) {
    std::string text = FormatFixed(x, std::max(count, 0));
    if (rightAlign && x > 0) text.insert(0, 1, ' ');
    return text;
  };

  // Shorten the fixed-point text from the right: a trailing zero or point always goes; any last
  // character goes while the text is over the width by at most min(e + 3, 3) characters. Each
  // removal costs one decimal. Then write again with the decimals left, so the last digit kept
  // is rounded rather than cut.
  std::string text = fixedText(decimals);
  const long long widthLength = static_cast<long long>(widthSize);
  const long long longestShortened = widthLength + std::min(e + 3, 3);
  while (text.find('.') != std::string::npos) {
    const auto length = static_cast<long long>(text.size());
    const bool slightlyTooLong = length > widthLength && length <= longestShortened;
    if (text.back() != '0' && text.back() != '.' && !slightlyTooLong) break;
    text.pop_back();
    --decimals;
  }
  text = fixedText(decimals);

  if (text.size() > widthSize || (magnitude > 0.0 && magnitude < 1e-10)) {
    // Scientific with 5 or `digits` decimals, upper-case "E", no "+" and no leading zeros in the
    // exponent; the mantissa is then cut (not rounded) to the width and never ends in ".".
    const TScientificParts parts = SplitScientific(x, fiveDecimals ? 5 : std::clamp(digits, 0, 40));
    text = JoinScientific(parts.mantissa, parts);
    TrimBeforeExponent(text, [widthSize](const std::string& t, std::size_t ePos) {
      return t.size() > widthSize || t[ePos - 1] == '.';
    });
  }
  return rightAlign ? PadLeft(std::move(text), widthSize) : text;
}

std::string FormatHead(double x, double errorCriterion) {
  // c: significant digits after the first, one more for every tenfold tighter criterion.
  int c = 7;
  if (errorCriterion <= 2e-5) c = 8;
  if (errorCriterion <= 2e-6) c = 9;
  if (errorCriterion <= 2e-7) c = 10;
  if (errorCriterion <= 2e-8) c = 11;
  if (errorCriterion <= 2e-9) c = 12;
  return FormatSignificant(x, c + 1, c + 1, false, false);
}

std::string FormatLevel(double x, bool wide) {
  if (x > -99.995 && x < 999.9995) return FormatFixed(x, wide ? 5 : 3);
  return FormatSignificant(x, 7, wide ? 9 : 7, false, false);
}

std::string FormatParameter(double x, bool wide) {
  if (x == 0.0) return "0";
  return wide ? FormatSignificant(x, 5, 9, false, true) : FormatSignificant(x, 5, 7, false, false);
}

std::string FormatRegister(double x) {
  std::string text = FormatGeneral(x, 7);
  std::replace(text.begin(), text.end(), ',', '.');
  const std::size_t e = text.find_first_of("eE");
  if (e == std::string::npos) return text;
  std::size_t digits = e + 1;
  if (digits < text.size() && text[digits] == '+') text.erase(digits, 1);
  if (digits < text.size() && text[digits] == '-') ++digits;
  while (digits + 1 < text.size() && text[digits] == '0') text.erase(digits, 1);
  return text;
}

}  // namespace aquarond
