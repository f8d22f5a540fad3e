// The water balance of solved models: the balance of all nodes closes within what the head
// criterion ERROR allows, a node set takes in across its edge what its sources need, and the
// flows of hand-made models equal their closed forms.
//
// Closure tolerance. The solver stops when no head changed by more than ERROR in the last sweep.
// When node j was updated, its residual F h - E became F (1 - 1/omega) dh with |dh| <= omega
// ERROR, so at most F ERROR (omega < 2); the later updates of its neighbours in the same sweep
// (and of the other aquifer) change E by at most their couplings times 2 ERROR, which together
// are at most 2 F ERROR. The imbalance of a set of free nodes is the sum of their residuals, so
// it is within 3 ERROR sum(F) over the set.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "CalcModels.h"
#include "calc/TCalcEngine.h"
#include "calc/balance/TWaterBalance.h"
#include "calc/results/TBalanceFluxSource.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

namespace aquarond::test {
namespace {

constexpr double Error = 1e-9;  // ERROR of these runs, m

/// 3 ERROR sum(F) over the free nodes of the set in aquifer n, from the solver's last state.
double ClosureTolerance(const TModel& model, const TSolver& solver, const TWaterBalance& balance, int n) {
  double sum = 0.0;
  for (const Tnode* node : model.Nodes)
    if (balance.InSet(*node) && !node->IsFixed(n)) sum += solver.NodeEquation(n, node->Number).F;
  return 3.0 * Error * sum;
}

/// A strip of nx columns and 3 rows, spacing dx (m), kD t and resistance c in every aquifer,
/// the column x = 0 fixed at headLeft and, when fixRight, x = L fixed at headRight.
void Strip(TModel& model, int nx, double dx, int aquifers, double t, double c, double headLeft, double headRight,
           bool fixRight) {
  BuildRectangle(model, nx, 3, dx, dx, aquifers);
  for (int a = 1; a <= aquifers; ++a) SetAquifer(model, a, t, c);
  for (int r = 0; r < 3; ++r)
    for (int a = 1; a <= aquifers; ++a) {
      Tnode& left = *model.Node(RectangleNode(nx, 0, r));
      left.Layers[static_cast<std::size_t>(a)].H = headLeft;
      left.SetFixed(a, true);
      if (fixRight) {
        Tnode& right = *model.Node(RectangleNode(nx, nx - 1, r));
        right.Layers[static_cast<std::size_t>(a)].H = headRight;
        right.SetFixed(a, true);
      }
    }
}

/// A well of q (m3/d) in the centre of a ring network of 20 sectors, rings from 1 m growing by
/// `ratio`, the outer ring fixed at 0; kD t, resistance c to H0 = 0.
void Well(TModel& model, int rings, double ratio, double q, double t, double c) {
  constexpr int sectors = 20;
  BuildRingNetwork(model, GeometricRadii(1.0, ratio, rings), sectors, 1);
  SetAquifer(model, 1, t, c);
  for (int s = 0; s < sectors; ++s) model.Node(RingNode(sectors, rings, s))->SetFixed(1, true);
  model.Node(1)->Layers[1].Q = q;
}

/// Every top system, two aquifers, VELUWE, anisotropy, wells and fixed heads on a 12 x 10 grid.
void TopSystemModel(TModel& model) { TwoAquiferTopSystemModel(model, 1.0, 0.5, true); }

/// K1(x) = integral over t from 0 to infinity of exp(-x cosh t) cosh t, x > 0, by the
/// trapezoidal rule with step 1/16 (the integrand is analytic in a strip and decays doubly
/// exponentially: relative error far below 1e-12 for the x used here).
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

}  // namespace

TEST(BalanceVerification, BalanceOfAllNodesAndOfOneNodeCloses) {
  struct Row {
    const char* name;
    std::function<void(TModel&)> build;
  };
  const Row rows[] = {
      {"strip between two heads", [](TModel& m) { Strip(m, 21, 10.0, 1, 100.0, 0.0, 10.0, 5.0, true); }},
      {"recharge between two heads",
       [](TModel& m) {
         Strip(m, 21, 10.0, 1, 100.0, 0.0, 2.0, 2.0, true);
         m.TopSystem.CreatePrecipitation(m.NodeCount());
         for (const Tnode* node : m.Nodes) m.TopSystem.SetTop(node->Number, 0, 0.01, ParamKind::Precipitation);
       }},
      {"leaky strip",
       [](TModel& m) {
         Strip(m, 101, 10.0, 1, 100.0, 100.0, 3.0, 0.0, false);
         for (Tnode* node : m.Nodes) node->Layers[0].H = 1.0;
       }},
      {"two aquifers on a leaky strip", [](TModel& m) { Strip(m, 151, 10.0, 2, 500.0, 100.0, 2.0, 0.0, false); }},
      {"well in a confined aquifer", [](TModel& m) { Well(m, 38, 1.2, 1000.0, 500.0, 0.0); }},
      {"well in a leaky aquifer", [](TModel& m) { Well(m, 51, 1.2, 1000.0, 500.0, 2000.0); }},
      {"every top system, two aquifers", TopSystemModel},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TModel model;
    row.build(model);
    TCalcEngine engine(model);
    engine.Settings.ERROR = Error;
    ASSERT_EQ(engine.RunSteady().Status, TSolveStatus::Converged);
    SelectBalanceNodes(model, TBalanceNodeSet::All, 0);
    TWaterBalance balance;
    ASSERT_TRUE(balance.Compute(model));
    for (int n = 1; n <= model.LayerCount(); ++n) {
      SCOPED_TRACE(n);
      EXPECT_NEAR(balance.CompleteError(n), 0.0, ClosureTolerance(model, engine.Solver(), balance, n));
      // Every triangle lies inside the set: nothing crosses an edge.
      EXPECT_EQ(balance.Aquifer(n).Lateral.Out, 0.0);
      EXPECT_EQ(balance.Aquifer(n).Lateral.In, 0.0);
      EXPECT_NEAR(balance.Aquifer(n).Lateral.Net, 0.0, 1e-9 * (balance.CompleteIn(n) + 1.0));
    }
    // A single free node balances too.
    const int middle = model.NodeCount() / 2 + 1;
    ASSERT_FALSE(model.Node(middle)->IsFixed(1));
    SelectBalanceNodes(model, TBalanceNodeSet::Node, middle);
    ASSERT_TRUE(balance.Compute(model));
    for (int n = 1; n <= model.LayerCount(); ++n)
      EXPECT_NEAR(balance.CompleteError(n), 0.0, ClosureTolerance(model, engine.Solver(), balance, n))
          << "node " << middle;
  }
}

TEST(BalanceVerification, TransientGroupBalanceClosesWithStorage) {
  // The flux record of a group, as the result files take it after every step of a fully
  // implicit stress period: the imbalance (Error + TopSystem) is within the closure tolerance
  // of the step's equations, and the storage term is what the heads did in the step.
  TModel model;
  TopSystemModel(model);
  constexpr int slot = 3;
  for (Tnode* node : model.Nodes) node->SetOutputFile(slot, node->X <= 100.0);
  TCalcEngine engine(model);
  engine.Settings.ERROR = Error;
  TBalanceFluxSource source;
  source.SetStartHeads(SolverStartHeads(engine.Solver()));
  struct TProbe : TStepObserver {
    std::function<void(const TStepReport&)> Write;
    void WriteStep(const TStepReport& report) override { Write(report); }
  } probe;
  int steps = 0;
  probe.Write = [&](const TStepReport& report) {
    ++steps;
    const TFluxRecord record = source.GroupBalance(model, slot, report.Length);
    const TWaterBalance& balance = source.Balance();
    for (int n = 1; n <= 2; ++n) {
      SCOPED_TRACE(testing::Message() << "step " << report.Step << " aquifer " << n);
      EXPECT_NEAR(record.At(n, 19) + record.At(n, 1), 0.0, ClosureTolerance(model, engine.Solver(), balance, n));
      EXPECT_EQ(record.At(n, 16), balance.Aquifer(n).Storage.Net);
    }
    EXPECT_GT(std::fabs(record.At(1, 16)), 1e-3);  // the group's heads move: storage takes part
  };
  engine.SetObserver(&probe);
  engine.RunStressPeriod({30.0, 3, 1.5, 1.0});
  EXPECT_EQ(steps, 3);
}

TEST(BalanceVerification, StripBetweenTwoHeads) {
  // q = T (h_left - h_right) / L per metre of width over the strip's width W = 20 m: taken in at
  // the left fixed heads, given off at the right ones, and crossing every column in between.
  constexpr double t = 100.0, length = 200.0, width = 20.0;
  const double q = t * (10.0 - 5.0) / length * width;  // m3/d
  // Heads within 1e-6 m of the linear solution (the iteration error) change the flows over a
  // coupling of kD by about kD 1e-6 per node: 1e-4 m3/d over the strip's 3 rows.
  constexpr double tolerance = 1e-4;
  TModel model;
  Strip(model, 21, 10.0, 1, t, 0.0, 10.0, 5.0, true);
  TCalcEngine engine(model);
  engine.Settings.ERROR = Error;
  ASSERT_EQ(engine.RunSteady().Status, TSolveStatus::Converged);
  for (int column : {0, 4, 10, 19}) {
    SCOPED_TRACE(column);
    for (Tnode* node : model.Nodes) node->SetBalanceNode(node->X <= 10.0 * column + 1e-9);
    TWaterBalance balance;
    ASSERT_TRUE(balance.Compute(model));
    const TAquiferBalance& a = balance.Aquifer(1);
    EXPECT_NEAR(a.Boundary.In, q, tolerance);
    EXPECT_NEAR(a.Lateral.Out, q, tolerance);
    EXPECT_NEAR(a.Lateral.In, 0.0, tolerance);
    EXPECT_EQ(a.Well, TBalanceTerm{});
    EXPECT_EQ(a.Leakage, TBalanceTerm{});
    EXPECT_NEAR(balance.TotalArea(), width * (10.0 * column + 5.0), 1e-9);
  }
}

TEST(BalanceVerification, WellSetsTakeInWhatTheWellAbstracts) {
  // The nodes within ring k form a set around the well. In the confined aquifer every set takes
  // in the full discharge across its edge. In the leaky aquifer (lambda = sqrt(T c) = 1000 m)
  // the flow across a circle of radius r is Q x K1(x), x = r / lambda, and the leakage inside it
  // Q (1 - x K1(x)); the set is compared with the circle of its own area. The leakage inside
  // is the drawdown over c integrated over the set, and the discrete drawdowns are within 1.5 %
  // of the closed form (0.6 .. 1.4 %, the ring and leakage errors of the steady verification of
  // this well): 1.5 % of the leakage, plus the closure tolerance for the flow across the edge.
  // Measured: 0.3 .. 0.9 %.
  constexpr double q = 1000.0, t = 500.0, c = 2000.0;
  const double lambda = std::sqrt(t * c);
  for (bool leaky : {false, true}) {
    SCOPED_TRACE(leaky ? "leaky" : "confined");
    const int rings = leaky ? 51 : 38;
    TModel model;
    Well(model, rings, 1.2, q, t, leaky ? c : 0.0);
    TCalcEngine engine(model);
    engine.Settings.ERROR = Error;
    ASSERT_EQ(engine.RunSteady().Status, TSolveStatus::Converged);
    for (int k : {2, 10, 25, 35}) {
      SCOPED_TRACE(k);
      for (Tnode* node : model.Nodes)
        node->SetBalanceNode(std::hypot(node->X, node->Y) < std::pow(1.2, k - 1) * 1.0001);
      TWaterBalance balance;
      ASSERT_TRUE(balance.Compute(model));
      const TAquiferBalance& a = balance.Aquifer(1);
      const double tolerance = ClosureTolerance(model, engine.Solver(), balance, 1);
      EXPECT_NEAR(a.Well.Out, q, 1e-9);
      EXPECT_NEAR(a.Lateral.In - a.Lateral.Out + a.Leakage.In - a.Leakage.Out, q, tolerance);
      const double x = std::sqrt(balance.TotalArea() / std::numbers::pi) / lambda;
      const double across = leaky ? q * x * BesselK1(x) : q;
      EXPECT_NEAR(a.Leakage.In, q - across, 0.015 * (q - across) + 1e-12);
      EXPECT_NEAR(a.Lateral.In - a.Lateral.Out, across, 0.015 * (q - across) + tolerance);
    }
  }
}

}  // namespace aquarond::test
