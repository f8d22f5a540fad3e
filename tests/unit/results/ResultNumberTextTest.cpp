#include <gtest/gtest.h>

#include <string>

#include "calc/results/ResultNumberText.h"

namespace aquarond {
namespace {

TEST(ResultNumberText, ColumnWidthGrowsAsTheHeadCriterionTightens) {
  struct TCase {
    double Error;
    int Width;
  };
  const TCase cases[] = {{1e-4, 10}, {2.1e-5, 10}, {2e-5, 11}, {1e-5, 11}, {2e-6, 12}, {1e-6, 12},
                         {1e-7, 13}, {2e-8, 14},   {1e-8, 14}, {2e-9, 15}, {1e-12, 15}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Error);
    EXPECT_EQ(ResultColumnWidth(c.Error), c.Width);
  }
}

TEST(ResultNumberText, TimeIsScientificAndExactlyTheColumnWide) {
  struct TCase {
    double Time;
    int Width;
    const char* Text;
  };
  const TCase cases[] = {
      {0.0, 10, "0.0000E+00"},      {-0.0, 10, "0.0000E+00"},    {12.5, 10, "1.2500E+01"},
      {9.99996, 10, "1.0000E+01"},                              // rounding carries into the exponent
      {0.001, 10, "1.0000E-03"},    {-12.5, 10, "-1.250E+01"},  // the sign takes a decimal's place
      {365.24, 12, "3.652400E+02"}, {1e100, 10, "1.00E+0100"},  // four exponent digits take two decimals
      {-2.5e120, 10, "-2.5E+0120"}, {1e-100, 11, "1.000E-0100"}, {123456.0, 15, "1.234560000E+05"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ResultTimeField(c.Time, c.Width), c.Text);
  }
}

TEST(ResultNumberText, ValueIsFittedIntoTheColumnAfterOneBlank) {
  struct TCase {
    double Value;
    int Width;
    const char* Text;
  };
  const TCase cases[] = {
      {12.345678, 10, "  12.34568"},  // the last kept decimal is rounded
      {-12.345678, 10, " -12.34568"},
      {0.0, 10, "         0"},
      {-0.0, 10, "         0"},
      {2.5, 10, "       2.5"},  // trailing zeros go
      {-3.0, 10, "        -3"},
      {1234567.891, 10, "   1234568"},
      {0.12345678, 10, "  0.123457"},
      {123456789.0, 10, " 1.23456E8"},  // too long for fixed-point: mantissa cut, not rounded
      {-123456789.0, 10, " -1.2345E8"},
      {99.999999, 10, " 9.99999E1"},    // rounding would make it too long
      {0.012345678, 10, " 1.2345E-2"},  // a small value keeps its digits rather than its form
      {0.01234567, 10, "  0.012346"},
      {5e-10, 10, " 5.000E-10"},
      {1e-12, 10, " 1.000E-12"},  // below 1e-10 always scientific
      {-1e-20, 10, " -1.00E-20"},
      {1e300, 10, " 1.000E300"},
      {12.345678, 15, "      12.345678"},
      {-1234.5678901234, 12, " -1234.56789"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const std::string text = ResultValueField(c.Value, c.Width);
    EXPECT_EQ(text, c.Text);
    EXPECT_EQ(text.size(), static_cast<std::size_t>(c.Width));
  }
}

TEST(ResultNumberText, PlaceholderStandsRightAlignedAboveTheTimeColumn) {
  EXPECT_EQ(ResultPlaceholder(10), "        \"\"");
  EXPECT_EQ(ResultPlaceholder(12), "          \"\"");
}

}  // namespace
}  // namespace aquarond
