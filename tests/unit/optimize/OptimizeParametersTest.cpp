// Parameter kinds of a fit: codes, transforms, perturbations, node sets and their application.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "CalcModels.h"
#include "model/TModel.h"
#include "optimize/OptimizeParameters.h"

namespace aquarond {
namespace {

using namespace test;
namespace K = ParamKind;

// For every kind, the test checks that VariableOf and DisplayValueOf undo each other and what step
// PerturbedVariable takes for the sensitivity run.
TEST(OptimizeParameters, TransformsAndPerturbations) {
  struct Case {
    const char* code;
    double relative;   // r
    double variable;   // p
    double perturbed;  // p after the sensitivity step
  };
  const double e = std::numbers::e;
  // Logarithmic kinds use p = 100 (1 + ln(r / 100)), so C1 at 100 e gives 200 and DC1 at 100 / e^4
  // gives -300; linear kinds keep p = r. The step moves p away from zero by 5 % of the larger of
  // |p| and 100 (200 → 210, -300 → -315, -40 → -45, 0 → 5). The head and level kinds add 0.05, and
  // AD1 adds 1.
  const Case cases[] = {
      {"T1", 100.0, 100.0, 105.0},
      {"C1", 100.0 * e, 200.0, 210.0},
      {"AF1", 100.0 / e, 0.0, 5.0},  // p = 0: the step is 5, never 0
      {"DC1", 100.0 / (e * e * e * e), -300.0, -315.0},
      {"WC1", 100.0 * std::exp(-0.5), 50.0, 55.0},  // |p| < 100: 5 % of 100
      {"Q1", 100.0, 100.0, 105.0},
      {"PPN", 0.0, 0.0, 5.0},
      {"EM1", -40.0, -40.0, -45.0},
      {"H1", 0.3, 0.3, 0.35},
      {"H0", 0.0, 0.0, 0.05},
      {"RH1", -2.0, -2.0, -1.95},
      {"AD1", 170.0, 170.0, 171.0},
  };
  TModel model;
  TwoAquiferTopSystemModel(model, 1.0, 0.7, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const auto code = ParseOptimizeCode(c.code, model);
    ASSERT_TRUE(code.has_value());
    const double p = VariableOf(TransformOf(code->Kind), c.relative);
    EXPECT_NEAR(p, c.variable, 1e-12);
    // The tolerance scales with |r|, so for r = 0 (PPN, H0) the display value must match exactly.
    EXPECT_NEAR(DisplayValueOf(code->Kind, p), c.relative, 1e-12 * std::fabs(c.relative));
    EXPECT_NEAR(PerturbedVariable(code->Kind, c.variable), c.perturbed, 1e-12);
  }
  // Directions are shown, and wrapped, within 0 .. 180 degrees.
  EXPECT_EQ(DisplayValueOf(K::AnisoDirection, 190.0), 10.0);
  EXPECT_EQ(DisplayValueOf(K::AnisoDirection, -30.0), 150.0);
  EXPECT_EQ(WrapDirection(360.0), 0.0);
}

// The offered list holds H0, then C, T, H, Q, AF and AD for each aquifer, then PPN, three river
// codes per river system, and the drain, evaporation and wadi codes of system 1. Parsing ignores
// case, but it rejects an aquifer or system the model lacks (T3, DH2) and codes that are not
// offered (MT1, S1, X1, lb1).
TEST(OptimizeParameters, CodesOfferedAndAccepted) {
  TModel model;
  TwoAquiferTopSystemModel(model, 1.0, 0.7, true);
  EXPECT_EQ(OptimizeCodeList(model),
            (std::vector<std::string>{"H0",  "C1",  "T1",  "H1",  "Q1",  "AF1", "AD1", "C2",  "T2",  "H2",
                                      "Q2",  "AF2", "AD2", "PPN", "RH1", "RC1", "RI1", "RH2", "RC2", "RI2",
                                      "DH1", "DC1", "EH1", "EL1", "EM1", "WH1", "WC1", "WL1"}));
  for (const char* code : {"t1", "H0", "ppn", "ad2", "WL1"}) EXPECT_TRUE(ParseOptimizeCode(code, model)) << code;
  for (const char* code : {"T3", "MT1", "X1", "S1", "DH2", "C0", "TOP", "", "lb1"})
    EXPECT_FALSE(ParseOptimizeCode(code, model)) << code;
  // Once the anisotropy is dropped, the AF codes are no longer accepted.
  model.DropAnisotropy();
  EXPECT_FALSE(ParseOptimizeCode("AF1", model));
  EXPECT_EQ(DefaultRelativeValue(K::DrainLevel), 0.0);
  EXPECT_EQ(DefaultRelativeValue(K::EvaporationM), 100.0);
}

// Each code is applied to a fresh model through ActingNodes, EffectOf and ApplyEffect, and every
// node is compared with a copy taken before. Nodes picked by the case's predicate must change by
// the shift was + r or the factor was × r / 100, all others must stay as they were, and the number
// of changed nodes must equal the size of the node list.
TEST(OptimizeParameters, EachKindActsWhereItShould) {
  // The model: drains everywhere, river 1 at every 5th node, river 2 (infiltration only) at
  // every 7th, wadi at every 11th, evaporation and recharge everywhere, aquifer 2 fixed at x = 0,
  // wells at two nodes. Label set 1: "west" for x < 100, "east" else.
  struct Case {
    const char* code;
    const char* label;
    double relative;
    std::function<bool(const TModel&, const Tnode&)> acts;
  };
  const auto west = [](const Tnode& node) { return node.X < 100.0; };
  const auto top = [](const TModel& m, const Tnode& node, int index, int kind) {
    return m.TopSystem.GetTop(node.Number, index, kind);
  };
  // H1 is expected to act on no node, because head kinds act where heads are fixed and only
  // aquifer 2 is fixed. "ALL NODES" shows the all-nodes name matches in any case. RI1 needs both
  // the label "east" and a river 1 entry.
  const Case cases[] = {
      {"C1", "All Nodes", 50.0, [](const TModel&, const Tnode&) { return true; }},
      {"T2", "west", 200.0, [&](const TModel&, const Tnode& n) { return west(n); }},
      {"H0", "ALL NODES", 0.3, [](const TModel&, const Tnode&) { return true; }},
      {"H2", "All Nodes", 0.1, [](const TModel&, const Tnode& n) { return n.IsFixed(2); }},
      {"H1", "All Nodes", 0.1, [](const TModel&, const Tnode&) { return false; }},
      {"Q2", "All Nodes", 150.0, [](const TModel&, const Tnode& n) { return n.Layers[2].Q != 0.0; }},
      {"AD1", "east", 170.0, [&](const TModel&, const Tnode& n) { return !west(n); }},
      {"AF1", "All Nodes", 50.0, [](const TModel&, const Tnode&) { return true; }},
      {"PPN", "All Nodes", 80.0,
       [&](const TModel& m, const Tnode& n) { return top(m, n, 0, K::Precipitation) != 0.0; }},
      {"DH1", "All Nodes", 0.2,
       [&](const TModel& m, const Tnode& n) { return top(m, n, 1, K::DrainResistance) != 0.0; }},
      {"RH2", "All Nodes", 0.1,
       [&](const TModel& m, const Tnode& n) {
         return top(m, n, 2, K::RiverResistance) != 0.0 || top(m, n, 2, K::RiverInfiltration) != 0.0;
       }},
      {"RI1", "east", 300.0,
       [&](const TModel& m, const Tnode& n) {
         return !west(n) && (top(m, n, 1, K::RiverResistance) != 0.0 || top(m, n, 1, K::RiverInfiltration) != 0.0);
       }},
      {"EL1", "All Nodes", -0.1, [&](const TModel& m, const Tnode& n) { return top(m, n, 1, K::EvaporationM) != 0.0; }},
      {"WL1", "All Nodes", 0.1, [&](const TModel& m, const Tnode& n) { return top(m, n, 1, K::WadiC) != 0.0; }},
      {"WC1", "All Nodes", 300.0, [&](const TModel& m, const Tnode& n) { return top(m, n, 1, K::WadiC) != 0.0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TModel model;
    TwoAquiferTopSystemModel(model, 1.0, 0.7, true);
    model.AddLabelSet();
    for (Tnode* node : model.Nodes) model.SetLabelByName(*node, 1, west(*node) ? "west" : "east");
    TModel before;
    before.CopyForCalculation(model);

    TOptimizeRow row;
    row.Code = c.code;
    row.Label = c.label;
    row.RelativeValue = c.relative;
    const auto code = ParseOptimizeCode(c.code, model);
    ASSERT_TRUE(code.has_value());
    row.Kind = code->Kind;
    row.Layer = code->Index;
    const std::vector<int> nodes = ActingNodes(model, row.Kind, row.Layer, row.Label);
    // With no variable given, the effect comes from the row's RelativeValue, which the expected
    // values below assume.
    const TRowEffect effect = EffectOf(row, std::nullopt);
    ApplyEffect(model, effect, nodes);

    int expected = 0;
    for (int j = 1; j <= model.NodeCount(); ++j) {
      const Tnode& old = *before.Node(j);
      const double was = before.GetValue(old, code->Index, code->Kind);
      const double now = model.GetValue(*model.Node(j), code->Index, code->Kind);
      if (!c.acts(before, old)) {
        EXPECT_EQ(now, was) << "node " << j;
        continue;
      }
      ++expected;
      double wanted = effect.IsShift ? was + c.relative : was * c.relative / 100.0;
      // Directions wrap into 0 .. 180: a direction of 20 turned by 170 gives 190, and (190 + 360)
      // mod 180 = 10.
      if (code->Kind == K::AnisoDirection) wanted = std::fmod(wanted + 360.0, 180.0);
      EXPECT_NEAR(now, wanted, 1e-12) << "node " << j;
    }
    EXPECT_EQ(static_cast<int>(nodes.size()), expected);
    // H1 acts on no node, so it is the only case allowed an empty count.
    if (std::string(c.code) != "H1") {
      EXPECT_GT(expected, 0);
    }
    // The fixed state of a shifted head stays.
    for (int j = 1; j <= model.NodeCount(); ++j) EXPECT_EQ(model.Node(j)->FixedHeads, before.Node(j)->FixedHeads);
  }
}

// Fragments match anywhere in a label, in any label set, and keep their case. "West" finds only
// "Polder West", while "est" also finds "west ditch" in set 2. "all nodes" in any case selects
// every node, but a trailing space turns it into a fragment that matches nothing.
TEST(OptimizeParameters, LabelFragmentsKeepTheirCase) {
  TModel model;
  TwoAquiferTopSystemModel(model, 1.0, 0.7, false);
  model.AddLabelSet();
  model.AddLabelSet();
  model.SetLabelByName(*model.Node(3), 1, "Polder West");
  model.SetLabelByName(*model.Node(5), 2, "west ditch");
  EXPECT_EQ(ActingNodes(model, K::Transmissivity, 1, "West"), (std::vector<int>{3}));
  EXPECT_EQ(ActingNodes(model, K::Transmissivity, 1, "est"), (std::vector<int>{3, 5}));
  EXPECT_EQ(ActingNodes(model, K::Transmissivity, 1, "all nodes").size(), static_cast<std::size_t>(model.NodeCount()));
  EXPECT_TRUE(ActingNodes(model, K::Transmissivity, 1, "All Nodes ").empty());
  // A factor that rounds to nothing stays a small factor.
  TOptimizeRow row;
  row.Code = "Q1";
  row.Kind = K::Discharge;
  row.Layer = 1;
  // A variable of 0 for this factor kind yields the amount SmallestFactor instead of 0.
  EXPECT_EQ(EffectOf(row, 0.0).Amount, SmallestFactor);
}

}  // namespace
}  // namespace aquarond
