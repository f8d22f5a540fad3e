// The number texts of the balance table: decimals from the size of the flows, empty cells for
// small flows, 8 significant digits.
#include <gtest/gtest.h>

#include "calc/balance/TBalanceReport.h"

namespace aquarond::test {

TEST(BalanceReport, DecimalsFollowTheSizeOfTheFlows) {
  struct Row {
    double size;
    int decimals;
  };
  for (const Row& row :
       {Row{0.0, 3}, Row{100.0, 3}, Row{100.001, 2}, Row{1e4, 2}, Row{10000.5, 1}, Row{1e6, 1}, Row{1.0000001e6, 0}}) {
    SCOPED_TRACE(row.size);
    EXPECT_EQ(BalanceDecimals(row.size), row.decimals);
  }
}

TEST(BalanceReport, CellTexts) {
  struct Row {
    double value;
    int decimals;
    const char* text;
  };
  const Row rows[] = {
      {0.0, 3, ""},
      {9.99e-6, 3, ""},
      {-9.99e-6, 0, ""},
      {1e-5, 3, "0.000"},
      {-2e-4, 3, "0.000"},  // no sign in front of zeros
      {-0.0005, 3, "-0.001"},
      {12.3456, 3, "12.346"},
      {-1234.5678, 2, "-1234.57"},
      {98765.4321, 1, "98765.4"},
      {1234567.891, 0, "1234568"},
      {123.456789012, 3, "123.457"},
      // Rounded to 8 significant digits before the decimals are cut: 1234567.85 -> 1234567.9.
      {1234567.85, 2, "1234567.90"},
      {-123456789.0, 0, "-1.2345679E+08"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(FormatBalanceValue(row.value, row.decimals), row.text);
  }
}

}  // namespace aquarond::test
