/*
 * Tests the stress-period text helpers. StepLengths splits a period into steps that grow by a
 * factor and add up to the period. TimeText writes a length in days in whichever unit suits its
 * size. PeriodHeaderLine and StepLine lay out right-aligned columns after a leading tab. Each
 * table-driven test names its failing row through SCOPED_TRACE.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "calc/StressPeriodText.h"

namespace aquarond::test {

// Worked row: 7 days in 3 steps with factor 2 gives a, 2a and 4a with 7a = 7, so 1, 2 and 4. A
// negative period is split the same way and keeps its sign.
TEST(StressPeriodText, StepLengthsGrowByTheFactorAndFillThePeriod) {
  struct Row {
    double days;
    int steps;
    double factor;
    std::vector<double> lengths;
  };
  const Row rows[] = {
      {10.0, 4, 1.0, {2.5, 2.5, 2.5, 2.5}},
      {7.0, 3, 2.0, {1.0, 2.0, 4.0}},
      {3.0, 1, 1.7, {3.0}},
      {5.0, 0, 1.0, {5.0}},  // fewer than one step counts as one
      {-4.0, 2, 1.0, {-2.0, -2.0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.days << " d, " << row.steps << " steps, factor " << row.factor);
    const std::vector<double> lengths = StepLengths(row.days, row.steps, row.factor);
    ASSERT_EQ(lengths.size(), row.lengths.size());
    for (std::size_t i = 0; i < lengths.size(); ++i) EXPECT_NEAR(lengths[i], row.lengths[i], 1e-12);
  }
  // With 37 steps only the sum and the first ratio are checked. The sum is allowed 1e-9 for
  // rounding over many additions.
  const std::vector<double> many = StepLengths(365.24, 37, 1.13);
  EXPECT_NEAR(std::accumulate(many.begin(), many.end(), 0.0), 365.24, 1e-9);
  EXPECT_NEAR(many[1] / many[0], 1.13, 1e-12);
}

TEST(StressPeriodText, TimeTextPicksItsUnit) {
  struct Row {
    double days;
    const char* text;
  };
  const Row rows[] = {
      {0.5, "720.0 minutes "},
      {0.0005, "43.20 seconds "},
      {1000.0, "2.7 years   "},
      {2.5, "2.5 days   "},
      {999.94, "999.9 days   "},
      {999.95, "2.7 years   "},
      {2.0 / 3.0, "960.0 minutes "},
      {0.7, "0.7 days   "},
      {1.0 / 1440.0, "60.00 seconds "},
      {0.0, "0.00 seconds "},
      {-0.5, "-720.0 minutes "},
      {-3.0, "-3.0 days   "},
      {12345.67 * 365.24, "12346.0 years   "},    // five significant digits
      {99999.5 * 365.24, "1.0000E+05 years   "},  // rounding gives six digits before the point
      {273792.6 * 365.24, "2.7379E+05 years   "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.days);
    EXPECT_EQ(TimeText(row.days), row.text);
  }
}

// endsAt finds the field's first occurrence and checks that its last character sits at the given
// column. The tab is counted as column 0, so a field must not also appear earlier in the line.
TEST(StressPeriodText, HeaderAndStepLinesKeepTheirColumns) {
  // Columns counted from 1 after the tab; each field ends in its column.
  const auto endsAt = [](const std::string& line, const std::string& field, std::size_t column) {
    const std::size_t at = line.find(field);
    return at != std::string::npos && at - 1 + field.size() == column;
  };
  const std::string header = PeriodHeaderLine("m", true);
  EXPECT_EQ(header,
            "\tCurrentTime       Iterations     MaxHeadChange (m)   M3Error (m\xC2\xB3/d)   NodeMaxHeadChange"
            "   LayerMaxHeadChange");
  EXPECT_TRUE(endsAt(header, "Iterations", 28));
  EXPECT_TRUE(endsAt(header, "MaxHeadChange (m)", 50));
  EXPECT_EQ(PeriodHeaderLine("ft", false), "\tCurrentTime       Iterations     MaxHeadChange (ft)");

  // The head change is printed to four significant digits (0.0001234567 becomes 0.0001235).
  // Iterations end at column 28, the head change at 50, the balance error at 67, the node at 87
  // and the layer at 108.
  const std::string line = StepLine("2.5 days   ", 12, 0.0001234567, 0.05, 17, 2, true);
  EXPECT_EQ(line, "\t2.5 days   " + std::string(15, ' ') + "12" + std::string(13, ' ') + "0.0001235" +
                      std::string(13, ' ') + "0.05" + std::string(18, ' ') + "17" + std::string(20, ' ') + "2");
  EXPECT_TRUE(endsAt(line, "12", 28));
  EXPECT_TRUE(endsAt(line, "0.0001235", 50));
  EXPECT_TRUE(endsAt(line, "0.05", 67));
  EXPECT_EQ(line.size() - 1, 108u);

  // Without the balance criterion the last three columns go; a field too long for its column
  // keeps one blank in front.
  EXPECT_EQ(StepLine("2.5 days   ", 12, 3.5e-5, 0.05, 17, 2, false),
            "\t2.5 days   " + std::string(15, ' ') + "12" + std::string(15, ' ') + "3.5e-05");
  // The 19-character time text pushes the iterations to end at column 30, after a single blank.
  // The head change "1" still ends at column 50.
  EXPECT_EQ(StepLine("1.0000E+05 years   ", 1234567890, 1.0, 0.0, 0, 0, false),
            "\t1.0000E+05 years    1234567890" + std::string(19, ' ') + "1");
}

}  // namespace aquarond::test
