/*
 * Tests the axis helpers for curve charts. Decade finds the signed power of ten just above a
 * value, and RoundAt rounds at a power of ten in three modes. LinearAxis and LogAxis choose an
 * axis range and ticks for a pixel length and text height. TickText and LogTickText format the
 * tick values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/CurveScales.h"

namespace aquarond::test {
namespace {

// The result keeps the sign of x: 5 gives 10 and 11 gives 100. The exact powers 10 and 100 stay
// themselves, while 0.1 gives 1 and 0.01 gives 0.1. Zero gives 0, and anything below 1e-6 gives
// 1e-6.
TEST(CurveScales, DecadeIsThePowerOfTenJustAboveWithItsSign) {
  struct TCase {
    double X;
    double Value;
    int Exponent;
  };
  const std::vector<TCase> cases{
      {0.0, 0.0, 0},     {0.01, 0.1, -1},    {0.05, 0.1, -1},    {0.1, 1.0, 0},    {0.5, 1.0, 0},
      {1.0, 10.0, 1},    {5.0, 10.0, 1},     {10.0, 10.0, 1},    {11.0, 100.0, 2}, {100.0, 100.0, 2},
      {-0.05, -0.1, -1}, {-11.0, -100.0, 2}, {3.4e-7, 1e-6, -6}, {1e-7, 1e-6, -6}, {2.5e6, 1e7, 7},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.X);
    const TDecade decade = Decade(c.X);
    EXPECT_DOUBLE_EQ(decade.Value, c.Value);
    EXPECT_EQ(decade.Exponent, c.Exponent);
  }
}

TEST(CurveScales, RoundingAtAPowerOfTenUpDownAndPlainWithHalvesToEven) {
  struct TCase {
    double X;
    int K;
    TRounding Rounding;
    double Expected;
  };
  const std::vector<TCase> cases{
      {1234.5, 1, TRounding::Plain, 1230.0}, {1234.5, 1, TRounding::Up, 1240.0}, {1234.5, 1, TRounding::Down, 1230.0},
      {15.0, 1, TRounding::Plain, 20.0},     {25.0, 1, TRounding::Plain, 20.0},  {2.5, 0, TRounding::Plain, 2.0},
      {3.5, 0, TRounding::Plain, 4.0},       {-2.5, 0, TRounding::Plain, -2.0},  {0.125, -2, TRounding::Plain, 0.12},
      {2.0, 0, TRounding::Up, 2.0},          {2.0, 0, TRounding::Down, 2.0},     {-1.3, 0, TRounding::Up, -1.0},
      {-1.3, 0, TRounding::Down, -2.0},      {0.0123, -3, TRounding::Up, 0.013}, {0.0123, -3, TRounding::Down, 0.012},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.X) + " at " + std::to_string(c.K) + " rounding " +
                 std::to_string(static_cast<int>(c.Rounding)));
    EXPECT_DOUBLE_EQ(RoundAt(c.X, c.K, c.Rounding), c.Expected);
  }
}

// The tolerance is relative to each expected tick, so both 1e-5 ticks and ticks near 10 pass.
void ExpectTicks(const std::vector<double>& ticks, const std::vector<double>& expected) {
  ASSERT_EQ(ticks.size(), expected.size());
  for (std::size_t i = 0; i < ticks.size(); ++i)
    EXPECT_NEAR(ticks[i], expected[i], 1e-12 * (1.0 + std::abs(expected[i]))) << i;
}

TEST(CurveScales, LinearAxisTicksAutomaticAndManual) {
  struct TCase {
    const char* What;
    double Min;
    double Max;
    int Length;
    bool Automatic;
    double Interval;
    double AxisMin;
    double AxisMax;
    std::vector<double> Ticks;
  };
  // Text height 13: an automatic interval of 34 pixels taken as units, then its decade.
  const std::vector<TCase> cases{
      {"0 .. 10 on 400 px: 0.85 -> 1", 0.0, 10.0, 400, true, 0.0, 0.0, 10.0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"0 .. 10 on 100 px: 3.4 -> 10", 0.0, 10.0, 100, true, 0.0, 0.0, 10.0, {0, 10}},
      {"negative start rounded down, end up", -0.37, 2.12, 300, true, 0.0, -1.0, 3.0, {-1, 0, 1, 2, 3}},
      {"an interval below 1e-5 is clamped", 0.0, 1e-6, 100, true, 0.0, 0.0, 1e-5, {0, 1e-5}},
      {"manual: the range stays, 2.5 rounds to even 2", 0.0, 10.0, 400, false, 2.5, 0.0, 10.0, {0, 2, 4, 6, 8, 10}},
      {"manual: 0.25 rounds to 0.2 from 0.1 up", 0.1, 0.9, 400, false, 0.25, 0.1, 0.9, {0.1, 0.3, 0.5, 0.7, 0.9}},
      {"manual interval 0 computed", 0.5, 3.2, 100, false, 0.0, 0.5, 3.2, {1, 2, 3}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Automatic axes round their ends outwards to the interval, so -0.37 .. 2.12 with interval 1
    // becomes -1 .. 3. Manual axes keep the range, round the interval to one figure with halves to
    // even, and tick from the minimum. A manual interval of 0 is computed, and ticks then fall on
    // its multiples inside the range.
    const TAxisTicks axis = LinearAxis(c.Min, c.Max, c.Length, 13, c.Automatic, c.Interval);
    EXPECT_NEAR(axis.Min, c.AxisMin, 1e-15);
    EXPECT_NEAR(axis.Max, c.AxisMax, 1e-15);
    ExpectTicks(axis.Ticks, c.Ticks);
  }
}

// Fine axes tick 1 to 9 in every decade. When the decades do not fit the length, only powers of
// ten inside the range are ticked, here 1 and 10.
TEST(CurveScales, LogarithmicAxisFineAndCoarse) {
  const TAxisTicks fine = LogAxis(0.2, 50.0, 1000, 13);  // 2.4 decades x 20 x 17 = 815 px < 1000
  EXPECT_TRUE(fine.Fine);
  ExpectTicks(fine.Ticks, {0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50});

  const TAxisTicks coarse = LogAxis(0.2, 50.0, 100, 13);
  EXPECT_FALSE(coarse.Fine);
  ExpectTicks(coarse.Ticks, {1, 10});

  const TAxisTicks within = LogAxis(100.0, 150.0, 1000, 13);  // one decade's steps of 10
  ExpectTicks(within.Ticks, {100, 110, 120, 130, 140, 150});

  // Across eleven decades on 300 px only the powers of ten are ticked, here from 1e-2 up to 1e8.
  const TAxisTicks wide = LogAxis(1e-3, 1e8, 300, 20);
  ExpectTicks(wide.Ticks, {1e-2, 1e-1, 1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8});
}

// The second argument of TickText is the interval's exponent. Exponents 1 and -2 give fixed text,
// while 5 and -5 give E notation with no plus sign or leading zeros. LogTickText keeps 4000 plain
// but writes 1e8 as 1E8.
TEST(CurveScales, TickTexts) {
  EXPECT_EQ(TickText(0.0, 1), "0");
  EXPECT_EQ(TickText(20.0, 1), "20");
  EXPECT_EQ(TickText(-0.25, -2), "-0.25");
  EXPECT_EQ(TickText(2.5e6, 5), "2.5E6");
  EXPECT_EQ(TickText(1e-5, -5), "1E-5");
  EXPECT_EQ(LogTickText(0.3), "0.3");
  EXPECT_EQ(LogTickText(4000.0), "4000");
  EXPECT_EQ(LogTickText(1e8), "1E8");
}

}  // namespace
}  // namespace aquarond::test
