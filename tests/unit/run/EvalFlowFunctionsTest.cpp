// The flow functions of batch EVAL read the flow of the heads in memory: every one of them on a
// field of linear heads, against its closed form.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BatchFixture.h"
#include "model/TParamLaag.h"

using namespace aquarond;
using namespace aquarond::test;

namespace {

// The small model (4 x 3 nodes 100 m apart, left edge fixed) with h1 = 10 - 0.002 x under
// H0 = 10, T1 = 500 m2/d, C1 = 1000 d, MT1 = 20 m: the flow per unit width is
// q = -T dh/dx = 1 m2/d towards +x everywhere, and the leakage up through the aquitard is
// (h1 - H0) / C1 = -2e-6 x m/d.
constexpr double Q = 1.0;              // m2/d
constexpr double Thickness = 20.0;     // m
constexpr double LeakagePerX = -2e-6;  // (h1 - H0) / C1 per metre of x, 1/d

const std::string LinearHeads =
    "LOAD FEM=small.fem\n"
    "EVAL H0=10 C1=1000 T1=500 MT1=20 H1=\"10 - 0.002*X\"\n";

/// The value of extra register k at node number.
double Register(const TModel& model, int node, int k) { return model.GetValue(*model.Node(node), k, ParamKind::Xtra); }

}  // namespace

TEST_F(BatchFixture, EvalFlowFunctionsOfLinearHeadsMatchTheirClosedForms) {
  const std::vector<std::string> log =
      RunBatch(LinearHeads +
               "EVAL X1=FLUXL(1) X2=FLUXA(1) X3=FLUXX(1) X4=FLUXY(1) X5=FLUXU(1) X6=FLUXV(1)\n"
               "EVAL X7=FLUX(1.5) X8=FLUX(1) X9=FLUXW(1) X10=FLUXZ(1.25) X11=FLUXB(1)\n");
  for (const std::string& line : log) {
    EXPECT_EQ(line.find("Cannot evaluate"), std::string::npos) << line;
    EXPECT_EQ(line.find("Error in formula"), std::string::npos) << line;
  }
  ASSERT_GE(model.TopSystem.XtraCount(), 11);

  // Linear heads have the same gradient in every triangle, so the vector of a node is exact up
  // to rounding (heads near 10 m: 1e-12 covers it). The nodes of the right edge are left out:
  // they are free boundary nodes whose vector is turned along their boundary.
  constexpr double Exact = 1e-12;
  for (int node : {1, 2, 3, 5, 6, 7, 9, 10, 11}) {
    SCOPED_TRACE("node " + std::to_string(node));
    const double x = model.Node(node)->X;
    EXPECT_NEAR(Register(model, node, 1), Q, Exact);              // FLUXL: |q|
    EXPECT_NEAR(Register(model, node, 2), 90.0, Exact);           // FLUXA: +x lies at 90 degrees from +y
    EXPECT_NEAR(Register(model, node, 3), Q, Exact);              // FLUXX
    EXPECT_NEAR(Register(model, node, 4), 0.0, Exact);            // FLUXY
    EXPECT_NEAR(Register(model, node, 5), Q / Thickness, Exact);  // FLUXU: uniform MT1 is its own mean
    EXPECT_NEAR(Register(model, node, 6), 0.0, Exact);            // FLUXV
    // FLUX(z) with G = 2 - z: sqrt((q / m)^2 + w^2), w = -G (H0 - h1) / C1 = G (h1 - H0) / C1.
    const double w = 0.5 * LeakagePerX * x;
    EXPECT_NEAR(Register(model, node, 7), std::hypot(Q / Thickness, w), Exact);
    EXPECT_NEAR(Register(model, node, 8), std::hypot(Q / Thickness, 2.0 * w), Exact);
    EXPECT_NEAR(Register(model, node, 9), w, Exact);  // FLUXW: the middle of aquifer 1
    // FLUXZ(1.25): G = 0.75 of the top flux (h1 - H0) / C1; the lowest aquifer has no bottom flux.
    EXPECT_NEAR(Register(model, node, 10), 0.75 * LeakagePerX * x, Exact);
  }

  // FLUXB: what enters at the fixed heads of the left edge is the inflow q across it, shared by
  // each node's half of its edges (corners 50 m, the middle node 100 m); free nodes take none.
  // The sums of element fluxes of 100 m3/d carry rounding near 1e-12.
  for (int node = 1; node <= model.NodeCount(); ++node) {
    SCOPED_TRACE("node " + std::to_string(node));
    const double expected = node == 5 ? 100.0 * Q : node == 1 || node == 9 ? 50.0 * Q : 0.0;
    EXPECT_NEAR(Register(model, node, 11), expected, 1e-9);
  }
}

TEST_F(BatchFixture, EvalFlowFunctionsSeeTheHeadsAssignedBefore) {
  // Every EVAL reads the heads as they are at that moment: turning the gradient turns the flow.
  RunBatch(LinearHeads +
           "EVAL X1=FLUXA(1)\n"
           "EVAL H1=\"10 + 0.002*Y\"\n"
           "EVAL X2=FLUXA(1) X3=FLUXL(1)\n");
  EXPECT_NEAR(Register(model, 6, 1), 90.0, 1e-12);
  EXPECT_NEAR(Register(model, 6, 2), 180.0, 1e-12);  // q = (0, -1): towards -y
  EXPECT_NEAR(Register(model, 6, 3), Q, 1e-12);
}
