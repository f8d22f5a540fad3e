#include "support/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace aquarond {

namespace {

/// Strips one leading "+" unless a second sign follows it; from_chars accepts only "-".
std::string_view WithoutPlus(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return {};
  }
  return text;
}

/// True when a syntactically valid real number text lies below the smallest double rather than
/// above the largest: the decimal power of its first significant digit is negative.
bool IsUnderflow(std::string_view text) {
  std::size_t pos = 0;
  if (pos < text.size() && text[pos] == '-') ++pos;
  bool seenNonZero = false;
  bool afterPoint = false;
  long long integerDigits = 0;
  long long fractionZeros = 0;
  for (; pos < text.size(); ++pos) {
    char c = text[pos];
    if (c == '.') {
      afterPoint = true;
    } else if (c >= '0' && c <= '9') {
      if (seenNonZero) {
        if (!afterPoint) ++integerDigits;
      } else if (c != '0') {
        seenNonZero = true;
        if (!afterPoint) integerDigits = 1;
      } else if (afterPoint) {
        ++fractionZeros;
      }
    } else {
      break;
    }
  }
  // Power of ten of the first non-zero digit (a zero mantissa never overflows or underflows here).
  const long long leadPower = integerDigits > 0 ? integerDigits - 1 : -(fractionZeros + 1);
  long long exponent = 0;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
      if (exponent < 100000000) exponent = exponent * 10 + (text[pos] - '0');
    }
    if (negative) exponent = -exponent;
  }
  return leadPower + exponent < 0;
}

template <typename Int>
bool ParseInteger(std::string_view text, Int& value) {
  text = WithoutPlus(text);
  if (text.empty()) return false;
  Int parsed{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

/// Pads text with blanks to |width| characters: on the left for a positive width, on the right
/// for a negative one, as printf's field width does.
std::string Pad(std::string text, int width) {
  std::size_t wanted =
      width < 0 ? static_cast<std::size_t>(-static_cast<long long>(width)) : static_cast<std::size_t>(width);
  if (text.size() >= wanted) return text;
  if (width < 0) {
    text.append(wanted - text.size(), ' ');
    return text;
  }
  return std::string(wanted - text.size(), ' ') + text;
}

/// to_chars into a buffer big enough for any double: 309 integer digits, sign, point, decimals.
std::string ToChars(double x, std::chars_format format, int precision) {
  std::string buffer(static_cast<std::size_t>(precision) + 330, '\0');
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, format, precision);
  (void)ec;  // the buffer always suffices
  buffer.resize(static_cast<std::size_t>(end - buffer.data()));
  return buffer;
}

}  // namespace

bool ParseDouble(std::string_view text, double& value) {
  text = WithoutPlus(text);
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = first + text.size();
  double parsed = 0.0;
  auto [end, ec] = std::from_chars(first, last, parsed, std::chars_format::general);
  if (end != last) return false;
  if (ec == std::errc::result_out_of_range) {
    if (!IsUnderflow(text)) return false;
    value = text.front() == '-' ? -0.0 : 0.0;
    return true;
  }
  if (ec != std::errc() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool ParseInt(std::string_view text, int& value) { return ParseInteger(text, value); }

bool ParseInt(std::string_view text, long long& value) { return ParseInteger(text, value); }

std::string FormatFixed(double x, int decimals) {
  return ToChars(x, std::chars_format::fixed, decimals < 0 ? 0 : decimals);
}

std::string FormatFixedWidth(double x, int width, int decimals) { return Pad(FormatFixed(x, decimals), width); }

std::string FormatInt(long long value, int width) {
  std::array<char, 24> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  (void)ec;
  return Pad(std::string(buffer.data(), end), width);
}

std::string FormatGeneral(double x, int significant) {
  return ToChars(x, std::chars_format::general, significant < 1 ? 1 : significant);
}

}  // namespace aquarond
