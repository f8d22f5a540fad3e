// Scale steps, the model-screen transform and the colour rules of the map.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "MapFixture.h"
#include "mapview/MapColors.h"
#include "mapview/MapScale.h"

namespace aquarond {
namespace {

using test::TMapFixture;

// The step is the scale's first two significant digits, rounded. For example, 3762 gives 38, and
// 9999 rounds up to 10000 and gives 10. Whole powers of ten, including 1 and 1e9, also give 10,
// not 1 or 100.
TEST(MapScale, StepIsTheTwoLeadingDigits) {
  struct Row {
    double scale;
    int step;
  };
  const Row rows[] = {{10000, 10}, {7500, 75}, {5000, 50}, {4000, 40}, {2500, 25}, {2000, 20},  {1500, 15},
                      {1000, 10},  {1e9, 10},  {9999, 10}, {1, 10},    {0.75, 75}, {0.025, 25}, {3762, 38}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.scale);
    EXPECT_EQ(ScaleStep(row.scale), row.step);
  }
}

TEST(MapScale, ZoomingWalksTheSequence) {
  std::vector<double> in;
  // Each pass zooms from the last result. Every decade runs 10, 15, 20, 25, 40, 50, 75.
  for (double s = 10000; in.size() < 8;) in.push_back(s = ZoomInScale(s));
  EXPECT_EQ(in, (std::vector<double>{7500, 5000, 4000, 2500, 2000, 1500, 1000, 750}));

  std::vector<double> out;
  for (double s = 1000; out.size() < 8;) out.push_back(s = ZoomOutScale(s));
  EXPECT_EQ(out, (std::vector<double>{1500, 2000, 2500, 4000, 5000, 7500, 10000, 15000}));

  // There is no step 30, so 25000 jumps straight to 40000.
  EXPECT_EQ(ZoomOutScale(25000), 40000);
  // Below 1 : 1 the decades go on in the same way.
  EXPECT_DOUBLE_EQ(ZoomInScale(1), 0.75);
  EXPECT_DOUBLE_EQ(ZoomInScale(0.75), 0.5);
  EXPECT_DOUBLE_EQ(ZoomOutScale(0.4), 0.5);
}

// A scale off the sequence zooms in to the next step below it and out to the next step above it.
// For example, 10001 goes in to 10000 and out to 15000.
TEST(MapScale, AScaleOffTheSequenceGoesToItsNeighbours) {
  struct Row {
    double scale, in, out;
  };
  const Row rows[] = {{9999, 7500, 10000}, {3000, 2500, 4000},    {1234.5, 1000, 1500},
                      {0.3, 0.25, 0.4},    {37620, 25000, 40000}, {10001, 10000, 15000}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.scale);
    EXPECT_FALSE(OnScaleSequence(row.scale));
    EXPECT_DOUBLE_EQ(ZoomInScale(row.scale), row.in);
    EXPECT_DOUBLE_EQ(ZoomOutScale(row.scale), row.out);
  }
}

// The power of ten is found by rounding log10 of the extent. For example, 3000 (log 3.48) gives
// 1000 and 5000 (log 3.70) gives 10000. A zero, negative, NaN or infinite extent falls back to
// 10000.
TEST(MapScale, FitScaleIsTheNearestPowerOfTenAndFallsBackWithoutAnExtent) {
  struct Row {
    double extent, scale;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Row rows[] = {{2000, 1000}, {5000, 10000}, {3000, 1000}, {1, 1},      {0.02, 0.01},
                      {0, 10000},   {-5, 10000},   {nan, 10000}, {inf, 10000}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.extent);
    EXPECT_DOUBLE_EQ(FitScale(row.extent), row.scale);
  }
}

// With k = 0.5 and the centre at pixel 100,50, screen x = 100 + 0.5 (x - 1000). For example, 1001
// gives 100.5, rounded to 100, and 1003 gives 101.5, rounded to 102. Screen y = 50 - 0.5 (y -
// 500), so 503 gives 48.5, rounded to 48.
TEST(MapTransform, RoundsHalvesToEvenAndPutsYUp) {
  TMapFixture map(200, 100);
  map.view.SetScale(PixelsPerUnitAtOne / 0.5);  // k = 0.5: odd metres land on half pixels
  map.view.SetWorldCenter(1000, 500);
  struct Row {
    double x, y;
    int sx, sy;
  };
  const Row rows[] = {{1000, 500, 100, 50}, {1001, 501, 100, 50}, {1003, 503, 102, 48},
                      {999, 499, 100, 50},  {1005, 495, 102, 52}, {900, 600, 50, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.x << ", " << row.y);
    EXPECT_EQ(map.view.ScreenX(row.x), row.sx);
    EXPECT_EQ(map.view.ScreenY(row.y), row.sy);
  }
}

TEST(MapTransform, ModelToScreenAndBackStaysWithinHalfAPixel) {
  TMapFixture map(640, 400);
  map.view.SetScale(2500);
  map.view.SetWorldCenter(-1234.5, 98765.25);
  const double k = map.view.PixelsPerUnit();
  for (double x : {-1500.0, -1234.5, -1000.0, -777.7}) {
    for (double y : {98700.0, 98765.25, 98800.125}) {
      SCOPED_TRACE(testing::Message() << x << ", " << y);
      // Rounding to a whole pixel loses at most half a pixel, which is 0.5 / k metres, plus a tiny
      // margin for floating-point error.
      EXPECT_NEAR(map.view.ModelX(map.view.ScreenX(x)), x, 0.5 / k + 1e-9);
      EXPECT_NEAR(map.view.ModelY(map.view.ScreenY(y)), y, 0.5 / k + 1e-9);
    }
  }
  // ScreenLength is a plain product with k and is not rounded.
  EXPECT_DOUBLE_EQ(map.view.ScreenLength(100), 100 * k);
}

TEST(MapTransform, AnOverflowingTransformYieldsZero) {
  TMapFixture map(200, 100);
  // A tiny scale makes k huge, so even 1e7 metres falls outside the int range, and NaN cannot be
  // converted at all.
  map.view.SetScale(1e-3);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double x : {1e300, -1e300, 1e7, nan}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(map.view.ScreenX(x), 0);
    EXPECT_EQ(map.view.ScreenY(x), 0);
    TPixelPoint point{7, 7};
    EXPECT_FALSE(map.view.ToScreen(x, 0.0, point));
    // A failed ToScreen leaves the output point as it was.
    EXPECT_EQ(point, (TPixelPoint{7, 7}));
  }
}

TEST(MapTransform, TheCanvasBorderCountsAsOutside) {
  TMapFixture map(200, 100);
  struct Row {
    int x, y;
    bool inside;
  };
  // Pixels 0 and width or height count as outside. Only 1 to 199 and 1 to 99 are inside.
  const Row rows[] = {{0, 50, false},  {1, 50, true},  {199, 50, true}, {200, 50, false},
                      {100, 0, false}, {100, 1, true}, {100, 99, true}, {100, 100, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.x << ", " << row.y);
    EXPECT_EQ(map.view.IsInside(row.x, row.y), row.inside);
  }
}

TEST(MapColors, ContrastAndMarkerColours) {
  const TColor black = MakeColor(0, 0, 0), white = MakeColor(255, 255, 255);
  EXPECT_EQ(ContrastColor(black), white);
  EXPECT_EQ(ContrastColor(white), black);
  // The sum of the three channels decides: 381 or less gives white, and above that gives black.
  EXPECT_EQ(ContrastColor(MakeColor(127, 127, 127)), white);  // 381
  EXPECT_EQ(ContrastColor(MakeColor(128, 127, 127)), black);  // 382

  struct Row {
    Tmode mode;
    TColor background, marker;
  };
  const Row rows[] = {
      {moGrid, black, white},
      {moMesh, black, white},
      {moWalk, black, MakeColor(255, 0, 255)},
      {moWalk, white, MakeColor(255, 0, 255)},
      {moWalk, MakeColor(255, 0, 255), MakeColor(0, 255, 0)},
      {moEnter, black, MakeColor(0, 0, 210)},
      {moDraw, black, MakeColor(0, 255, 0)},
      {moResize, black, MakeColor(240, 40, 40)},
      // The mode's colour equals the background: the substitute.
      {moDraw, MakeColor(0, 255, 0), MakeColor(255, 0, 255)},
      {moGrid, white, black},
      {moEnter, MakeColor(0, 0, 210), MakeColor(0, 255, 255)},
      {moResize, MakeColor(240, 40, 40), MakeColor(255, 255, 0)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << row.mode << " on " << ColorText(row.background));
    EXPECT_EQ(MarkerColor(row.mode, row.background), row.marker);
  }
}

TEST(MapColors, AColourThatDoesNotStandOutIsDarkenedOrLightened) {
  const TColor white = MakeColor(255, 255, 255);
  const TColor black = MakeColor(0, 0, 0);
  struct Row {
    TColor color, background, readable;
  };
  const Row rows[] = {
      {MakeColor(255, 255, 0), black, MakeColor(255, 255, 0)},  // yellow on black: kept
      {MakeColor(255, 0, 0), white, MakeColor(255, 0, 0)},      // red on white: kept
      {MakeColor(255, 255, 0), white, MakeColor(187, 187, 0)},  // yellow on white: dark yellow
      {MakeColor(0, 0, 210), black, MakeColor(72, 72, 223)},    // dark blue on black: light blue
      {white, white, MakeColor(166, 166, 166)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(ColorText(row.color) + " on " + ColorText(row.background));
    const TColor readable = ReadableOn(row.color, row.background);
    EXPECT_EQ(readable, row.readable) << ColorText(readable);
    // Whether the colour is kept or adjusted, its brightness differs from the background's by at
    // least 0.349.
    EXPECT_GE(std::abs(Brightness(readable) - Brightness(row.background)), 0.349);
  }
}

}  // namespace
}  // namespace aquarond
