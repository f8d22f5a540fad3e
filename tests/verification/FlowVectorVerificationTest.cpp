// Flow vectors of solved models against the exact Darcy flux. The vector (VX, VY) is kD times
// the head gradient (m2/d), pointing up the gradient; the flow per metre of width is minus it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>

#include "CalcModels.h"
#include "calc/TCalcEngine.h"
#include "calc/balance/FlowVector.h"
#include "calc/balance/TWaterBalance.h"
#include "calc/formula/EvaluateFormula.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

namespace aquarond::test {
namespace {

constexpr double Error = 1e-9;               // ERROR of these runs, m
constexpr double IterationTolerance = 1e-6;  // heads within 1000 ERROR of the discrete solution, m

/// K1(x) = integral over t from 0 to infinity of exp(-x cosh t) cosh t, trapezoidal rule with
/// step 1/16 (doubly exponential decay: relative error far below 1e-12 here).
double BesselK1(double x) {
  constexpr double h = 1.0 / 16.0;
  double sum = 0.5 * std::exp(-x);
  for (int k = 1;; ++k) {
    const double c = std::cosh(k * h);
    const double term = std::exp(-x * c) * c;
    sum += term;
    if (term < 1e-18 * sum) break;
  }
  return h * sum;
}

/// Strip of 21 x 3 nodes, spacing 10 m, kD t, both ends fixed (x = 0 at 10 m, x = 200 at 5 m).
void Strip(TModel& model, double t) {
  constexpr int nx = 21;
  BuildRectangle(model, nx, 3, 10.0, 10.0, 1);
  SetAquifer(model, 1, t, 0.0);
  for (int r = 0; r < 3; ++r) {
    Tnode& left = *model.Node(RectangleNode(nx, 0, r));
    Tnode& right = *model.Node(RectangleNode(nx, nx - 1, r));
    left.Layers[1].H = 10.0;
    right.Layers[1].H = 5.0;
    left.SetFixed(1, true);
    right.SetFixed(1, true);
  }
}

/// The strip with both ends fixed at 2 m under recharge p (m/d), solved to ERROR.
void SolveRechargeStrip(TModel& model, double t, double p) {
  Strip(model, t);
  for (Tnode* node : model.Nodes)
    if (node->IsFixed(1)) node->Layers[1].H = 2.0;
  model.TopSystem.CreatePrecipitation(model.NodeCount());
  for (const Tnode* node : model.Nodes) model.TopSystem.SetTop(node->Number, 0, p, ParamKind::Precipitation);
  TCalcEngine engine(model);
  engine.Settings.ERROR = Error;
  ASSERT_EQ(engine.RunSteady().Status, TSolveStatus::Converged);
}

}  // namespace

TEST(FlowVectorVerification, UniformFlowStripGivesTheDarcyFlux) {
  // The linear head is exact on the strip, so every vector is kD_x times the gradient -0.025,
  // the anisotropy taken as the equations take it (kD_x = r kD with the principal direction
  // along y, kD along x); the heads' iteration error of 1e-6 m changes a gradient over 10 m by
  // 2e-7. The balance's boundary inflow is the same flux times the width of 20 m.
  constexpr double t = 100.0, gradient = -0.025;
  struct Row {
    const char* name;
    double direction;  // AD, degrees; NaN: isotropic
    double kx;         // effective kD in x, m2/d
  };
  const Row rows[] = {
      {"isotropic", std::nan(""), t},
      {"direction 0, factor 50", 0.0, 0.5 * t},
      {"direction 90, factor 50", 90.0, t},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TModel model;
    Strip(model, t);
    if (!std::isnan(row.direction)) {
      model.CreateAnisotropy();
      for (Tnode* node : model.Nodes) {
        node->SetValue(ParamKind::AnisoDirection, 1, row.direction);
        node->SetValue(ParamKind::AnisoFactor, 1, 50.0);
      }
    }
    TCalcEngine engine(model);
    engine.Settings.ERROR = Error;
    ASSERT_EQ(engine.RunSteady().Status, TSolveStatus::Converged);
    const double tolerance = row.kx * 2.0 * IterationTolerance / 10.0;
    for (Tnode* node : model.Nodes) {
      SCOPED_TRACE(node->Number);
      NodeFlowVector(model, *node, 1);
      EXPECT_NEAR(node->VX, row.kx * gradient, tolerance);
      EXPECT_NEAR(node->VY, 0.0, tolerance);
    }
    SelectBalanceNodes(model, TBalanceNodeSet::All, 0);
    TWaterBalance balance;
    ASSERT_TRUE(balance.Compute(model));
    EXPECT_NEAR(balance.Aquifer(1).Boundary.In, -row.kx * gradient * 20.0, 20.0 * tolerance);
  }
}

TEST(FlowVectorVerification, RechargeBetweenTwoHeads) {
  // h = h0 + P x (L - x) / (2 T): the vector is T dh/dx = P (L - 2 x) / 2. At a free node the
  // triangles on its two sides give the forward and backward differences with equal weights,
  // whose mean is exact for a parabola; the fixed end nodes have triangles on one side only.
  constexpr double p = 0.01, t = 100.0, length = 200.0;
  TModel model;
  ASSERT_NO_FATAL_FAILURE(SolveRechargeStrip(model, t, p));
  for (Tnode* node : model.Nodes) {
    if (node->IsFixed(1)) continue;
    SCOPED_TRACE(node->Number);
    NodeFlowVector(model, *node, 1);
    EXPECT_NEAR(node->VX, p * (length - 2.0 * node->X) / 2.0, t * 2.0 * IterationTolerance / 10.0);
    EXPECT_NEAR(node->VY, 0.0, t * 2.0 * IterationTolerance / 10.0);
  }
}

TEST(FlowVectorVerification, FormulaFlowFunctionsOfRechargeBetweenTwoHeads) {
  // The formulas read the solved flow: FLUXX = -T dh/dx = -P (L - 2 x) / 2 at the free nodes
  // (the vectors above), and FLUXB, the inflow at the fixed heads, gives all the recharge back:
  // -P L W / 2 = -20 m3/d at each end by symmetry. A head error of 1e-6 m shifts a node's
  // boundary term by at most its conductances (about 2 T = 200 m2/d) times that error, 2e-4
  // m3/d, so 1e-3 m3/d covers the three nodes of an end.
  constexpr double p = 0.01, t = 100.0, length = 200.0, width = 20.0;
  TModel model;
  ASSERT_NO_FATAL_FAILURE(SolveRechargeStrip(model, t, p));

  TFormulaContext batch;  // as the batch command EVAL runs them
  batch.CreateDataSet = true;
  for (const auto& [target, formula] : {std::pair{"X1", "FLUXX(1)"}, std::pair{"X2", "FLUXB(1)"}}) {
    const TFormulaResult result = EvaluateFormula(model, target, formula, batch);
    ASSERT_TRUE(result.Ok()) << formula << ": " << result.Message;
  }
  double left = 0.0, right = 0.0;  // FLUXB summed over each end, m3/d
  for (const Tnode* node : model.Nodes) {
    SCOPED_TRACE(node->Number);
    const double fluxX = model.GetValue(*node, 1, ParamKind::Xtra);
    const double fluxB = model.GetValue(*node, 2, ParamKind::Xtra);
    if (!node->IsFixed(1)) {
      EXPECT_NEAR(fluxX, -p * (length - 2.0 * node->X) / 2.0, t * 2.0 * IterationTolerance / 10.0);
      EXPECT_EQ(fluxB, 0.0);
    } else {
      (node->X == 0.0 ? left : right) += fluxB;
    }
  }
  EXPECT_NEAR(left, -p * length * width / 2.0, 1e-3);
  EXPECT_NEAR(right, -p * length * width / 2.0, 1e-3);
}

TEST(FlowVectorVerification, WellWithLeakage) {
  // s(r) = Q / (2 pi T) K0(r / lambda): the vector at a ring node points away from the well
  // (up the gradient) with length T ds/dr = Q K1(r / lambda) / (2 pi lambda). Each triangle's
  // gradient is that of the linear head through its corners and belongs to the triangle, not to
  // the node; on the ring network the diagonals make the triangles around a node lean to one
  // side, so their mean is off by an error of first order in the element size over r, the same
  // on every ring because the rings grow geometrically (measured near the well: radial -1.6 %
  // and -1.1 %, across 1.7 % and 2.3 % in sectors 0 and 7; further out the drawdown's own error
  // of up to 1.5 % adds or cancels). Tolerance 3 % of the exact length for both components,
  // compared up to r = 3 lambda.
  constexpr double q = 1000.0, t = 500.0, c = 2000.0, ratio = 1.2;
  constexpr int sectors = 20, rings = 51;
  const double lambda = std::sqrt(t * c);
  const std::vector<double> radii = GeometricRadii(1.0, ratio, rings);
  TModel model;
  BuildRingNetwork(model, radii, sectors, 1);
  SetAquifer(model, 1, t, c);
  for (int s = 0; s < sectors; ++s) model.Node(RingNode(sectors, rings, s))->SetFixed(1, true);
  model.Node(1)->Layers[1].Q = q;
  TCalcEngine engine(model);
  engine.Settings.ERROR = Error;
  ASSERT_EQ(engine.RunSteady().Status, TSolveStatus::Converged);
  for (int ring = 2; radii[static_cast<std::size_t>(ring - 1)] <= 3.0 * lambda; ++ring)
    for (int s : {0, 7}) {
      SCOPED_TRACE(testing::Message() << "ring " << ring << " sector " << s);
      Tnode& node = *model.Node(RingNode(sectors, ring, s));
      NodeFlowVector(model, node, 1);
      const double r = std::hypot(node.X, node.Y);
      const double exact = q * BesselK1(r / lambda) / (2.0 * std::numbers::pi * lambda);
      const double radial = (node.VX * node.X + node.VY * node.Y) / r;
      EXPECT_NEAR(radial, exact, 0.03 * exact);
      EXPECT_NEAR((node.VY * node.X - node.VX * node.Y) / r, 0.0, 0.03 * exact);
    }
}

}  // namespace aquarond::test
