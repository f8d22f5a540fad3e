#include "calc/results/ResultNumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "support/NumberText.h"

namespace aquarond {

namespace {

/// Mantissa and decimal exponent of x in scientific notation with the given decimals, as
/// to_chars rounds them ("1.2346", 1 for 12.3456 with 4 decimals).
struct TScientific {
  std::string Mantissa;
  int Exponent = 0;
};

TScientific Scientific(double x, int decimals) {
  std::array<char, 64> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::scientific,
                                 std::max(decimals, 0));
  (void)ec;  // 64 characters hold any double with at most 40 decimals
  const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  const std::size_t e = text.find('e');
  TScientific result;
  result.Mantissa = std::string(text.substr(0, e));
  std::string_view exponent = text.substr(e + 1);
  if (!exponent.empty() && exponent.front() == '+') exponent.remove_prefix(1);
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), result.Exponent);
  return result;
}

/// |exponent| with at least `digits` digits.
std::string ExponentDigits(int exponent, int digits) {
  std::string text = std::to_string(std::abs(exponent));
  if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  return text;
}

std::string PadLeft(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

/// v in fixed-point with the given decimals, a blank in front of a positive value.
std::string SignedFixed(double v, int decimals) {
  std::string text = FormatFixed(v, std::max(decimals, 0));
  if (v > 0.0) text.insert(0, 1, ' ');
  return text;
}

/// v with `width` significant digits in the shortest scientific form that fits room
/// characters: no "+" and no leading zeros in the exponent, mantissa digits cut (not rounded)
/// before the "E", never a point just before it.
std::string ShortScientific(double v, int width, int room) {
  const TScientific parts = Scientific(v, width - 1);
  std::string mantissa = parts.Mantissa;
  const std::string exponent = (parts.Exponent < 0 ? "-" : "") + std::to_string(std::abs(parts.Exponent));
  const std::size_t firstDigit = v < 0.0 ? 2 : 1;  // sign and the digit before the point stay
  while (mantissa.size() > firstDigit &&
         (static_cast<int>(mantissa.size() + 1 + exponent.size()) > room || mantissa.back() == '.')) {
    mantissa.pop_back();
  }
  return mantissa + "E" + exponent;
}

}  // namespace

int ResultColumnWidth(double errorCriterion) {
  if (errorCriterion > 2e-5) return 10;
  if (errorCriterion > 2e-6) return 11;
  if (errorCriterion > 2e-7) return 12;
  if (errorCriterion > 2e-8) return 13;
  if (errorCriterion > 2e-9) return 14;
  return 15;
}

std::string ResultTimeField(double t, int width) {
  if (t == 0.0) t = 0.0;  // no "-" for a negative zero
  int decimals = width - 6 - (t < 0.0 ? 1 : 0);
  TScientific parts = Scientific(t, decimals);
  int exponentDigits = 2;
  if (std::abs(parts.Exponent) >= 100) {
    // Two more exponent digits take the room of two decimals; fewer decimals can only round
    // the exponent up, so it stays at three digits or more.
    decimals -= 2;
    parts = Scientific(t, decimals);
    exponentDigits = 4;
  }
  std::string text =
      parts.Mantissa + "E" + (parts.Exponent < 0 ? "-" : "+") + ExponentDigits(parts.Exponent, exponentDigits);
  return PadLeft(std::move(text), width);
}

std::string ResultValueField(double v, int width) {
  if (v == 0.0) v = 0.0;  // no "-" for a negative zero
  const int room = width - 1;
  const double magnitude = std::abs(v);

  // k: digits before the point; 0 and negative for magnitudes below 1.
  int k = 0;
  if (magnitude > 0.0) {
    k = static_cast<int>(std::trunc(std::log10(magnitude))) + (magnitude > 1.0 ? 1 : 0);
  }
  int decimals = std::clamp(width - k - 1, 0, 18);
  std::string text = SignedFixed(v, decimals);

  // Shorten from the end: trailing zeros and a trailing point always; further decimals only
  // while the text is a little too long (p characters at most), so that large decimals
  // counts of small values are not cut to nothing.
  const int p = k > 0 ? 3 : k + 3;
  while (text.find('.') != std::string::npos) {
    const int length = static_cast<int>(text.size());
    const char last = text.back();
    if (last == '0' || last == '.' || (length > room && length <= room + p)) {
      text.pop_back();
      --decimals;
    } else {
      break;
    }
  }
  text = SignedFixed(v, decimals);  // rounds the last kept decimal

  if (static_cast<int>(text.size()) > room || (magnitude > 0.0 && magnitude < 1e-10)) {
    text = ShortScientific(v, width, room);
  }
  return " " + PadLeft(std::move(text), room);
}

std::string ResultPlaceholder(int width) { return PadLeft("\"\"", width); }

}  // namespace aquarond
