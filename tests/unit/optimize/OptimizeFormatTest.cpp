// Number forms and result tables of a fit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CalcModels.h"
#include "model/TModel.h"
#include "optimize/OptimizeFormat.h"
#include "optimize/OptimizeParameters.h"
#include "optimize/OptimizeTables.h"

namespace aquarond {
namespace {

// Each case runs its formatter while the array is built and stores the output beside the expected
// text, so a failed check prints both strings. The fixed forms switch to the exponent form when a
// value would not fit its field, as the -12345678.9 and -99999999 cases show.
TEST(OptimizeFormat, NumberForms) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // FormatFourDecimals keeps four fixed decimals for 12.345678 and -0.5 but writes 0.01 and 1000
  // in exponent form. FormatParameterValue fills 16 characters in fixed form, yet gives a
  // 12-character exponent form for 2.5e7.
  const Case cases[] = {
      {FormatFixedField(3.14159, 10, 2), "      3.14"},
      {FormatFixedField(-12345678.9, 10, 2), " -1.2346E+07"},  // too wide: the exponent form in 12
      {FormatExponentField(-1.5e-123, 13), "-1.5000E-0123"},
      {FormatExponentField(2.0, 12), "  2.0000E+00"},
      {FormatFourDecimals(12.345678), "12.3457"},
      {FormatFourDecimals(0.01), "1.0000E-02"},
      {FormatFourDecimals(1000.0), "1.0000E+03"},
      {FormatFourDecimals(-0.5), "-0.5000"},
      {FormatProgressSum(0.123456, 0.001), "    0.1235"},   // log10 0.001 = -3: 1 - t = 4 decimals
      {FormatProgressSum(0.123456, 0.0015), "     0.123"},  // -2.82 truncated to -2: 3 decimals
      {FormatProgressSum(12.3, 0.5), "      12.3"},         // t = 0: 1 decimal
      {FormatProgressValue(0.5), "      0.50"},
      {FormatProgressValue(-123.456), "    -123.5"},
      {FormatProgressValue(123456789.0), ""},
      {FormatProgressValue(-99999999.0), " -1.0000E+08"},  // 11 characters: too wide
      {FormatParameterValue(0.25), "            0.25"},
      {FormatParameterValue(250.0), "           250.0"},
      {FormatParameterValue(2.5e7), "  2.5000E+07"},
      {FormatRangeEnd(-0.5), "     -0.50"},
      {FormatRangeEnd(12345.67), "   12345.7"},
      {FormatRangeEnd(3e8), "3.0000E+08"},
      {FormatImprovement(0.000123456), "0.0001235"},
      {FormatImprovement(1.23456e-7), "1.235e-07"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
  // These are the decimals FormatProgressSum used above: 1 - trunc(log10 c) for 0.001 and 0.0015.
  // For 10, where that rule would give 0, the expected count is still 1.
  EXPECT_EQ(SumOfSquaresDecimals(0.001), 4);
  EXPECT_EQ(SumOfSquaresDecimals(0.0015), 3);
  EXPECT_EQ(SumOfSquaresDecimals(10.0), 1);
}

/// A fit's data as a finished run leaves it: T1 (logarithmic) and H0 (shift) of a model with
/// four observations.
DtoOptimization FinishedFit() {
  DtoOptimization data;
  data.ModelFileName = "polder.fem";
  data.AquiferCount = 2;
  data.NodeCount = 120;
  data.Rows = {{"T1", 1, 1, "zone west", 40, 150.0, true}, {"H0", 2, 0, "All Nodes", 120, 0.25, true}};
  data.Status = 0;
  data.Iteration = 3;
  data.HasResults = true;
  data.RowOfParameter = {0, 1};
  // T1 is stored as its logarithmic variable, p = 100 (1 + ln 1.5) ≈ 140.5, while the shift H0
  // keeps 0.25 as it is. The tables turn p back into 150.
  data.FinalVector = {VariableOf(TTransform::Logarithmic, 150.0), 0.25};
  // The error of T1 is in units of p, which gives the range 150 e^-0.1 to 150 e^0.1. The 9000 of
  // H0 is past the limit that marks a range as too large.
  data.StandardErrors = {10.0, 9000.0};
  // The first observation, at node 3 with 1.5 and difference 0.01, shows in the residual table as
  // 1.510 beside 1.500. That row is named by the label the model gives node 3.
  data.Observations = {{1, 3, 1.5, 0.01}, {1, 7, 1.25, -0.02}};
  // Correlation of T1 and H0 = -1 / sqrt(4 × 1) = -0.5, printed as -50 below a diagonal of 100s.
  data.Covariance = {4.0, -1.0, -1.0, 1.0};
  data.ConditionRatios = {1.0, 400.0};
  data.SingularVectors = {0.6, -0.8, 0.8, 0.6};
  data.InitialSumOfSquares = 2.5;
  data.FinalSumOfSquares = 0.0005;
  data.MeanSumOfSquares = 0.00025;
  data.LastImprovement = 0.05;
  data.ConditionNumber = 400.0;
  // History holds display values, so the iteration table prints 100.0 and 0.25 for T1 and H0
  // rather than their variables.
  data.History = {{0, {100.0, 0.0}, 2.5, true}, {1, {150.0, 0.25}, 0.0005, true}};
  return data;
}

TEST(OptimizeTables, TheSevenTablesOfAFinishedFit) {
  const DtoOptimization data = FinishedFit();
  TModel model;
  test::BuildRectangle(model, 3, 3, 10.0, 10.0, 1);
  model.AddLabelSet();
  model.SetLabelByName(*model.Node(3), 1, "well");

  EXPECT_EQ(ModelInfoTable(data).Rows[3], (std::vector<std::string>{"Calculation result", "Parameters found"}));
  const TTextTable sums = SumOfSquaresTable(data);
  EXPECT_EQ(sums.Rows[0][1], "2.5000");
  // A final sum as small as 0.0005 is written in exponent form, like FormatFourDecimals(0.01).
  EXPECT_EQ(sums.Rows[1][1], "5.0000E-04");
  EXPECT_EQ(sums.Rows[3][1], "2.5000E-03");  // the square of the improvement
  // "Number of iterations": the iterations begun. Worked example: three sensitivity rounds,
  // each ending with an accepted trial, and the criteria met after the third: 3.
  EXPECT_EQ(sums.Rows[4], (std::vector<std::string>{"Number of iterations", "3"}));
  EXPECT_EQ(IterationsTable(data).Rows,
            (std::vector<std::vector<std::string>>{{"No.", "Sum of sq", "T1", "H0"},
                                                   {"0", "    2.5000", "     100.0", "      0.00"},
                                                   {"1", "    0.0005", "     150.0", "      0.25"}}));
  const TTextTable parameters = ParametersTable(data);
  ASSERT_EQ(parameters.Rows.size(), 3u);
  // T1: 100 exp((p -/+ 10) / 100 - 1) = 150 e^-0.1 and 150 e^0.1.
  EXPECT_EQ(parameters.Rows[1],
            (std::vector<std::string>{"T1", "zone west", "           150.0", "     135.7", "     165.8"}));
  // H0: |p| + s.e. >= 8440.
  EXPECT_EQ(parameters.Rows[2],
            (std::vector<std::string>{"H0", "All Nodes", "            0.25", RangeTooLargeLow, RangeTooLargeHigh}));
  EXPECT_EQ(ResidualsTable(data, model).Rows[1],
            (std::vector<std::string>{"1", "well", "3", "            1.510", "        1.500", "       0.010"}));
  // Only the lower triangle is filled: each row ends at its diagonal cell.
  EXPECT_EQ(CorrelationTable(data).Rows,
            (std::vector<std::vector<std::string>>{
                {"", "", "T1", "H0"}, {"T1", "zone west", "   100"}, {"H0", "All Nodes", "   -50", "   100"}}));
  EXPECT_EQ(EigenvectorsTable(data).Rows,
            (std::vector<std::vector<std::string>>{{"Eigenvalues", "       1", "     400"},
                                                   {"Eigenvectors", "   0.6000", "  -0.8000"},
                                                   {"", "   0.8000", "   0.6000"}}));
  // TableText separates cells with tabs and ends each row with CR LF. The header begins with two
  // empty cells, for code and label.
  EXPECT_EQ(TableText(CorrelationTable(data)).substr(0, 9), "\t\tT1\tH0\r\n");
}

// With no iteration done, the sums column stays empty while the count reads 0. Status 101 puts the
// heads-calculated line in place of a result.
TEST(OptimizeTables, BeforeAnyIterationTheSumsAreEmpty) {
  DtoOptimization data = FinishedFit();
  data.Iteration = 0;
  data.Status = 101;
  const TTextTable sums = SumOfSquaresTable(data);
  EXPECT_EQ(sums.Rows[0][1], "");
  EXPECT_EQ(sums.Rows[4][1], "0");
  EXPECT_EQ(ModelInfoTable(data).Rows[3][1], "Hydraulic heads calculated");
  // The second argument is the iteration limit; of these four texts, only the status 1 text quotes
  // it.
  EXPECT_EQ(OptimizeStatusText(1, 5000), "Calculation broken off after 5000 iterations");
  EXPECT_EQ(OptimizeStatusText(4, 5000), "Calculation halted; sor-iteration too low precision");
  EXPECT_EQ(OptimizeStatusText(27, 5000), "Calculation broken off by user");
  EXPECT_EQ(OptimizeStatusText(102, 5000), "More unknown parameters than field data");
}

}  // namespace
}  // namespace aquarond
