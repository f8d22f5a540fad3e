// Every top system on a node of its own, solved from a start head on the other side of the
// system's level, compared with the balance of that node solved by hand. The three nodes of one
// triangle (0,0), (3,0), (0,2) carry no transmissivity, so each is a separate node of area 1 m2
// with a leakage conductance A / c = 0.01 m2/d to H0 = 0 m. The iteration stops at ERROR 1e-10;
// the node's own equation converges with a factor below 0.5 (a single unknown, relaxed), so the
// heads are within 1e-9 m of the hand solution.
#include <gtest/gtest.h>

#include <functional>

#include "calc/TCalcEngine.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"

namespace aquarond::test {
namespace {

constexpr double Tolerance = 1e-9;

/// Three separate nodes of 1 m2 in `aquifers` aquifers: aquitard 1 of 100 d under H0 = 0,
/// aquitard 2 of 100 d, no kD, all heads `start`.
void SeparateNodes(TModel& model, int aquifers, double start) {
  model.Clear();
  model.CreateAquifers(aquifers);
  const double xy[3][2] = {{0, 0}, {3, 0}, {0, 2}};
  for (auto& p : xy) {
    Tnode& node = model.AppendNode();
    node.X = p[0];
    node.Y = p[1];
    node.SetBoundary(true);
    for (int a = 1; a <= aquifers; ++a) node.Layers[static_cast<std::size_t>(a)] = {start, 0.0, 100.0, 0.0};
  }
  for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {3, 1}}) {
    model.AddConnection(*model.Node(a), *model.Node(b));
    model.AddConnection(*model.Node(b), *model.Node(a));
  }
  model.OrderAllNeighbours();
}

/// Sets (kind, index) at every node.
void SetEverywhere(TModel& model, int kind, int index, double value) {
  for (Tnode* node : model.Nodes) model.SetValue(*node, index, value, kind);
}

}  // namespace

TEST(TopSystemVerification, EachSystemOnASingleNode) {
  struct Row {
    const char* name;
    double start;                        // start head, m, on the other side of the level
    std::function<void(TModel&)> setUp;  // the system and any well
    double expected;                     // the hand solution, m
  };
  const auto drain = [](double level, double resistance) {
    return [=](TModel& m) {
      m.TopSystem.AddDrainSystem(3);
      SetEverywhere(m, ParamKind::DrainLevel, 1, level);
      SetEverywhere(m, ParamKind::DrainResistance, 1, resistance);
    };
  };
  const auto river = [](double level, double drainage, double infiltration) {
    return [=](TModel& m) {
      m.TopSystem.AddRiverSystem(3);
      SetEverywhere(m, ParamKind::RiverLevel, 1, level);
      SetEverywhere(m, ParamKind::RiverResistance, 1, drainage);
      SetEverywhere(m, ParamKind::RiverInfiltration, 1, infiltration);
    };
  };
  const auto evaporation = [](double low, double high, double rate) {
    return [=](TModel& m) {
      m.TopSystem.CreateEvaporation(3);
      SetEverywhere(m, ParamKind::EvaporationL, 1, low);
      SetEverywhere(m, ParamKind::EvaporationH, 1, high);
      SetEverywhere(m, ParamKind::EvaporationM, 1, rate);
    };
  };
  const auto wadi = [](double bed, double water, double resistance, double well) {
    return [=](TModel& m) {
      m.TopSystem.CreateWadiRecharge(3);
      SetEverywhere(m, ParamKind::WadiL, 1, bed);
      SetEverywhere(m, ParamKind::WadiH, 1, water);
      SetEverywhere(m, ParamKind::WadiC, 1, resistance);
      SetEverywhere(m, ParamKind::Discharge, 1, well);
    };
  };
  const Row rows[] = {
      // Drain above the head: h = H0.
      {"drain above the head", 2.0, drain(1.0, 50.0), 0.0},
      // Drain below: 0.01 (0 - h) = 0.02 (h + 1)  ->  h = -2/3.
      {"drain below the head", -2.0, drain(-1.0, 50.0), -2.0 / 3.0},
      {"drain of negative resistance", -2.0, drain(-1.0, -50.0), -2.0 / 3.0},
      // River below the head drains through RC = 50: h = -2/3 as the drain.
      {"river draining", -2.0, river(-1.0, 50.0, 10.0), -2.0 / 3.0},
      // River above the head infiltrates through RI = 10: 0.01 (0 - h) = 0.1 (h - 1) -> h = 10/11.
      {"river infiltrating", 2.0, river(1.0, 50.0, 10.0), 10.0 / 11.0},
      // Evaporation rising linearly from EL = -1 to EH = 1 with EM = 0.005:
      // 0.01 (0 - h) = 0.0025 (h + 1)  ->  h = -0.2.
      {"evaporation between its levels", -3.0, evaporation(-1.0, 1.0, 0.005), -0.2},
      // Above EH the full 0.005 m/d: h = 0 - 0.005 / 0.01 = -0.5.
      {"evaporation at its maximum", -2.5, evaporation(-3.0, -2.0, 0.005), -0.5},
      {"evaporation below its level", 3.0, evaporation(1.0, 2.0, 0.005), 0.0},
      // Wadi above its bed, water at 1 m through 20 d: 0.01 (0 - h) = 0.05 (h - 1)  ->  h = 5/6.
      {"wadi above its bed", -3.0, wadi(-1.0, 1.0, 20.0, 0.0), 5.0 / 6.0},
      // Below the bed the wadi gives (1 - 0.5) / 20 = 0.025 m3/d whatever the head; with a well of
      // 0.03: 0.01 (0 - h) + 0.025 - 0.03 = 0  ->  h = -0.5.
      {"wadi above a head below its bed", 3.0, wadi(0.5, 1.0, 20.0, 0.03), -0.5},
      {"wadi of negative resistance", -3.0, wadi(-1.0, 1.0, -20.0, 0.0), 5.0 / 6.0},
      // Precipitation 0.002 m/d: h = 0.002 / 0.01.
      {"precipitation", 0.0,
       [](TModel& m) {
         m.TopSystem.CreatePrecipitation(3);
         SetEverywhere(m, ParamKind::Precipitation, 0, 0.002);
       },
       0.2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TModel model;
    SeparateNodes(model, 1, row.start);
    row.setUp(model);
    TCalcEngine engine(model);
    engine.Settings.ERROR = 1e-10;
    // A node that reaches its head exactly stops when nothing changes any more, before ITMIN.
    EXPECT_TRUE(engine.RunSteady().EndedNormally());
    for (const Tnode* node : model.Nodes) EXPECT_NEAR(node->Layers[1].H, row.expected, Tolerance) << node->Number;
  }
}

TEST(TopSystemVerification, SecondRiverActsOnTheSecondAquiferWithTheModelOption) {
  // Two aquifers: c1 = c2 = 100 d (conductance 0.01 each), H0 = 0. River 1 has no resistances;
  // river 2 lies at 3 m with RI = 25 d (conductance 0.04).
  //   on aquifer 1: h1 = (0.01 * 0 + 0.01 h2 + 0.04 * 3) / 0.06, h2 = h1  ->  h1 = h2 = 2.4
  //   on aquifer 2: 0.01 (0 - h1) + 0.01 (h2 - h1) = 0, 0.01 (h1 - h2) + 0.04 (3 - h2) = 0
  //                 ->  h2 = 2 h1, h1 = 0.12 / 0.09 = 4/3, h2 = 8/3
  for (bool option : {false, true}) {
    SCOPED_TRACE(option ? "option on" : "option off");
    TModel model;
    SeparateNodes(model, 2, 0.0);
    model.ModelOption = option;
    model.TopSystem.AddRiverSystem(3);
    model.TopSystem.AddRiverSystem(3);
    SetEverywhere(model, ParamKind::RiverLevel, 2, 3.0);
    SetEverywhere(model, ParamKind::RiverInfiltration, 2, 25.0);
    TCalcEngine engine(model);
    engine.Settings.ERROR = 1e-10;
    EXPECT_EQ(engine.RunSteady().Status, TSolveStatus::Converged);
    for (const Tnode* node : model.Nodes) {
      EXPECT_NEAR(node->Layers[1].H, option ? 4.0 / 3.0 : 2.4, Tolerance);
      EXPECT_NEAR(node->Layers[2].H, option ? 8.0 / 3.0 : 2.4, Tolerance);
    }
  }
}

}  // namespace aquarond::test
