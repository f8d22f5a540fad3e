/*
 * Checks the single line of text and the warning flag that SteadySolveSummary builds from a solve
 * result, the settings, an elapsed time and the length unit "m".
 */
#include <gtest/gtest.h>

#include <string>

#include "calc/SolveSummary.h"

namespace aquarond::test {

TEST(SolveSummary, SaysHowTheSolveEndedWithItsNumbers) {
  TSolverSettings settings;
  settings.ITMAX = 200;
  settings.ERROR = 1e-4;
  struct Row {
    TSolveResult result;
    double m3error;
    std::string text;
    bool warning;
  };
  // Rows cover a convergence with and without a mean residual, a stop at ITMAX, a stop with no
  // change at all that reads as reached, an interruption and a huge change that reads as
  // divergence. Changes show four significant digits and 0.4199 s shows as 0.42 s.
  const Row rows[] = {
      {{TSolveStatus::Converged, 153, 8.71234e-5, 116, 1, 0.0123456},
       0.0,
       "Steady state reached: 153 iterations, largest change 8.712e-05 m (node 116, aquifer 1), 0.42 s",
       false},
      {{TSolveStatus::Converged, 153, 8.71234e-5, 116, 2, 0.0123456},
       0.5,
       "Steady state reached: 153 iterations, largest change 8.712e-05 m (node 116, aquifer 2), "
       "mean residual 0.01235 m\xC2\xB3/d, 0.42 s",
       false},
      {{TSolveStatus::Stopped, 200, 0.0031, 7, 1, 0.0},
       0.0,
       "Not converged: ITMAX (200) reached before the change fell below ERROR (0.0001 m); 200 iterations, "
       "largest change 0.0031 m (node 7, aquifer 1), 0.42 s",
       true},
      {{TSolveStatus::Stopped, 40, 0.0, 0, 0, 0.0},
       0.0,
       "Steady state reached: 40 iterations, largest change 0 m, 0.42 s",
       false},
      {{TSolveStatus::Interrupted, 12, 0.25, 3, 1, 0.0},
       0.0,
       "Calculation stopped: the heads are those of an interrupted solve; 12 iterations, largest change 0.25 m "
       "(node 3, aquifer 1), 0.42 s",
       true},
      {{TSolveStatus::Stopped, 9, 2e12, 3, 1, 0.0},
       0.0,
       "Calculation diverged: 9 iterations, largest change 2e+12 m (node 3, aquifer 1), 0.42 s",
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // The settings persist across rows, so M3ERROR is set anew for each; only a positive M3ERROR
    // adds the mean residual to the text.
    settings.M3ERROR = row.m3error;
    const TSolveSummary summary = SteadySolveSummary(row.result, settings, 0.4199, "m");
    EXPECT_EQ(summary.Text, row.text);
    EXPECT_EQ(summary.Warning, row.warning);
  }
}

}  // namespace aquarond::test
