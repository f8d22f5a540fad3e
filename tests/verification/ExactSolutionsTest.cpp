// The special functions of the closed-form solutions against tabulated values (Abramowitz and
// Stegun, Handbook of Mathematical Functions, tables 5.1 and 9.8, given to 10 significant
// digits; compared to a relative 1e-9, the precision of the tables).
#include <gtest/gtest.h>

#include <cmath>

#include "ExactSolutions.h"

namespace aquarond::test {

TEST(ExactSolutions, SpecialFunctionsMatchTheTables) {
  struct Row {
    double x;
    double e1;
    double k0;
  };
  const Row rows[] = {
      {0.01, 4.037929577, 4.721244730},       {0.1, 1.822923958, 2.427069025},    {0.5, 0.5597735948, 0.9244190712},
      {1.0, 0.2193839344, 0.4210244382},      {2.0, 0.04890051071, 0.1138938727}, {5.0, 0.001148295591, 0.003691098334},
      {10.0, 4.156968930e-6, 1.778006232e-5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.x);
    EXPECT_NEAR(ExpIntegralE1(row.x) / row.e1, 1.0, 1e-9);
    EXPECT_NEAR(BesselK0(row.x) / row.k0, 1.0, 1e-9);
  }
}

TEST(ExactSolutions, WellFunctionsReduceToTheirLimits) {
  // For small u, E1(u) = -gamma - ln u + u - ...; near the well K0(x) = -ln(x / 2) - gamma +
  // O(x^2 ln x).
  const double u = 1e-6;
  EXPECT_NEAR(ExpIntegralE1(u), -0.5772156649015329 - std::log(u), 2e-6);
  EXPECT_NEAR(BesselK0(1e-4), -std::log(0.5e-4) - 0.5772156649015329, 1e-7);
  // The two-aquifer strip meets its fixed heads at x = 0, its equations T1 h1'' = (h1 - H0) / c1
  // + (h1 - h2) / c2 and T2 h2'' = (h2 - h1) / c2 (second differences over 1 m, off by mu^2 / 12
  // = 1e-5 relative for the faster mode; compared to 1e-4), and is closed at x = L.
  constexpr double t1 = 200.0, c1 = 400.0, t2 = 1000.0, c2 = 50.0, length = 1500.0;
  const TTwoAquiferStrip strip(t1, c1, t2, c2, length, 0.0, 2.0, -1.0);
  EXPECT_NEAR(strip.Heads(0.0)[0], 2.0, 1e-12);
  EXPECT_NEAR(strip.Heads(0.0)[1], -1.0, 1e-12);
  for (double x : {50.0, 300.0, 900.0}) {
    SCOPED_TRACE(x);
    const auto left = strip.Heads(x - 1.0), mid = strip.Heads(x), right = strip.Heads(x + 1.0);
    const double curvature1 = left[0] - 2.0 * mid[0] + right[0];
    const double curvature2 = left[1] - 2.0 * mid[1] + right[1];
    const double leakage1 = mid[0] / c1 + (mid[0] - mid[1]) / c2;
    const double leakage2 = (mid[1] - mid[0]) / c2;
    EXPECT_NEAR(t1 * curvature1, leakage1, 1e-4 * std::fabs(leakage1));
    EXPECT_NEAR(t2 * curvature2, leakage2, 1e-4 * std::fabs(leakage2));
  }
  const auto end = strip.Heads(length), beforeEnd = strip.Heads(length - 1e-3);
  EXPECT_NEAR(end[0], beforeEnd[0], 1e-9);
  EXPECT_NEAR(end[1], beforeEnd[1], 1e-9);
}

}  // namespace aquarond::test
