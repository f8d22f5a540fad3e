#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "support/NumberFormat.h"
#include "support/NumberText.h"

namespace aquarond {
namespace {

std::string Exact(double x) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", x);
  return buffer;
}

TEST(NumberFormat, CompactTable) {
  struct Row {
    double x;
    const char* expected;
  };
  const Row rows[] = {
      // The documented examples.
      {0.0, "0"},
      {1234.5, "1234.5"},
      {0.0123, "0.0123"},
      {999999.9, "1000000"},
      {12345678.0, "1.234568E7"},
      {-12345678.0, "-1.234568E7"},
      {1e-5, "1.00000E-5"},
      {0.00123, "1.23000E-3"},
      // Zero, negative zero and plain values: zeros after the point go, zeros before it stay.
      {-0.0, "0"},
      {1.0, "1"},
      {0.5, "0.5"},
      {100.0, "100"},
      {-1234.5, "-1234.5"},
      {1000000.0, "1000000"},
      {999999.4, "999999"},
      // log10 |x| exactly on a half: the magnitude rounds to even, so d = 6 - 6 = 0 (fixed-point)
      // rather than -1, and d = 6 - 2 = 4 rather than 3, ...
      {3162277.6601683795, "3162278"},
      {316.22776601683796, "316.2278"},
      {31.622776601683793, "31.6228"},
      {3.1622776601683795, "3.162278"},
      {0.31622776601683794, "0.316228"},
      {0.0031622776601683794, "0.00316228"},  // d = 8, the last fixed-point case
      // ... and just past the switch to scientific notation (d = -1 and d = 9).
      {3162278.0, "3.162278E6"},
      {5e6, "5.000000E6"},
      {9999999.4, "9.999999E6"},
      {99999999.0, "1.000000E8"},
      {0.003, "3.00000E-3"},
      {-0.003, "-3.00000E-3"},
      // A tie in the seventh digit goes to even, in the mantissa and in fixed-point.
      {12345665.0, "1.234566E7"},
      {12345675.0, "1.234568E7"},
      {1234.0625, "1234.062"},
      // Three-digit exponents cut the mantissa further; tiny and huge values.
      {1e100, "1.0000E100"},
      {-1e100, "-1.0000E100"},
      {1e-100, "1.000E-100"},
      {1e-11, "1.0000E-11"},
      {5e-324, "4.940E-324"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Exact(row.x));
    EXPECT_EQ(FormatCompact(row.x), row.expected);
  }
}

TEST(NumberFormat, SignificantTable) {
  struct Row {
    double x;
    int digits;
    int width;
    bool rightAlign;
    bool fiveDecimals;
    const char* expected;
  };
  const Row rows[] = {
      // The documented head examples (8 digits in 8 characters).
      {12.3456789, 8, 8, false, false, "12.34568"},
      {0.5, 8, 8, false, false, "0.5"},
      {123456789.0, 8, 8, false, false, "1.2345E8"},
      // Zero, whole numbers, values below 1.
      {0.0, 8, 8, false, false, "0"},
      {-0.0, 8, 8, false, false, "0"},
      {1.0, 8, 8, false, false, "1"},
      {10.0, 8, 8, false, false, "10"},
      {0.123456789, 8, 8, false, false, "0.123457"},
      {-0.0005, 8, 8, false, false, "-0.0005"},
      {0.999999999, 8, 8, false, false, "1"},
      // The sign makes the text too long: one digit less, rounded again.
      {-12.3456789, 8, 8, false, false, "-12.3457"},
      // Without decimals the text may fill the width; one more digit goes scientific.
      {1234567.89, 8, 8, false, false, "1234568"},
      {12345678.9, 8, 8, false, false, "12345679"},
      {99999999.6, 8, 8, false, false, "9.9999E7"},  // the mantissa is cut, not rounded
      // Too many characters even after shortening: scientific.
      {0.000012345678, 8, 8, false, false, "1.234E-5"},
      {-1e-9, 8, 8, false, false, "-1.00E-9"},
      // Below 1e-10 always scientific, even where fixed-point would fit.
      {1e-10, 8, 20, false, false, "0.0000000001"},
      {9.9e-11, 8, 20, false, false, "9.90000000E-11"},
      {5e-11, 8, 8, false, false, "5.00E-11"},
      // Five decimals or `digits` decimals in the scientific form.
      {1.5e15, 8, 12, false, true, "1.50000E15"},
      {1.5e15, 8, 12, false, false, "1.5000000E15"},
      {1.234567e-12, 8, 12, false, true, "1.23457E-12"},
      // Ties of the final rounding go to even.
      {2.5, 1, 8, false, false, "2"},
      {3.5, 1, 8, false, false, "4"},
      {1.0625, 8, 5, false, false, "1.062"},
      // Right alignment: a positive value's blank counts towards the width, then padding.
      {12.3456789, 8, 8, true, false, " 12.3457"},
      {-1.5, 8, 10, true, false, "      -1.5"},
      {0.0, 8, 8, true, false, "       0"},
      {123456789.0, 8, 10, true, false, " 123456789"},
      {123456789.0, 8, 9, true, false, "1.23456E8"},
      {-123456789.0, 8, 12, true, false, "  -123456789"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Exact(row.x) + " digits " + std::to_string(row.digits) + " width " + std::to_string(row.width) +
                 (row.rightAlign ? " right" : "") + (row.fiveDecimals ? " five" : ""));
    EXPECT_EQ(FormatSignificant(row.x, row.digits, row.width, row.rightAlign, row.fiveDecimals), row.expected);
  }
}

TEST(NumberFormat, HeadDigitsFollowTheErrorCriterion) {
  struct Row {
    double criterion;
    double x;
    const char* expected;
  };
  const double head = 12.345678912345678;
  const Row rows[] = {
      {0.0001, 12.3456789, "12.34568"}, {0.0001, 0.5, "0.5"},           {0.0001, 123456789.0, "1.2345E8"},
      {0.0001, -head, "-12.3457"},      {0.0001, head, "12.34568"},     {2.0000001e-5, head, "12.34568"},
      {2e-5, head, "12.345679"},        {2e-6, head, "12.3456789"},     {2e-7, head, "12.34567891"},
      {2e-8, head, "12.345678912"},     {3e-9, head, "12.345678912"},   {2e-9, head, "12.3456789123"},
      {1e-15, head, "12.3456789123"},   {2e-9, 1e-11, "1.0000000E-11"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Exact(row.x) + " criterion " + Exact(row.criterion));
    EXPECT_EQ(FormatHead(row.x, row.criterion), row.expected);
  }
}

// Digits of the mantissa of a number text from the first non-zero one on.
int SignificantDigits(const std::string& text) {
  int count = 0;
  for (char c : text.substr(0, text.find('E'))) {
    if (c >= '1' && c <= '9')
      ++count;
    else if (c == '0' && count > 0)
      ++count;
  }
  return count;
}

// Whatever the value, the text fits its field, reads back as a number and keeps its digits:
// every writer relies on this when a file is read again.
TEST(NumberFormat, TextsFitAndReadBack) {
  for (int step = 0; step <= 2400; ++step) {
    const double magnitude = std::pow(10.0, -12.0 + step / 100.0) * (1.0 + 0.0123456789 * (step % 7));
    for (double x : {magnitude, -magnitude}) {
      SCOPED_TRACE(Exact(x));
      const std::string compact = FormatCompact(x);
      double back = 0.0;
      ASSERT_TRUE(ParseDouble(compact, back)) << compact;
      EXPECT_LE(compact.size(), x < 0 ? 11U : 10U) << compact;
      // Fixed-point keeps about seven significant digits; the shortened mantissas at least four.
      const bool fixedPoint = compact.find('E') == std::string::npos;
      EXPECT_LE(std::fabs(back - x), std::fabs(x) * (fixedPoint ? 2e-6 : 1e-3)) << compact;

      for (double criterion : {1e-4, 1e-6, 1e-9}) {
        const std::string head = FormatHead(x, criterion);
        const std::size_t field = criterion > 2e-5 ? 8 : criterion > 2e-7 ? 10 : 13;
        ASSERT_TRUE(ParseDouble(head, back)) << head;
        EXPECT_LE(head.size(), field) << head;
        // As many correct digits as the text shows: a negative value with a two-digit exponent
        // has only two left in eight characters ("-1.0E-12").
        EXPECT_LE(std::fabs(back - x), std::fabs(x) * std::pow(10.0, 1 - SignificantDigits(head))) << head;
      }
    }
  }
}

}  // namespace
}  // namespace aquarond
