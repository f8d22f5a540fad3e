// Flowline travel times against closed forms. The heads are set from the formula, not solved, so
// every difference is the tracer's own: how it interpolates the velocity, steps and places marks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "CalcModels.h"
#include "FlowModels.h"
#include "calc/balance/FlowVector.h"
#include "flow/TEDrawFlowlines.h"
#include "model/TModel.h"

namespace aquarond::test {
namespace {

constexpr double Pi = std::numbers::pi;

/// Uniform flow on a 41 x 11 rectangle of 10 m cells: kD 100 m2/d, n 0.3, D 50 m. One line from
/// node (5, 5) at (50, 50).
struct TUniform {
  explicit TUniform(double gradient) : Gradient(gradient) {
    UniformFlow(model, 41, 11, 10.0, 100.0, gradient);
    AllDrawn(model);
    tracer.Settings.Porosity = 0.3;
    tracer.Settings.Thickness = 50.0;
    tracer.Settings.TimeStep = 1.0;
  }
  /// Pore velocity T i / (n D), m/d.
  double Velocity() const { return 100.0 * Gradient / (0.3 * 50.0); }
  void Trace() {
    const int start = RectangleNode(41, 5, 5);
    tracer.Begin(model, 1, start, {start}, host);
    tracer.Run();
    ASSERT_EQ(tracer.Lines().size(), 1u);
  }
  const TTracedLine& Line() const { return tracer.Lines().front(); }

  double Gradient;
  TModel model;
  TEDrawFlowlines tracer;
  TRecordingFlowHost host;
};

/// Largest step length 1.2 Lmax of the 10 m cells: Lmax = 0.04 sqrt(2A) = 0.4 m, and a step can
/// grow to just below 1.2 Lmax.
constexpr double UniformMaxStep = 1.2 * 0.04 * 10.0;

TEST(FlowlineVerificationTest, UniformFlowMarksEveryYearAtTheDistanceTravelled) {
  TUniform uniform(0.01);
  uniform.Trace();
  const TTracedLine& line = uniform.Line();
  // The velocity is the same in every element, so a mark's place is exact up to rounding: the
  // marks are interpolated linearly along steps of a constant speed (relative 1e-9).
  const double v = uniform.Velocity();
  ASSERT_GE(uniform.host.Marks.size(), 10u);
  for (std::size_t k = 0; k < uniform.host.Marks.size(); ++k) {
    SCOPED_TRACE(k + 1);
    const double expected = line.StartX + DaysPerYear * v * 1.0 * static_cast<double>(k + 1);
    EXPECT_NEAR(uniform.host.Marks[k][0], expected, 1e-9 * expected);
    EXPECT_NEAR(uniform.host.Marks[k][1], line.StartY, 1e-9);
  }
  for (const auto& segment : uniform.host.Segments) EXPECT_NEAR(segment.Y2, line.StartY, 1e-9);
  // The edge x = 400 m ends the line, at most one step before it.
  EXPECT_EQ(line.Stop, TFlowStop::OutsideModel);
  EXPECT_LE(line.EndX, 400.0);
  EXPECT_GT(line.EndX, 400.0 - UniformMaxStep);
  EXPECT_NEAR(line.TimeDays, (line.EndX - line.StartX) / v, 1e-9 * line.TimeDays);
}

TEST(FlowlineVerificationTest, UniformFlowStopsAtTheMaximumTimeWithinOneStep) {
  TUniform uniform(0.01);
  uniform.tracer.Settings.MaxTime = 5.0;
  uniform.Trace();
  const TTracedLine& line = uniform.Line();
  EXPECT_EQ(line.Stop, TFlowStop::MaxTravelTime);
  const double reach = line.StartX + uniform.Velocity() * 5.0 * DaysPerYear;
  EXPECT_GE(line.EndX, reach - 1e-9);
  EXPECT_LT(line.EndX, reach + UniformMaxStep);
  EXPECT_EQ(uniform.host.Marks.size(), 5u);
}

TEST(FlowlineVerificationTest, BackwardLineMirrorsTheForwardOne) {
  TUniform forward(0.01), backward(0.01);
  backward.tracer.Settings.Direction = 1.0;
  forward.Trace();
  backward.Trace();
  // Mirrored about the start node x = 50 m; the elements all have the same size, so the steps
  // are the same and the points agree up to rounding.
  const auto& f = forward.host.Segments;
  const auto& b = backward.host.Segments;
  ASSERT_GT(f.size(), 100u);
  ASSERT_GT(b.size(), 100u);
  for (std::size_t k = 0; k < 100; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(b[k].X2 - 50.0, -(f[k].X2 - 50.0), 1e-9);
    EXPECT_NEAR(b[k].Y2, f[k].Y2, 1e-9);
  }
  EXPECT_EQ(backward.Line().Stop, TFlowStop::OutsideModel);
  EXPECT_LT(backward.Line().EndX, UniformMaxStep);
}

TEST(FlowlineVerificationTest, LogarithmicMarksFallAtOneTwoAndAHalfFiveTenTwentyFiveYears) {
  TUniform uniform(0.001);  // 6.7 mm/d: 25 years are 61 m
  uniform.tracer.Settings.TimeStep = -1.0;
  uniform.Trace();
  const double years[] = {1, 2.5, 5, 10, 25, 50};
  ASSERT_GE(uniform.host.Marks.size(), 6u);
  for (std::size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(years[k]);
    const double expected = uniform.Line().StartX + uniform.Velocity() * years[k] * DaysPerYear;
    EXPECT_NEAR(uniform.host.Marks[k][0], expected, 1e-9 * expected);
  }
}

TEST(FlowlineVerificationTest, ThiemWellTravelTimesBetweenRadii) {
  // A well of Q = 1000 m3/d at the centre of 40 rings with ratio q = 1.15 (1 .. 230 m), 16
  // sectors, heads of the steady well h(r) = 20 - Q / (2 pi T) ln(R / r), kD 500 m2/d. Traced
  // backward, outward from the well; the marks every 0.2 years give the radius at known times.
  constexpr double q = 1000.0, t = 500.0, porosity = 0.3, thickness = 50.0, ratio = 1.15;
  constexpr int sectors = 16;
  TModel model;
  const std::vector<double> radii = GeometricRadii(1.0, ratio, 40);
  BuildRingNetwork(model, radii, sectors, 1);
  const double outer = radii.back();
  const auto head = [&](double r) { return 20.0 - q / (2.0 * Pi * t) * std::log(outer / r); };
  for (Tnode* node : model.Nodes) {
    node->Layers[1].T = t;
    const double r = std::hypot(node->X, node->Y);
    node->Layers[1].H = head(std::max(r, 0.5));
    if (node->IsBoundary()) node->SetFixed(1, true);
  }
  model.Node(1)->Layers[1].Q = q;
  AllDrawn(model);

  // The flow vector's error at the nodes the lines cross (rings between 4 m and 150 m).
  double vectorError = 0.0;
  for (Tnode* node : model.Nodes) {
    const double r = std::hypot(node->X, node->Y);
    if (r < 4.0 || r > 150.0) continue;
    NodeFlowVector(model, *node, 1);
    const double exact = q / (2.0 * Pi * r);
    vectorError = std::max(vectorError, std::fabs(std::hypot(node->VX, node->VY) - exact) / exact);
  }

  TEDrawFlowlines tracer;
  tracer.Settings.Direction = 1.0;
  tracer.Settings.Porosity = porosity;
  tracer.Settings.Thickness = thickness;
  tracer.Settings.TimeStep = 0.2;
  tracer.Settings.MaxTime = 6.0;
  tracer.Settings.LinesPerWell = 4;
  TRecordingFlowHost host;
  tracer.Begin(model, 1, 1, {1}, host);
  tracer.Run();
  ASSERT_EQ(tracer.Lines().size(), 4u);
  ASSERT_EQ(host.Marks.size(), 4u * 30u);

  // In an element the speed is the mean of its corners' vectors, which lie on two rings of
  // ratio q: it differs from the speed at the particle by at most q - 1 relatively, plus the
  // vectors' own error. The time between two radii integrates 1 / speed, so its relative error
  // is bounded by the same sum.
  const double bound = (ratio - 1.0) + vectorError;
  double largest = 0.0;
  for (std::size_t line = 0; line < 4; ++line) {
    const auto& first = host.Marks[line * 30 + 2];  // 0.6 years
    const double r1 = std::hypot(first[0], first[1]);
    for (std::size_t k = 3; k < 30; ++k) {
      const auto& mark = host.Marks[line * 30 + k];
      const double r2 = std::hypot(mark[0], mark[1]);
      const double years = 0.2 * static_cast<double>(k + 1) - 0.6;
      const double exact = Pi * porosity * thickness * (r2 * r2 - r1 * r1) / q / DaysPerYear;
      largest = std::max(largest, std::fabs(years - exact) / exact);
    }
  }
  EXPECT_LT(largest, bound);
}

TEST(FlowlineVerificationTest, RechargeStripMovesExponentiallyFromTheDivide) {
  // Recharge P = 0.001 m/d on a strip with its divide at x = 0: h = 20 - P x^2 / (2 T), the flow
  // per metre of width P x, and a particle moves as x(t) = x0 exp(P t / (n D)).
  constexpr double p = 0.001, t = 100.0, porosity = 0.3, thickness = 50.0, dx = 5.0, dy = 5.0;
  constexpr int nx = 61, ny = 9;
  TModel model;
  ASSERT_TRUE(OffsetStrip(model, nx, ny, dx, dy).empty());
  SetHeads(model, [&](double x, double) { return 20.0 - p * x * x / (2.0 * t); });
  for (Tnode* node : model.Nodes) {
    node->Layers[1].T = t;
    if (node->X > (nx - 1.5) * dx) node->SetFixed(1, true);
  }
  AllDrawn(model);
  TEDrawFlowlines tracer;
  tracer.Settings.Porosity = porosity;
  tracer.Settings.Thickness = thickness;
  tracer.Settings.TimeStep = 5.0;
  TRecordingFlowHost host;
  const int start = 4 * nx + 10 + 1;  // (50, 20), in an even row
  tracer.Begin(model, 1, start, {start}, host);
  tracer.Run();
  const TTracedLine& line = tracer.Lines().front();
  ASSERT_GE(host.Marks.size(), 10u);
  // Error of the exponent P t / (n D):
  //  - the speed in a triangle is that of its centroid, halfway between two nodes of the row, so
  //    a cell of width dx at x takes (dx / x)^3 / 12 too little: in all, below dx^2 / (24 x0^2);
  //  - a step that crosses into the next cell takes the speed at its end for all of its length
  //    (at most 1.2 Lmax): in all, below 1.2 Lmax / x0.
  const double lmax = 0.04 * std::sqrt(dx * dy);
  const double bound = dx * dx / (24.0 * line.StartX * line.StartX) + 1.2 * lmax / line.StartX;
  double largest = 0.0;
  for (std::size_t k = 0; k < host.Marks.size(); ++k) {
    const double years = 5.0 * static_cast<double>(k + 1);
    const double exponent = p * years * DaysPerYear / (porosity * thickness);
    EXPECT_NEAR(host.Marks[k][1], line.StartY, 1e-9);
    largest = std::max(largest, std::fabs(std::log(host.Marks[k][0] / line.StartX) - exponent));
  }
  EXPECT_LT(largest, bound);
}

}  // namespace
}  // namespace aquarond::test
