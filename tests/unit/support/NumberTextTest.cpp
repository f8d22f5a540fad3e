/*
 * Checks the locale-independent number text routines against snprintf in the "C" locale. Fixed,
 * general and integer formatting must match byte for byte over values chosen for ties, values
 * stored just beside a half, subnormals and the largest double. The parsers must accept only a
 * whole finite token and leave the output untouched when they fail. A last test switches to an
 * installed locale with a decimal comma and checks that the routines still use a point.
 */
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "support/NumberText.h"

namespace aquarond {
namespace {

// The C library in the "C" locale (the tests never change LC_NUMERIC) is the reference.
// format takes one precision ("%.*f", "%.*g") or a width and a precision ("%*.*f").
std::string CFormat(const char* format, int precision, double x) {
  // 512 bytes hold the longest case, %.30f of the largest double: 309 integer digits plus the
  // point and 30 decimals.
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, precision, x);
  return buffer;
}

std::string CFormat(const char* format, int width, int precision, double x) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, width, precision, x);
  return buffer;
}

// Seventeen significant digits name every double exactly, so the trace shows the value that
// failed.
std::string Trace(double x, const char* what, int count) {
  return CFormat("%.*g", 17, x) + " " + what + " " + std::to_string(count);
}

const std::vector<double> Values = {0.0,
                                    -0.0,
                                    1.0,
                                    -1.0,
                                    0.125,
                                    0.375,
                                    -0.125,
                                    2.5,
                                    -2.5,
                                    0.5,
                                    1.5,
                                    2.675,
                                    9.995,
                                    0.05,
                                    0.1,
                                    123456.789,
                                    -123456.789,
                                    1e15 + 0.3,
                                    1e-300,
                                    5e-324,
                                    1e22,
                                    1e300,
                                    std::numeric_limits<double>::max(),
                                    999999.95,
                                    0.000123456};

TEST(NumberText, FixedEqualsPrintf) {
  for (double x : Values) {
    for (int decimals : {0, 1, 2, 3, 6, 17, 30}) {
      SCOPED_TRACE(Trace(x, "decimals", decimals));
      EXPECT_EQ(FormatFixed(x, decimals), CFormat("%.*f", decimals, x));
      // A negative width left-justifies in printf, so -14 pads with blanks on the right.
      for (int width : {0, 5, 14, -14}) {
        EXPECT_EQ(FormatFixedWidth(x, width, decimals), CFormat("%*.*f", width, decimals, x)) << "width " << width;
      }
    }
  }
}

// 0.125 is exact in binary, so it is a true tie and goes to even "0.12", while 0.375 goes to
// "0.38"; a negative count of decimals gives the same text as zero, so 1.5 becomes "2".
TEST(NumberText, FixedRoundsTheExactBinaryValueWithTiesToEven) {
  struct Row {
    double x;
    int decimals;
    const char* expected;
  };
  const Row rows[] = {
      {0.125, 2, "0.12"}, {0.375, 2, "0.38"},   {2.5, 0, "2"}, {3.5, 0, "4"},
      {-2.5, 0, "-2"},    {2.675, 2, "2.67"},  // 2.675 is stored a little below the half
      {-0.0, 2, "-0.00"}, {1e-300, 3, "0.000"}, {0.5, 0, "0"}, {1.5, -1, "2"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(FormatFixed(row.x, row.decimals), row.expected);
  }
}

TEST(NumberText, GeneralEqualsPrintf) {
  for (double x : Values) {
    for (int significant : {1, 2, 6, 15, 17}) {
      SCOPED_TRACE(Trace(x, "significant", significant));
      EXPECT_EQ(FormatGeneral(x, significant), CFormat("%.*g", significant, x));
    }
  }
  // With 15 significant digits the exponent 9 stays below the precision, so the value keeps its
  // fixed-point form, and 1e-5, with exponent -5 below -4, goes scientific with a two-digit
  // exponent.
  EXPECT_EQ(FormatGeneral(1023456789.0, 15), "1023456789");
  EXPECT_EQ(FormatGeneral(1e-5, 3), "1e-05");
}

TEST(NumberText, IntEqualsPrintf) {
  // LLONG_MIN and LLONG_MAX have 20 and 19 characters, more than every width here except 30, so
  // the text is never cut to fit the width.
  for (long long value : {0LL, 7LL, -7LL, 2500LL, 11111LL, LLONG_MIN, LLONG_MAX}) {
    for (int width : {0, 4, 6, -6, 30}) {
      char expected[64];
      std::snprintf(expected, sizeof expected, "%*lld", width, value);
      SCOPED_TRACE(expected);
      EXPECT_EQ(FormatInt(value, width), expected);
    }
  }
}

TEST(NumberText, ParseDoubleTakesWholeFiniteTokensOnly) {
  struct Row {
    const char* text;
    bool ok;
    double value;
  };
  // On failure value must keep this marker, which shows the parser wrote nothing.
  const double untouched = -77.0;
  // Underflow reads as a zero that keeps its sign, whereas overflow, nan and inf are refused, as
  // are blanks, commas, hex and a "d" exponent.
  const Row rows[] = {
      {"12", true, 12.0},
      {"-3.5", true, -3.5},
      {"+.5", true, 0.5},
      {"5.", true, 5.0},
      {"1.5E+03", true, 1500.0},
      {"1e-5", true, 1e-5},
      {"-0", true, -0.0},
      {"4.9e-324", true, 4.9e-324},
      {"1e-400", true, 0.0},
      {"-0.0001e-400", true, -0.0},  // below the smallest double: zero
      {"", false, untouched},
      {".", false, untouched},
      {"+", false, untouched},
      {"-", false, untouched},
      {"+-1", false, untouched},
      {"--1", false, untouched},
      {" 5", false, untouched},
      {"5 ", false, untouched},
      {"1,5", false, untouched},
      {"1e", false, untouched},
      {"1e+", false, untouched},
      {"1d3", false, untouched},
      {"0x10", false, untouched},
      {"nan", false, untouched},
      {"inf", false, untouched},
      {"-inf", false, untouched},
      {"infinity", false, untouched},
      {"1e400", false, untouched},
      {"-1e309", false, untouched},
      {"12abc", false, untouched},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("\"") + row.text + "\"");
    double value = untouched;
    EXPECT_EQ(ParseDouble(row.text, value), row.ok);
    EXPECT_EQ(value, row.value);
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit is compared on its own.
    EXPECT_EQ(std::signbit(value), std::signbit(row.value));
  }
}

// "2147483648" is one past INT_MAX and fails, while INT_MIN itself is accepted.
TEST(NumberText, ParseIntTakesWholeTokensInRange) {
  struct Row {
    const char* text;
    bool ok;
    int value;
  };
  const Row rows[] = {
      {"42", true, 42},
      {"-7", true, -7},
      {"+3", true, 3},
      {"007", true, 7},
      {"-2147483648", true, INT_MIN},
      {"2147483648", false, 99},
      {"", false, 99},
      {"+", false, 99},
      {"-", false, 99},
      {"+-3", false, 99},
      {"3.0", false, 99},
      {"1e3", false, 99},
      {" 3", false, 99},
      {"3 ", false, 99},
      {"0x10", false, 99},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("\"") + row.text + "\"");
    int value = 99;
    EXPECT_EQ(ParseInt(row.text, value), row.ok);
    EXPECT_EQ(value, row.value);
  }
  // The long long overload takes its own range: LLONG_MAX reads, and the next number up fails.
  long long wide = 0;
  EXPECT_TRUE(ParseInt("9223372036854775807", wide));
  EXPECT_EQ(wide, LLONG_MAX);
  EXPECT_FALSE(ParseInt("9223372036854775808", wide));
}

TEST(NumberText, IgnoresTheUsersLocale) {
  const char* commaLocales[] = {"de_DE.UTF-8", "nl_NL.UTF-8", "fr_FR.UTF-8", "de_DE", "nl_NL"};
  // The name is copied because later setlocale calls may overwrite the text that the returned
  // pointer shows.
  std::string previous = std::setlocale(LC_ALL, nullptr);
  const char* chosen = nullptr;
  for (const char* name : commaLocales) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      chosen = name;
      break;
    }
  }
  // When no locale could be set, every setlocale call failed and the locale is unchanged, so
  // skipping leaves nothing to restore.
  if (chosen == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
  double value = 0.0;
  const bool parsed = ParseDouble("1.5", value);
  const std::string fixed = FormatFixed(1.5, 2);
  const std::string general = FormatGeneral(0.25, 6);
  // The results are taken under the comma locale and the locale is restored before any check, so
  // the later tests still run in the "C" locale that CFormat relies on.
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_TRUE(parsed);
  EXPECT_EQ(value, 1.5);
  EXPECT_EQ(fixed, "1.50");
  EXPECT_EQ(general, "0.25");
}

}  // namespace
}  // namespace aquarond
