// Flow vectors and vertical fluxes of single nodes: linear heads on irregular triangles, the
// anisotropy rule of the equations, the boundary projection, nodes without a usable triangle,
// the largest vector of the drawn nodes, and the vertical fluxes against the water balance.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "BalanceTestModels.h"
#include "calc/balance/FlowVector.h"
#include "calc/balance/TWaterBalance.h"

namespace aquarond::test {
namespace {

constexpr double Tolerance = 1e-12;

/// An interior node 1 at (0, 0) with five neighbours at irregular places, the ring being the
/// boundary; heads h = a x + b y + c in aquifer 1.
void IrregularStar(TModel& model, double a, double b) {
  const std::vector<TPoint> points{{0.0, 0.0, false}, {7.0, -1.0, true},  {4.0, 6.0, true},
                                   {-3.0, 5.0, true}, {-6.0, -2.0, true}, {1.0, -8.0, true}};
  std::vector<std::pair<int, int>> edges;
  for (int k = 2; k <= 6; ++k) {
    edges.push_back({1, k});
    edges.push_back({k, k == 6 ? 2 : k + 1});
  }
  ASSERT_TRUE(BuildNetwork(model, points, edges, 1).empty());
  for (Tnode* node : model.Nodes) node->Layers[1].H = a * node->X + b * node->Y + 3.0;
}

}  // namespace

TEST(FlowVector, LinearHeadsGiveTransmissivityTimesGradient) {
  constexpr double a = 0.002, b = -0.003, t = 40.0;
  struct Row {
    const char* name;
    double direction;  // AD, degrees; NaN: no anisotropy data
    double factor;     // AF, %
  };
  const Row rows[] = {
      {"isotropic", std::nan(""), 0.0},
      {"direction 0, factor 50", 0.0, 50.0},
      {"direction 30, factor 20", 30.0, 20.0},
      {"direction 0, factor 0 counts as 1 %", 0.0, 0.0},
      {"negative factor acts with its magnitude", 120.0, -40.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TModel model;
    IrregularStar(model, a, b);
    SetAquifer(model, 1, -t, 0.0);  // kD acts with its magnitude
    // The full kD along (sin theta, cos theta) (clockwise from +y), r kD across it.
    double kxx = t, kyy = t, kxy = 0.0;
    if (!std::isnan(row.direction)) {
      model.CreateAnisotropy();
      for (Tnode* node : model.Nodes) {
        node->SetValue(ParamKind::AnisoDirection, 1, row.direction);
        node->SetValue(ParamKind::AnisoFactor, 1, row.factor);
      }
      const double theta = row.direction * std::numbers::pi / 180.0;
      const double r = row.factor == 0.0 ? 0.01 : std::fabs(row.factor) / 100.0;
      const double along[2] = {std::sin(theta), std::cos(theta)};
      const double across[2] = {std::cos(theta), -std::sin(theta)};
      kxx = t * (along[0] * along[0] + r * across[0] * across[0]);
      kyy = t * (along[1] * along[1] + r * across[1] * across[1]);
      kxy = t * (along[0] * along[1] + r * across[0] * across[1]);
    }
    Tnode& centre = *model.Node(1);
    NodeFlowVector(model, centre, 1);
    EXPECT_NEAR(centre.VX, kxx * a + kxy * b, Tolerance);
    EXPECT_NEAR(centre.VY, kxy * a + kyy * b, Tolerance);
  }
}

TEST(FlowVector, BoundaryNodesAndNodesWithoutTriangles) {
  // Node 2 of the star at (7, -1) has the boundary neighbours 6 (1, -8) and 3 (4, 6); its
  // last-to-first direction is from 3 to 6... whichever way round, the projected vector is
  // parallel to the line through them. Fixed nodes and nodes with a well keep the full vector.
  constexpr double a = 0.01, b = 0.02, t = 10.0;
  struct Row {
    const char* name;
    std::function<void(Tnode&)> setUp;
    bool projected;
  };
  const Row rows[] = {
      {"free boundary node", [](Tnode&) {}, true},
      {"fixed boundary node", [](Tnode& n) { n.SetFixed(1, true); }, false},
      {"boundary node with a well", [](Tnode& n) { n.Layers[1].Q = 5.0; }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TModel model;
    IrregularStar(model, a, b);
    SetAquifer(model, 1, t, 0.0);
    Tnode& node = *model.Node(2);
    row.setUp(node);
    NodeFlowVector(model, node, 1);
    const double ex = 4.0 - 1.0, ey = 6.0 - -8.0;  // direction of the boundary at node 2
    if (row.projected) {
      const double along = (t * a * ex + t * b * ey) / (ex * ex + ey * ey);
      EXPECT_NEAR(node.VX, along * ex, Tolerance);
      EXPECT_NEAR(node.VY, along * ey, Tolerance);
    } else {
      EXPECT_NEAR(node.VX, t * a, Tolerance);
      EXPECT_NEAR(node.VY, t * b, Tolerance);
    }
  }

  // A node without neighbours, and an aquifer the model does not have, give (0, 0).
  TModel model;
  IrregularStar(model, a, b);
  SetAquifer(model, 1, t, 0.0);
  Tnode& lonely = model.AppendNode();
  lonely.VX = lonely.VY = 7.0;
  NodeFlowVector(model, lonely, 1);
  EXPECT_EQ(lonely.VX, 0.0);
  EXPECT_EQ(lonely.VY, 0.0);
  Tnode& centre = *model.Node(1);
  NodeFlowVector(model, centre, 2);
  EXPECT_EQ(centre.VX, 0.0);
  EXPECT_EQ(centre.VY, 0.0);
}

TEST(FlowVector, TriangleWhoseOuterEdgeIsParallelToAnAxis) {
  // A boundary corner with one triangle whose outer edge runs along x: the x weight is 0, and
  // the triangle's own gradient is taken.
  constexpr double a = -0.004, b = 0.001, t = 25.0;
  TModel model;
  ASSERT_TRUE(BuildNetwork(model, {{0.0, 0.0, true}, {5.0, 2.0, true}, {-1.0, 2.0, true}}, {{1, 2}, {2, 3}, {3, 1}}, 1)
                  .empty());
  SetAquifer(model, 1, t, 0.0);
  for (Tnode* node : model.Nodes) node->Layers[1].H = a * node->X + b * node->Y;
  Tnode& corner = *model.Node(1);
  corner.SetFixed(1, true);  // no projection
  NodeFlowVector(model, corner, 1);
  EXPECT_NEAR(corner.VX, t * a, Tolerance);
  EXPECT_NEAR(corner.VY, t * b, Tolerance);
  // The derived kind 14 reads the slope of the vector times kD: |VY / VX| T1 when VY > 0.
  EXPECT_NEAR(corner.GetValue(ParamKind::DerivedTp, 1), std::fabs(b / a) * t, 1e-9);
}

TEST(FlowVector, LargestVectorOfTheDrawnNodes) {
  // Two separate triangles of fixed nodes with gradients 0.01 and 0.03 (kD 10): vectors of
  // length 0.1 and 0.3 m2/d. What counts depends on ViewState and, with the flag, on the marks.
  struct Row {
    const char* name;
    std::uint8_t stateOfSecond;
    bool secondMarked;
    bool unmarkedOnly;
    double expected;
  };
  const Row rows[] = {
      {"both drawn", 5, false, true, 0.3},
      {"second not drawn", 3, false, false, 0.1},
      {"second marked, unmarked only", 5, true, true, 0.1},
      {"second marked, all drawn", 5, true, false, 0.3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TModel model;
    ASSERT_TRUE(BuildNetwork(model,
                             {{0, 0, true}, {1, 0, true}, {0, 1, true}, {5, 0, true}, {6, 0, true}, {5, 1, true}},
                             {{1, 2}, {2, 3}, {3, 1}, {4, 5}, {5, 6}, {6, 4}}, 1)
                    .empty());
    SetAquifer(model, 1, 10.0, 0.0);
    for (Tnode* node : model.Nodes) {
      const bool second = node->Number > 3;
      node->Layers[1].H = (second ? 0.03 : 0.01) * node->X;
      node->SetFixed(1, true);
      node->ViewState = second ? row.stateOfSecond : 5;
      node->SetMarked(second && row.secondMarked);
    }
    EXPECT_NEAR(MaxVectorLength(model, 1, row.unmarkedOnly), row.expected, Tolerance);
  }
  TModel empty;
  EXPECT_EQ(MaxVectorLength(empty, 1, false), 0.0);
}

TEST(VerticalFlux, LeakageAndTopSystemsPerUnitArea) {
  // One node of two aquifers (or one): H0 = 1, h1 = 2, h2 = 1.5 (m).
  struct Row {
    const char* name;
    double c1, c2;                         // d
    std::function<void(TModel&)> systems;  // top systems at node 1
    int aquifer;
    TVerticalFlux expected;  // m/d
    int aquifers = 2;
  };
  const auto drain = [](double level, double c) {
    return [=](TModel& m) {
      m.TopSystem.AddDrainSystem(3);
      Set(m, 1, ParamKind::DrainLevel, 1, level);
      Set(m, 1, ParamKind::DrainResistance, 1, c);
    };
  };
  // River 1: level 2.5, RC 10, RI 50 (sign of RI as given); river 2: level, RC 20, RI 30.
  const auto rivers = [](bool option, double level2, double infiltration1 = 50.0) {
    return [=](TModel& m) {
      m.ModelOption = option;
      m.TopSystem.AddRiverSystem(3);
      m.TopSystem.AddRiverSystem(3);
      Set(m, 1, ParamKind::RiverLevel, 1, 2.5);
      Set(m, 1, ParamKind::RiverResistance, 1, 10.0);
      Set(m, 1, ParamKind::RiverInfiltration, 1, infiltration1);
      Set(m, 1, ParamKind::RiverLevel, 2, level2);
      Set(m, 1, ParamKind::RiverResistance, 2, 20.0);
      Set(m, 1, ParamKind::RiverInfiltration, 2, 30.0);
    };
  };
  const auto wadi = [](double c) {
    return [=](TModel& m) {
      m.TopSystem.CreateWadiRecharge(3);
      Set(m, 1, ParamKind::WadiL, 1, 2.2);
      Set(m, 1, ParamKind::WadiH, 1, 3.0);
      Set(m, 1, ParamKind::WadiC, 1, c);
    };
  };
  const Row rows[] = {
      {"no resistance, no systems", 0.0, 0.0, [](TModel&) {}, 1, {0.0, 0.0}},
      {"one metre above H0 under 100 d", 100.0, 0.0, [](TModel&) {}, 1, {0.01, 0.0}},
      {"negative resistances act with their magnitude", -100.0, -50.0, [](TModel&) {}, 1, {0.01, -0.01}},
      {"bottom of aquifer 1 is the top of aquifer 2", 0.0, 50.0, [](TModel&) {}, 2, {-0.01, 0.0}},
      {"precipitation",
       0.0,
       0.0,
       [](TModel& m) {
         m.TopSystem.CreatePrecipitation(3);
         Set(m, 1, ParamKind::Precipitation, 0, 0.002);
       },
       1,
       {-0.002, 0.0}},
      {"drain below the head", 0.0, 0.0, drain(1.0, 25.0), 1, {0.04, 0.0}},
      {"drain above the head", 0.0, 0.0, drain(3.0, 25.0), 1, {0.0, 0.0}},
      {"drain resistance acts with its magnitude", 0.0, 0.0, drain(1.0, -25.0), 1, {0.04, 0.0}},
      // River 1 infiltrates (2 - 2.5) / 50; river 2 drains (h1 - 1) / 20 = (2 - 1) / 20.
      {"rivers on aquifer 1", 0.0, 0.0, rivers(false, 1.0), 1, {-0.01 + 0.05, 0.0}},
      {"river resistance acts with its magnitude", 0.0, 0.0, rivers(false, 1.0, -50.0), 1, {-0.01 + 0.05, 0.0}},
      // VELUWE: river 2 is driven by h2 = 1.5, (1.5 - 1) / 20, and still counts at the top of
      // aquifer 1.
      {"VELUWE: river 2 by the head of aquifer 2", 0.0, 0.0, rivers(true, 1.0), 1, {-0.01 + 0.025, 0.0}},
      // Level 1.8 lies below h1 = 2 (drainage, RC 20) but above h2 = 1.5 (infiltration, RI 30).
      {"river 2 drains aquifer 1", 0.0, 0.0, rivers(false, 1.8), 1, {-0.01 + 0.2 / 20, 0.0}},
      {"VELUWE: river 2 infiltrates by the head of aquifer 2", 0.0, 0.0, rivers(true, 1.8), 1, {-0.01 - 0.3 / 30, 0.0}},
      {"VELUWE: no river at the top of aquifer 2", 0.0, 0.0, rivers(true, 1.0), 2, {0.0, 0.0}},
      // With a single aquifer VELUWE has no aquifer 2 to put river 2 on.
      {"VELUWE, one aquifer: river 2 by the head of aquifer 1", 0.0, 0.0, rivers(true, 1.0), 1, {-0.01 + 0.05, 0.0}, 1},
      {"evaporation half way",
       0.0,
       0.0,
       [](TModel& m) {
         m.TopSystem.CreateEvaporation(3);
         Set(m, 1, ParamKind::EvaporationL, 1, 1.5);
         Set(m, 1, ParamKind::EvaporationH, 1, 2.5);
         Set(m, 1, ParamKind::EvaporationM, 1, 0.004);
       },
       1,
       {0.002, 0.0}},
      // Wadi level 3 lowered by 2.2 - 2: (2 - 2.8) / 40.
      {"wadi above a head below its bed", 0.0, 0.0, wadi(40.0), 1, {-0.02, 0.0}},
      {"wadi resistance acts with its magnitude", 0.0, 0.0, wadi(-40.0), 1, {-0.02, 0.0}},
      {"wadi without resistance is off", 0.0, 0.0, wadi(0.0), 1, {0.0, 0.0}},
      {"top systems only at aquifer 1", 0.0, 0.0, drain(1.0, 25.0), 2, {0.0, 0.0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TModel model;
    ASSERT_TRUE(BuildNetwork(model, {{0, 0, true}, {3, 0, true}, {0, 2, true}}, {{1, 2}, {2, 3}, {3, 1}}, row.aquifers)
                    .empty());
    Tnode& node = *model.Node(1);
    node.Layers[0].H = 1.0;
    node.Layers[1] = {2.0, 0.0, row.c1, 0.0};
    if (row.aquifers == 2) node.Layers[2] = {1.5, 0.0, row.c2, 0.0};
    row.systems(model);
    const TVerticalFlux flux = VerticalFlux(model, node, row.aquifer);
    EXPECT_NEAR(flux.Top, row.expected.Top, Tolerance);
    EXPECT_NEAR(flux.Bottom, row.expected.Bottom, Tolerance);
  }
}

TEST(VerticalFlux, TimesTheAreaIsTheVerticalPartOfTheNodeBalance) {
  // At every node of the busy model: top of aquifer 1 times A = leakage to H0 + top systems on
  // aquifer 1 + river 2 where VELUWE puts it on aquifer 2; bottom of aquifer 1 and top of
  // aquifer 2 times A = leakage up of aquifer 2.
  for (bool option : {false, true}) {
    SCOPED_TRACE(option ? "river 2 on aquifer 2" : "river 2 on aquifer 1");
    TModel model;
    BusyModel(model, option);
    TWaterBalance balance;
    for (Tnode* node : model.Nodes) {
      SCOPED_TRACE(node->Number);
      SelectBalanceNodes(model, TBalanceNodeSet::Node, node->Number);
      ASSERT_TRUE(balance.Compute(model));
      const double area = balance.TotalArea();
      const TVerticalFlux first = VerticalFlux(model, *node, 1);
      const TVerticalFlux second = VerticalFlux(model, *node, 2);
      EXPECT_NEAR(
          first.Top * area,
          balance.Aquifer(1).Leakage.Net + balance.TopSystems().Total.Net + balance.TopSystems().River2OnAquifer2.Net,
          1e-11);
      EXPECT_NEAR(first.Bottom * area, balance.Aquifer(2).Leakage.Net, 1e-11);
      EXPECT_NEAR(second.Top * area, balance.Aquifer(2).Leakage.Net, 1e-11);
      EXPECT_EQ(second.Bottom, 0.0);
    }
  }
}

}  // namespace aquarond::test
