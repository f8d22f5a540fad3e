/*
 * Tests TMemorySettingsStore and the settings text helpers. A value reads back only as the type it
 * was written with, and integers, reals and booleans parse strictly from text. Reals are formatted
 * so that they read back unchanged.
 */
#include "support/TSettingsStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace aquarond {
namespace {

TEST(MemorySettingsStore, ReadsAValueOnlyWithTheTypeItWasWrittenWith) {
  TMemorySettingsStore store;
  store.WriteInteger("Calculation", "MaxIterations", 5000);
  store.WriteReal("Calculation", "Error", 0.0001);
  store.WriteBoolean("Calculation", "CalcSaveLogFile", true);
  store.WriteString("Units", "Measurement", "Feet");

  EXPECT_EQ(store.ReadInteger("Calculation", "MaxIterations"), 5000);
  EXPECT_EQ(store.ReadReal("Calculation", "Error"), 0.0001);
  EXPECT_EQ(store.ReadBoolean("Calculation", "CalcSaveLogFile"), true);
  EXPECT_EQ(store.ReadString("Units", "Measurement"), "Feet");

  // A read with a type other than the written one yields nullopt rather than a conversion, as does
  // a missing name or group.
  EXPECT_EQ(store.ReadString("Calculation", "MaxIterations"), std::nullopt);
  EXPECT_EQ(store.ReadReal("Calculation", "MaxIterations"), std::nullopt);
  EXPECT_EQ(store.ReadInteger("Calculation", "Error"), std::nullopt);
  EXPECT_EQ(store.ReadInteger("Calculation", "CalcSaveLogFile"), std::nullopt);
  EXPECT_EQ(store.ReadBoolean("Units", "Measurement"), std::nullopt);
  EXPECT_EQ(store.ReadInteger("Calculation", "Missing"), std::nullopt);
  EXPECT_EQ(store.ReadInteger("Other", "MaxIterations"), std::nullopt);

  // A later write of another type replaces the value, so the integer read then fails. A NaN real
  // reads back as nullopt.
  store.WriteString("Calculation", "MaxIterations", "abc");
  EXPECT_EQ(store.ReadInteger("Calculation", "MaxIterations"), std::nullopt);
  store.WriteReal("Calculation", "Error", std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(store.ReadReal("Calculation", "Error"), std::nullopt);
}

TEST(SettingsText, IntegersParseOnlyWhenTheWholeTextIsADecimalInteger) {
  struct Row {
    const char* text;
    std::optional<int> expected;
  };
  // The whole text must be an optional minus and decimal digits. Blanks, a plus, a decimal point
  // and hex are refused, and 2147483648, one past the int maximum, is refused as well.
  const Row rows[] = {
      {"5000", 5000}, {"-12", -12}, {"0", 0},     {"2147483647", 2147483647},
      {"abc", {}},    {"", {}},     {" 5", {}},   {"5 ", {}},
      {"5.0", {}},    {"+5", {}},   {"0x1F", {}}, {"2147483648", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ParseSettingsInteger(row.text), row.expected);
  }
}

TEST(SettingsText, RealsAndBooleansParseStrictly) {
  struct RealRow {
    const char* text;
    std::optional<double> expected;
  };
  // Reals accept a point and an exponent, but not a comma, inf, nan or trailing characters.
  const RealRow reals[] = {
      {"0.0001", 0.0001}, {"1e-07", 1e-07}, {"5000", 5000.0}, {"-2.5", -2.5}, {"abc", {}},
      {"1,5", {}},        {"inf", {}},      {"nan", {}},      {"", {}},       {"0.5x", {}},
  };
  for (const RealRow& row : reals) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ParseSettingsReal(row.text), row.expected);
  }

  struct BooleanRow {
    const char* text;
    std::optional<bool> expected;
  };
  // Booleans accept true and false in any letter case and nothing else, not even with a trailing
  // blank.
  const BooleanRow booleans[] = {{"true", true}, {"false", false}, {"TRUE", true}, {"False", false},
                                 {"1", {}},      {"yes", {}},      {"", {}},       {"true ", {}}};
  for (const BooleanRow& row : booleans) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ParseSettingsBoolean(row.text), row.expected);
  }
}

TEST(SettingsText, RealsAreFormattedShortAndReadBackExactly) {
  // The text is short, 5000.0 giving 5000 without a point. The loop checks that parsing gives back
  // the identical double, including 1/3, 1e-300 and the double just above 1.
  EXPECT_EQ(FormatSettingsReal(0.0001), "0.0001");
  EXPECT_EQ(FormatSettingsReal(5000.0), "5000");
  for (double value : {0.1, 1.0 / 3.0, 1e-300, -2.5e10, 123456789.123456789, std::nextafter(1.0, 2.0)}) {
    SCOPED_TRACE(FormatSettingsReal(value));
    EXPECT_EQ(ParseSettingsReal(FormatSettingsReal(value)), value);
  }
}

}  // namespace
}  // namespace aquarond
