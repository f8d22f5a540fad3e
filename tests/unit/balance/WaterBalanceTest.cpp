// The water balance: node terms against the node equations of the calculation, lateral flow
// across the edge of a set, the top systems one by one, the flux-file record and the node sets.
#include <gtest/gtest.h>

#include <cmath>

#include "BalanceTestModels.h"
#include "calc/TCalcEngine.h"
#include "calc/balance/TWaterBalance.h"

namespace aquarond::test {
namespace {

/// Rounding allowance for comparing sums of terms of size `scale` (m3/d).
double Rounding(double scale) { return 1e-11 * (1.0 + std::fabs(scale)); }

/// F h - E of node j in aquifer n from the solver's working state, and a scale of its terms.
struct TResidual {
  double Value = 0.0;
  double Scale = 0.0;
};
TResidual Residual(const TSolver& solver, int n, int j) {
  const TNodeEquation eq = solver.NodeEquation(n, j);
  const double fh = eq.F * solver.Head(n, j);
  return {fh - eq.E, std::fabs(fh) + std::fabs(eq.E)};
}

/// Checks every node alone against its equation: a free node's imbalance (top systems
/// included) is F h - E; at a fixed node the boundary term takes it, so the node balances.
void ExpectNodesMatchTheirEquations(TModel& model, const TSolver& solver, TWaterBalance& balance,
                                    const std::function<void(Tnode&, bool)>& select) {
  for (Tnode* node : model.Nodes) {
    for (Tnode* other : model.Nodes) select(*other, other == node);
    ASSERT_TRUE(balance.Compute(model));
    EXPECT_DOUBLE_EQ(node->NodeArea, balance.TotalArea());
    for (int n = 1; n <= 2; ++n) {
      SCOPED_TRACE(testing::Message() << "node " << node->Number << " aquifer " << n);
      const TResidual r = Residual(solver, n, node->Number);
      if (node->IsFixed(n)) {
        EXPECT_NEAR(balance.CompleteError(n), 0.0, Rounding(r.Scale));
        EXPECT_NEAR(balance.Aquifer(n).Boundary.Net, -r.Value, Rounding(r.Scale));
      } else {
        EXPECT_NEAR(balance.CompleteError(n), r.Value, Rounding(r.Scale));
        EXPECT_EQ(balance.Aquifer(n).Boundary, TBalanceTerm{});
      }
    }
  }
}

}  // namespace

TEST(WaterBalance, SteadyNodeBalanceIsTheResidualOfTheNodeEquation) {
  // Made-up heads, so every node has a residual; anisotropy, every top system, leakage both
  // ways, wells, fixed heads. The balance and the solver share no code beyond the top-system
  // rules, so this ties the element fluxes, the leakage, the wells and the routing of the
  // top systems to the equations that are solved.
  for (bool riverOnAquifer2 : {false, true}) {
    SCOPED_TRACE(riverOnAquifer2 ? "river 2 on aquifer 2" : "river 2 on aquifer 1");
    TModel model;
    BusyModel(model, riverOnAquifer2);
    TCalcEngine engine(model);
    engine.Assemble();
    TSolver& solver = engine.Solver();
    solver.LoadState();
    solver.UseSteadyEquations();
    TWaterBalance balance;
    ExpectNodesMatchTheirEquations(model, solver, balance, [](Tnode& node, bool in) { node.SetBalanceNode(in); });
  }
}

TEST(WaterBalance, TransientNodeBalanceIncludesStorage) {
  // Three sweeps of a fully implicit step leave residuals; the balance of the output group
  // with the solver's start heads must still equal F h - E of the transient equation.
  TModel model;
  BusyModel(model, true);
  TCalcEngine engine(model);
  engine.Assemble();
  TSolver& solver = engine.Solver();
  solver.Settings.ITMIN = 1;
  solver.Settings.ITMAX = 3;
  constexpr double dt = 2.5;
  solver.SolveTimeStep(dt, 1.0);
  constexpr int slot = 7;
  TWaterBalance balance;
  balance.SetTransient(slot, dt, SolverStartHeads(solver));
  ExpectNodesMatchTheirEquations(model, solver, balance, [](Tnode& node, bool in) { node.SetOutputFile(slot, in); });
  // The storage term is there: the heads moved in the step.
  for (Tnode* node : model.Nodes) node->SetOutputFile(slot, true);
  ASSERT_TRUE(balance.Compute(model));
  EXPECT_GT(balance.Aquifer(1).Storage.Out + balance.Aquifer(1).Storage.In, 1.0);
}

TEST(WaterBalance, LateralFlowAcrossTheEdgeOfTheSet) {
  // Uniform flow q = T |a| = 2 m2/d in +x on a 7 x 5 grid (spacing 10 m by 20 m): any set takes
  // in q times its height across its upstream edge and gives the same off downstream. The
  // vertical pair meets triangles with two corners in the set, counted from the nodes outside.
  constexpr int nx = 7, ny = 5;
  constexpr double dx = 10.0, dy = 20.0, t = 100.0, a = -0.02, q = -t * a;
  TModel model;
  BuildRectangle(model, nx, ny, dx, dy, 1);
  SetAquifer(model, 1, t, 0.0);
  for (Tnode* node : model.Nodes) node->Layers[1].H = 5.0 + a * node->X;

  struct Row {
    const char* name;
    std::function<bool(int i, int r)> in;
    double crossing;  // m3/d in and out
  };
  const Row rows[] = {
      {"one interior node", [](int i, int r) { return i == 3 && r == 2; }, q * dy},
      {"a horizontal pair", [](int i, int r) { return (i == 3 || i == 4) && r == 2; }, q * dy},
      {"a vertical pair", [](int i, int r) { return i == 3 && (r == 2 || r == 3); }, 2.0 * q * dy},
      {"a whole column", [](int i, int) { return i == 2; }, q * (ny - 1) * dy},
      {"every node", [](int, int) { return true; }, 0.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (int r = 0; r < ny; ++r)
      for (int i = 0; i < nx; ++i) model.Node(RectangleNode(nx, i, r))->SetBalanceNode(row.in(i, r));
    TWaterBalance balance;
    ASSERT_TRUE(balance.Compute(model));
    const TBalanceTerm& lateral = balance.Aquifer(1).Lateral;
    EXPECT_NEAR(lateral.In, row.crossing, 1e-12);
    EXPECT_NEAR(lateral.Out, row.crossing, 1e-12);
    EXPECT_NEAR(lateral.Net, 0.0, 1e-12);
  }
}

TEST(WaterBalance, EachTopSystemInItsOwnTerm) {
  // One triangle (0,0), (3,0), (0,2) without kD or leakage: every node stands alone with an
  // area of 1 m2. Node 1, h1 = 2 m, h2 = 0.5 m, well Q1 = 0.03 m3/d, fixed in both aquifers.
  //   precipitation 0.002 m/d                    -> -0.002 (in)
  //   drain 1 at 1 m, 50 d                       ->  (2 - 1) / 50 = 0.02
  //   drain 2 at 3 m (above the head)            ->  0
  //   drain 3 at 1.5 m, -25 d                    ->  0.5 / 25 = 0.02
  //   river 1 at 2.5 m, RI 20 d                  ->  (2 - 2.5) / 20 = -0.025
  //   river 2 at 1 m, RC 10 d, RI 40 d           ->  on aquifer 1: 1 / 10 = 0.1;
  //                                                  on aquifer 2: (0.5 - 1) / 40 = -0.0125
  //   evaporation EL 1.5, EH 2.5, EM 0.004 m/d   ->  0.004 (2 - 1.5) / (2.5 - 1.5) = 0.002
  //   wadi bed 2.2 m, water 3 m, 40 d            ->  below its bed: -(3 - 2.2) / 40 = -0.02
  // The fixed heads take the rest: B1 = -Q1 - top net, B2 = -(river 2 on aquifer 2).
  for (bool option : {false, true}) {
    SCOPED_TRACE(option ? "river 2 on aquifer 2" : "river 2 on aquifer 1");
    TModel model;
    model.CreateAquifers(2);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {3.0, 0.0}, {0.0, 2.0}}) {
      Tnode& node = model.AppendNode();
      node.X = x;
      node.Y = y;
      node.SetBoundary(true);
    }
    for (auto [p, r] : {std::pair{1, 2}, {2, 3}, {3, 1}}) {
      model.AddConnection(*model.Node(p), *model.Node(r));
      model.AddConnection(*model.Node(r), *model.Node(p));
    }
    model.OrderAllNeighbours();
    model.ModelOption = option;
    Tnode& node = *model.Node(1);
    node.Layers[1] = {2.0, 0.0, 0.0, 0.03};
    node.Layers[2] = {0.5, 0.0, 0.0, 0.0};
    node.SetFixed(1, true);
    node.SetFixed(2, true);
    TTopSystem& top = model.TopSystem;
    top.CreatePrecipitation(3);
    for (int k = 0; k < 3; ++k) top.AddDrainSystem(3);
    top.AddRiverSystem(3);
    top.AddRiverSystem(3);
    top.CreateEvaporation(3);
    top.CreateWadiRecharge(3);
    namespace K = ParamKind;
    for (auto [kind, index, value] : {std::tuple{K::Precipitation, 0, 0.002},
                                      {K::DrainLevel, 1, 1.0},
                                      {K::DrainResistance, 1, 50.0},
                                      {K::DrainLevel, 2, 3.0},
                                      {K::DrainResistance, 2, 50.0},
                                      {K::DrainLevel, 3, 1.5},
                                      {K::DrainResistance, 3, -25.0},
                                      {K::RiverLevel, 1, 2.5},
                                      {K::RiverResistance, 1, 10.0},
                                      {K::RiverInfiltration, 1, 20.0},
                                      {K::RiverLevel, 2, 1.0},
                                      {K::RiverResistance, 2, 10.0},
                                      {K::RiverInfiltration, 2, 40.0},
                                      {K::EvaporationL, 1, 1.5},
                                      {K::EvaporationH, 1, 2.5},
                                      {K::EvaporationM, 1, 0.004},
                                      {K::WadiL, 1, 2.2},
                                      {K::WadiH, 1, 3.0},
                                      {K::WadiC, 1, 40.0}})
      Set(model, 1, kind, index, value);
    SelectBalanceNodes(model, TBalanceNodeSet::Node, 1);
    TWaterBalance balance;
    ASSERT_TRUE(balance.Compute(model));

    const TTopSystemBalance& t = balance.TopSystems();
    constexpr double eps = 1e-15;
    EXPECT_NEAR(balance.TotalArea(), 1.0, eps);
    EXPECT_NEAR(t.Precipitation.In, 0.002, eps);
    EXPECT_NEAR(t.Drain[0], 0.02, eps);
    EXPECT_EQ(t.Drain[1], 0.0);
    EXPECT_NEAR(t.Drain[2], 0.02, eps);
    EXPECT_NEAR(t.River1.In, 0.025, eps);
    EXPECT_NEAR(t.Evaporation, 0.002, eps);
    EXPECT_NEAR(t.Wadi.In, 0.02, eps);
    const TBalanceTerm river2 = option ? TBalanceTerm{-0.0125, 0.0, 0.0125} : TBalanceTerm{0.1, 0.1, 0.0};
    const TBalanceTerm& river2Here = option ? t.River2OnAquifer2 : t.River2;
    EXPECT_NEAR(river2Here.Net, river2.Net, eps);
    EXPECT_NEAR(river2Here.Out, river2.Out, eps);
    EXPECT_NEAR(river2Here.In, river2.In, eps);
    EXPECT_EQ((option ? t.River2 : t.River2OnAquifer2), TBalanceTerm{});
    const double topOut = 0.02 + 0.02 + 0.002 + (option ? 0.0 : 0.1);
    const double topIn = 0.002 + 0.025 + 0.02;
    EXPECT_NEAR(t.Total.Out, topOut, eps);
    EXPECT_NEAR(t.Total.In, topIn, eps);
    EXPECT_NEAR(t.Total.Net, topOut - topIn, eps);
    EXPECT_NEAR(balance.Aquifer(1).Boundary.Net, -0.03 - (topOut - topIn), eps);
    EXPECT_NEAR(balance.Aquifer(2).Boundary.Net, option ? 0.0125 : 0.0, eps);
    EXPECT_NEAR(balance.Aquifer(1).Well.Out, 0.03, eps);
    for (int n = 1; n <= 2; ++n) EXPECT_NEAR(balance.CompleteError(n), 0.0, eps);

    // The flux-file record of the same balance.
    const TWaterBalance::TRecord record = balance.Record();
    EXPECT_NEAR(record[0][0], -0.002, eps);                 // Prec-Tot
    EXPECT_NEAR(record[0][5], 0.02, eps);                   // Drain3Out
    EXPECT_NEAR(record[0][9], option ? 0.0 : 0.1, eps);     // River2-Tot
    EXPECT_NEAR(record[0][12], 0.002, eps);                 // Evapo-Out
    EXPECT_NEAR(record[1][0], topOut - topIn, eps);         // TopSystem of aquifer 1
    EXPECT_NEAR(record[2][2], option ? 0.0125 : 0.0, eps);  // TopSys-In of aquifer 2
    // Error, Total-Out and Total-In leave the top systems out: here the boundary balances them.
    EXPECT_NEAR(record[1][18], -(topOut - topIn), eps);
    EXPECT_NEAR(record[1][19], 0.03, eps);
    EXPECT_NEAR(record[1][20], 0.03 + (topOut - topIn), eps);
  }
}

TEST(WaterBalance, NodeSetsAndStopping) {
  TModel model;
  BuildRectangle(model, 12, 10, 1.0, 1.0, 1);
  for (int j : {5, 6, 60}) model.Node(j)->SetMarked(true);
  struct Row {
    TBalanceNodeSet set;
    int count;
    int probe;  // a node whose flag is checked
    bool probeIn;
  };
  for (const Row& row : {Row{TBalanceNodeSet::Node, 1, 60, true}, Row{TBalanceNodeSet::Marked, 3, 6, true},
                         Row{TBalanceNodeSet::NonMarked, 117, 6, false}, Row{TBalanceNodeSet::All, 120, 6, true}}) {
    SCOPED_TRACE(static_cast<int>(row.set));
    EXPECT_EQ(SelectBalanceNodes(model, row.set, 60), row.count);
    EXPECT_EQ(model.Node(row.probe)->IsBalanceNode(), row.probeIn);
  }
  EXPECT_EQ(SelectBalanceNodes(model, TBalanceNodeSet::Node, 0), 0);

  // The stop request is asked after every 50 nodes.
  int asked = 0;
  TWaterBalance balance;
  EXPECT_FALSE(balance.Compute(model, [&asked] { return ++asked == 2; }));
  EXPECT_EQ(asked, 2);
  asked = 0;
  EXPECT_TRUE(balance.Compute(model, [&asked] {
    ++asked;
    return false;
  }));
  EXPECT_EQ(asked, 2);
}

}  // namespace aquarond::test
