// Flowlines through the layer stack against closed forms. Heads and layer thicknesses are set
// directly, so every difference is the tracer's own: how it interpolates the discharges, steps,
// crosses aquitards and places marks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FlowModels.h"
#include "flow/TEDrawFlowlines.h"
#include "flow/TStroomBaan.h"
#include "model/TModel.h"

namespace aquarond::test {
namespace {

/// Settings of a 3-dimensional trace with porosity n, marks every markYears and one start level.
TFlowlineSettings Settings3D(double porosity, double markYears, double level) {
  TFlowlineSettings settings;
  settings.ThreeD = true;
  settings.Porosity = porosity;
  settings.TimeStep = markYears;
  settings.Levels = level;
  return settings;
}

TEST(Flowline3DVerificationTest, UniformFlowKeepsItsDepthAndTakesNDLOverTI) {
  // kD 100 m2/d, i 0.01, no leakage (C1 = 0, one aquifer): TOP 0, MC1 5 m, MT1 20 m, n 0.3, the
  // line at relative depth 0.3, i.e. z = -5 - 0.3 * 20 = -11 m.
  constexpr double t = 100.0, gradient = 0.01, porosity = 0.3, thickness = 20.0;
  TModel model;
  UniformFlow(model, 41, 11, 10.0, t, gradient);
  SetLayers(model, 0.0, {{5.0, thickness}});
  AllDrawn(model);
  TEDrawFlowlines tracer;
  tracer.Settings = Settings3D(porosity, 1.0, 0.3);
  TRecordingFlowHost host;
  TStroomBaan path;
  const int start = RectangleNode(41, 5, 5);
  tracer.Begin(model, 1, start, {start}, host, nullptr, &path);
  tracer.Run();
  ASSERT_EQ(tracer.Lines().size(), 1u);
  const TTracedLine& line = tracer.Lines().front();
  EXPECT_EQ(line.Stop, TFlowStop::OutsideModel);
  EXPECT_EQ(line.EndAquifer, 1);
  // No vertical discharge anywhere: the depth is kept exactly, up to rounding.
  EXPECT_NEAR(line.EndDepth, 0.3, 1e-12);
  ASSERT_GT(path.PointCount(1), 100);
  for (int j = 1; j <= path.PointCount(1); ++j) EXPECT_NEAR(path.Z(1, j), -11.0, 1e-9) << j;
  // The speed T i / (n D) is the same in every element, so the time over a distance L is
  // n D L / (T i) up to rounding (relative 1e-9), and the marks lie at whole years of it.
  const double v = t * gradient / (porosity * thickness);
  EXPECT_NEAR(line.TimeDays, (line.EndX - line.StartX) / v, 1e-9 * line.TimeDays);
  ASSERT_GE(host.Marks.size(), 5u);
  for (std::size_t k = 0; k < host.Marks.size(); ++k) {
    const double expected = line.StartX + v * DaysPerYear * static_cast<double>(k + 1);
    EXPECT_NEAR(host.Marks[k][0], expected, 1e-9 * expected) << k;
    EXPECT_NEAR(path.MarkZ(static_cast<int>(k) + 1), -11.0, 1e-9) << k;
  }
}

TEST(Flowline3DVerificationTest, RechargeStripSinksAsTheLineSpreads) {
  // Recharge P on a strip with its divide at x = 0, one aquifer of D = 50 m below TOP 0:
  // h = 20 - P x^2 / (2 T), the horizontal specific discharge P x / D and the vertical one
  // P (1 - zeta) downwards. From the top at x0 a particle moves as x(t) = x0 exp(P t / (n D))
  // and sinks as zeta = 1 - x0 / x.
  constexpr double p = 0.001, t = 100.0, porosity = 0.3, thickness = 50.0, dx = 5.0, dy = 5.0;
  constexpr int nx = 61, ny = 9;
  TModel model;
  ASSERT_TRUE(OffsetStrip(model, nx, ny, dx, dy).empty());
  SetHeads(model, [&](double x, double) { return 20.0 - p * x * x / (2.0 * t); });
  for (Tnode* node : model.Nodes) {
    node->Layers[1].T = t;
    if (node->X > (nx - 1.5) * dx) node->SetFixed(1, true);
  }
  SetLayers(model, 0.0, {{0.0, thickness}});
  SetPrecipitation(model, p);
  AllDrawn(model);
  TEDrawFlowlines tracer;
  tracer.Settings = Settings3D(porosity, 5.0, 0.0);
  TRecordingFlowHost host;
  TStroomBaan path;
  const int start = 4 * nx + 10 + 1;  // (50, 20), in an even row
  tracer.Begin(model, 1, start, {start}, host, nullptr, &path);
  tracer.Run();
  const TTracedLine& line = tracer.Lines().front();
  ASSERT_GE(path.MarkCount(), 10);
  // Errors:
  //  - horizontally, the nodes' flow vectors of this strip are exact (P x_node each way), and
  //    their linear interpolation reproduces P x; a step takes the speed at its start for all
  //    of its length (at most 1.2 Lmax, Lmax = 0.04 sqrt(2A)), which makes the exponent
  //    P t / (n D) err by less than 1.2 Lmax / (2 x0) in all;
  //  - vertically, zeta follows from the same steps: 1 - zeta = x0 / x errs relatively by the
  //    same amount, and the depth at the middle of a step adds less than that again.
  const double lmax = 0.04 * std::sqrt(dx * dy);
  const double bound = 1.2 * lmax / (2.0 * line.StartX);
  double largestX = 0.0, largestZeta = 0.0;
  for (int k = 1; k <= path.MarkCount(); ++k) {
    const double years = 5.0 * k;
    const double exponent = p * years * DaysPerYear / (porosity * thickness);
    const double x = path.MarkX(k);
    EXPECT_NEAR(path.MarkY(k), line.StartY, 1e-9);
    largestX = std::max(largestX, std::fabs(std::log(x / line.StartX) - exponent));
    const double zeta = -path.MarkZ(k) / thickness;
    largestZeta = std::max(largestZeta, std::fabs(std::log((1.0 - zeta) * x / line.StartX)));
  }
  EXPECT_LT(largestX, bound);
  EXPECT_LT(largestZeta, 2.0 * bound);
}

TEST(Flowline3DVerificationTest, LeakageToTheAquiferBelowTimesTheWayDownAndTheCrossing) {
  // Two aquifers with equal heads in each: h1 = 10 m, h2 = 9 m, C2 = 100 d, so v = 0.01 m/d
  // leaks down through the aquitard; no flow through the top (C1 = 0) or sideways. In aquifer 1
  // (top -2 m, D1 = 20 m) the downward discharge grows linearly from 0 at the top to v at the
  // bottom: zeta(t) = zeta0 exp(v t / (n D1)), the bottom is reached after
  // T1 = (n D1 / v) ln(1 / zeta0), and the aquitard (MC2 = 4 m) takes n MC2 / v more. Aquifer 2
  // has no outlet: the water gathers at its bottom and the line ends there ("No head gradient").
  constexpr double v = 0.01, porosity = 0.25, d1 = 20.0, mc2 = 4.0, zeta0 = 0.2;
  TModel model;
  BuildRectangle(model, 11, 11, 10.0, 10.0, 2);
  for (Tnode* node : model.Nodes) {
    node->Layers[1] = {10.0, 100.0, 0.0, 0.0};
    node->Layers[2] = {9.0, 100.0, 100.0, 0.0};
  }
  SetLayers(model, 0.0, {{2.0, d1}, {mc2, 30.0}});
  AllDrawn(model);
  TEDrawFlowlines tracer;
  tracer.Settings = Settings3D(porosity, 0.1, zeta0);
  TRecordingFlowHost host;
  TStroomBaan path;
  const int start = RectangleNode(11, 5, 5);
  tracer.Begin(model, 1, start, {start}, host, nullptr, &path);
  tracer.Run();
  const TTracedLine& line = tracer.Lines().front();
  EXPECT_EQ(line.Stop, TFlowStop::NoHeadGradient);
  EXPECT_EQ(line.EndAquifer, 2);
  EXPECT_NEAR(line.EndX, line.StartX, 1e-12);
  EXPECT_NEAR(line.EndY, line.StartY, 1e-12);
  const double t1 = porosity * d1 / v * std::log(1.0 / zeta0);
  const double crossing = porosity * mc2 / v;
  // The steps go straight down, so the depth at the middle of a step is exact and each step is
  // timed by the midpoint rule for the integral of dzeta / zeta: relative error below
  // (dzeta / zeta)^2 / 24 per step, with dzeta at most 1.2 Lmax / D1 = 0.034 and zeta at least
  // 0.2, so below 1.2e-3 of the time to the bottom. Without the time of the step that reaches
  // the face (11 d here) the total falls ten times outside it.
  const double bound = 1.2e-3 * t1;
  EXPECT_NEAR(line.TimeDays, t1 + crossing, bound);
  int inAquitard = 0;
  for (int k = 1; k <= path.MarkCount(); ++k) {
    const double days = 0.1 * k * DaysPerYear;
    const double z = path.MarkZ(k);
    if (z > -22.0) {
      EXPECT_NEAR((-2.0 - z) / d1, zeta0 * std::exp(v * days / (porosity * d1)), bound * v / (porosity * d1)) << k;
    } else {
      // On the way through the aquitard at v / n m/d.
      ++inAquitard;
      EXPECT_NEAR(z, -22.0 - (days - t1) * v / porosity, bound * v / porosity) << k;
    }
  }
  EXPECT_EQ(inAquitard, 2);
}

}  // namespace
}  // namespace aquarond::test
