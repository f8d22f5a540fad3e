#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "files/ModelIdentity.h"
#include "files/TBestanden.h"

namespace aquarond {
namespace {

using namespace std::chrono;

TEST(ModelIdentity, TextOfAnIdentity) {
  struct Row {
    double identity;
    std::string text;
  };
  const std::vector<Row> rows = {
      {0.0, "0"},
      {0.00123, "0"},  // integer part 0
      {10234.56789, "1023456789"},
      {16600.0, "1660000000"},
      {16600.000004, "1660000000"},
      {16600.5, "1660050000"},
      {16600.999994, "1660099999"},
      {16600.999996, "1660100000"},  // the last moments of a day carry into the next
      {16600.9999999, "1660100000"},
      {1234.5, " 123450000"},  // "%5.4d": a day before 10000 starts with a blank
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(IdentityTextOf(row.identity), row.text);
  }
}

TEST(ModelIdentity, IdentityOfAText) {
  struct Row {
    std::string text;
    double identity;
  };
  const std::vector<Row> rows = {
      {"123", 0.00123},  // padded on the left to "0000000123"
      {"1023456789", 10234.56789},
      {"102345678912", 10234.56789},  // at most ten characters count
      {" 123450000", 1234.5},
      {"0", 0.0},
      {"", 0.0},
      {"10234x6789", 0.0},  // not numbers
      {"-123456789", 0.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_DOUBLE_EQ(IdentityOfText(row.text), row.identity);
  }
}

TEST(ModelIdentity, DateTimeNumbersCountDaysFrom30December1899) {
  EXPECT_EQ(DateTimeNumber(1899y / December / 30, 0ms), 0.0);
  EXPECT_EQ(DateTimeNumber(1900y / January / 1, 0ms), 2.0);
  EXPECT_EQ(DateTimeNumber(2000y / January / 1, hours(18)), 36526.75);
}

TEST(ModelIdentity, NewIdentityIsTheDateEightyYearsBackPlusTheTimeOfDay) {
  struct Row {
    year_month_day today;
    milliseconds timeOfDay;
    double identity;
    std::string text;
  };
  const std::vector<Row> rows = {
      {2025y / June / 15, hours(12), 16603.5, "1660350000"},
      {2024y / February / 29, 0ms, 16131.0, "1613100000"},     // 1944 has a 29 February
      {1980y / February / 29, hours(6), 60.25, " 006025000"},  // 1900 has none: the 28th
      // 0.4 s before midnight the fraction rounds to a whole day: the identity moves on to the
      // next day, so its text keeps ten characters and stands for exactly the same number.
      {2025y / June / 15, milliseconds(86'399'600), 16604.0, "1660400000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const double identity = IdentityFor(row.today, row.timeOfDay);
    EXPECT_DOUBLE_EQ(identity, row.identity);
    EXPECT_EQ(IdentityTextOf(identity), row.text);
    EXPECT_EQ(IdentityOfText(IdentityTextOf(identity)), identity);
  }
}

TEST(ModelIdentity, RegistryKeepsTheIdentityAndItsText) {
  TBestanden registry;
  EXPECT_EQ(registry.IdentityText(), "0");
  registry.SetIdentityText("123");
  EXPECT_DOUBLE_EQ(registry.ModelIdentity, 0.00123);
  EXPECT_EQ(registry.IdentityText(), "0");

  registry.NewIdentity();
  const std::string text = registry.IdentityText();
  EXPECT_EQ(text.size(), 10u);
  EXPECT_EQ(IdentityOfText(text), registry.ModelIdentity);
  // Today moved back 80 years lies after 1940 (day 14611).
  EXPECT_GT(registry.ModelIdentity, 14611.0);
}

}  // namespace
}  // namespace aquarond
