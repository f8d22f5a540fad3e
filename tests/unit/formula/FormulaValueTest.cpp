// Values of formulas: numbers, operators and their order, functions, node quantities and the
// values of the node's context.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "FormulaFixture.h"

namespace aquarond {
namespace {

using test::BuildFormulaModel;

/// Runs the formula into extra register 2 at every node; the values afterwards, node 1 first.
std::vector<double> Assign(TModel& model, const std::string& formula, TFormulaContext context = {}) {
  const TFormulaResult result = EvaluateFormula(model, "X2", formula, context);
  EXPECT_TRUE(result.Ok()) << result.Message << " at " << result.ErrorPosition;
  return test::ValuesOf(model, "X2");
}

TEST(FormulaValues, OperatorsNumbersAndFunctions) {
  struct TCase {
    const char* Formula;
    double Expected;
  };
  const std::vector<TCase> cases = {
      {"1+2*3", 7.0},
      {"(1+2)*3", 9.0},
      {"10-4-3", 3.0},
      {"24/4/2", 3.0},
      {"2^3^2", 64.0},
      {"-2^2", 4.0},
      {"2^-1", 0.5},
      {"2*-3", -6.0},
      {"1--2", 3.0},
      {"-(1+2)*2", -6.0},
      {"0^-1", 0.0},
      {"0^0", 0.0},
      {"(-2)^3", -8.0},
      {"(-2)^-2", 0.25},
      {"2^29", 536870912.0},
      {"10^29*9", 9e29},
      {"+5*2", 10.0},
      {".5*4", 2.0},
      {" 1 +  2 ", 3.0},
      {"1E2+1", 101.0},
      {"1.5e-1", 0.15},
      {"2.5E+01", 25.0},
      {"1.", 1.0},
      {"007", 7.0},
      {"ABS(-3)", 3.0},
      {"SQR(3)", 9.0},
      {"SQRT 16", 4.0},
      {"SQRT(0)", 0.0},
      {"SIN(90)", 1.0},
      {"COS(180)", -1.0},
      {"SIN 30", 0.5},
      {"TANH(0)", 0.0},
      {"TANH(60)", 1.0},
      {"LN(EXP(2))", 2.0},
      {"LOG(1000)", 3.0},
      {"EXP(0)", 1.0},
      {"ROUND(2.5)", 2.0},
      {"ROUND(3.5)", 4.0},
      {"ROUND(-2.5)", -2.0},
      {"ROUND(2.6)", 3.0},
      {"PI", std::numbers::pi},
      {"2*PI", 2 * std::numbers::pi},
      {"SQR(-2)", 4.0},
      {"ROUND(-3.5)", -4.0},
      {"sqrt(sqr(5))", 5.0},
      {"((((1))))", 1.0},
  };
  TModel model;
  BuildFormulaModel(model);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Formula);
    for (double value : Assign(model, c.Formula))
      EXPECT_NEAR(value, c.Expected, 1e-12 * std::max(1.0, std::fabs(c.Expected)));
  }
}

TEST(FormulaValues, NodeQuantitiesAndPlainVariables) {
  TModel model;
  BuildFormulaModel(model);
  model.TopSystem.AddDrainSystem(model.NodeCount());
  model.TopSystem.CreatePrecipitation(model.NodeCount());
  for (Tnode* node : model.Nodes) {
    model.SetValue(*node, 1, 0.5 * node->Number, ParamKind::DrainLevel);
    model.SetValue(*node, 0, 0.001, ParamKind::Precipitation);
  }
  test::AddThickness(model);

  using TNodeValue = std::function<double(const Tnode&)>;
  struct TCase {
    const char* Formula;
    TNodeValue Expected;
  };
  const auto n = [](const Tnode& node) { return static_cast<double>(node.Number); };
  const std::vector<TCase> cases = {
      {"N", n},
      {"X", [](const Tnode& node) { return node.X; }},
      {"Y+X*2", [](const Tnode& node) { return node.Y + 2 * node.X; }},
      {"H0", [](const Tnode&) { return 1.0; }},
      {"H1+0.5", [&](const Tnode& node) { return 2.5 + n(node) / 10; }},
      {"h2 - h1", [](const Tnode&) { return 1.0; }},
      {"C1*2", [](const Tnode&) { return 200.0; }},
      {"V2", [&](const Tnode& node) { return 200.0 + n(node); }},
      {"T1/10", n},
      {"D2+Q2+Q1", [&](const Tnode& node) { return 2 * n(node); }},
      {"X1", n},  // extra register 1, not the x coordinate
      {"X1*0+X2", [&](const Tnode& node) { return 100 * n(node); }},
      {"DH1", [&](const Tnode& node) { return 0.5 * n(node); }},
      {"DH2+DC3+RH1+EL1+WC1", [](const Tnode&) { return 0.0; }},  // absent systems read 0
      {"PPN*1000", [](const Tnode&) { return 1.0; }},
      {"TOP-MC1-MT1", [](const Tnode&) { return 3.0; }},
      {"MC2+MT2", [](const Tnode&) { return 7.0; }},
      {"S1+AD1+AF2", [](const Tnode&) { return 0.0; }},  // no storativity or anisotropy data: 0
      {"P", [&](const Tnode& node) { return 100 * n(node); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Formula);
    // Every case starts from the fixture's register 2, so that P reads 100 n.
    for (Tnode* node : model.Nodes) model.SetValue(*node, 2, 100.0 * node->Number, ParamKind::Xtra);
    const std::vector<double> values = Assign(model, c.Formula);
    for (const Tnode* node : model.Nodes)
      EXPECT_NEAR(test::At(values, node->Number), c.Expected(*node), 1e-9) << "node " << node->Number;
  }
}

TEST(FormulaValues, NamesAreTriedLongestFirst) {
  // S10 would be storativity of aquifer 10; DEPTH wins over D; FLUXL over FLUX; PPN and PI over P.
  TModel model;
  BuildFormulaModel(model);
  test::AddThickness(model);
  test::SetLinearFlow(model, 2, 5.0, 3.0, 4.0);
  EXPECT_EQ(Assign(model, "DEPTH(1)")[0], 8.0);
  EXPECT_EQ(Assign(model, "PI*0+ROUND(2.4)")[0], 2.0);
  EXPECT_EQ(Assign(model, "TOP")[0], 10.0);
  EXPECT_NEAR(Assign(model, "FLUXL(2)+FLUXX(2)")[5], 5.0 + 3.0, 1e-12);  // interior node 6
}

TEST(FormulaValues, ContextValues) {
  TModel model;
  BuildFormulaModel(model);
  test::MarkNodes(model, {2, 6, 10});  // the second column, 10 m apart

  // SUMM: the target over the marked nodes, before the run.
  EXPECT_EQ(Assign(model, "SUMM")[0], 100.0 * (2 + 6 + 10));

  // L: half the distance to the marked neighbours of a marked node.
  EXPECT_EQ(Assign(model, "L"), (std::vector<double>{0, 5, 0, 0, 0, 10, 0, 0, 0, 5, 0, 0}));

  // A: a third of the surrounding triangles (each 50 m2).
  const std::vector<double> areas = Assign(model, "A");
  EXPECT_NEAR(areas[0], 100.0 / 3, 1e-12);  // corner with two triangles
  EXPECT_NEAR(areas[3], 50.0 / 3, 1e-12);   // corner with one
  EXPECT_NEAR(areas[5], 100.0, 1e-12);      // interior node, six triangles

  // R: distance to the reference node.
  TFormulaContext fromNode7;
  fromNode7.ReferenceNode = 7;  // (20, 10)
  const std::vector<double> r = Assign(model, "R", fromNode7);
  for (const Tnode* node : model.Nodes)
    EXPECT_NEAR(test::At(r, node->Number), std::hypot(node->X - 20.0, node->Y - 10.0), 1e-12);

  // D: distance to the nearest marked node.
  EXPECT_EQ(Assign(model, "D"), (std::vector<double>{10, 0, 10, 20, 10, 0, 10, 20, 10, 0, 10, 20}));

  // MDIST: along the marked nodes from the reference node, 0.00001 per step.
  TFormulaContext fromNode2;
  fromNode2.ReferenceNode = 2;
  const std::vector<double> mdist = Assign(model, "MDIST", fromNode2);
  EXPECT_EQ(mdist[1], 0.0);
  EXPECT_NEAR(mdist[5], 10.00001, 1e-12);
  EXPECT_NEAR(mdist[9], 20.00002, 1e-12);
  EXPECT_EQ(mdist[0], 0.0);
  const TFormulaResult unmarkedReference = EvaluateFormula(model, "X2", "MDIST", TFormulaContext{});
  EXPECT_TRUE(unmarkedReference.Ok());
  EXPECT_TRUE(unmarkedReference.ReferenceNotMarked);
  EXPECT_EQ(test::ValuesOf(model, "X2"), std::vector<double>(12, 0.0));

  // RANDOM from the context's source; the program's own stays in [0, 1).
  TFormulaContext quarter;
  quarter.Random = [] { return 0.25; };
  EXPECT_EQ(Assign(model, "RANDOM*4", quarter), std::vector<double>(12, 1.0));
  for (double value : Assign(model, "RANDOM")) {
    EXPECT_GE(value, 0.0);
    EXPECT_LT(value, 1.0);
  }
}

TEST(FormulaValues, VReadsTheNearestMarkedNodeAsTheRunLeavesIt) {
  TModel model;
  BuildFormulaModel(model);
  test::MarkNodes(model, {2, 6, 10});
  // Node 1 reads node 2 before node 2 is evaluated (200); node 2 reads itself (200); node 3
  // reads node 2 after it got 201.
  const std::vector<double> values = Assign(model, "V+1");
  EXPECT_EQ(values[0], 201.0);
  EXPECT_EQ(values[1], 201.0);
  EXPECT_EQ(values[2], 202.0);
  EXPECT_EQ(values[3], 202.0);
  EXPECT_EQ(values[4], 601.0);  // node 5 at (0, 10) is next to node 6, not yet evaluated

  // Of two marked nodes at the same distance the first in node order counts.
  test::MarkNodes(model, {5, 2});  // both 10 m from node 1
  TFormulaContext firstNode;
  firstNode.Nodes = TFormulaNodes::Current;
  Assign(model, "V", firstNode);
  EXPECT_EQ(test::ValuesOf(model, "X2")[0], 201.0);
}

TEST(FormulaValues, MemoryOfStoAndRcl) {
  TModel model;
  BuildFormulaModel(model);
  EXPECT_EQ(Assign(model, "STO+1")[2], 301.0);  // stores P = 300 at node 3
  const std::vector<double> recalled = Assign(model, "RCL");
  for (const Tnode* node : model.Nodes) EXPECT_EQ(test::At(recalled, node->Number), 100.0 * node->Number);
}

TEST(FormulaValues, DepthAndVerticalFlux) {
  TModel model;
  BuildFormulaModel(model);
  test::AddThickness(model);  // TOP 10, MC1 2, MT1 5, MC2 3, MT2 4
  struct TCase {
    const char* Formula;
    double Expected;
  };
  // At node 1: H0 = 1, H1 = 2.1, H2 = 3.1, C1 = 100, C2 = 201.
  const std::vector<TCase> cases = {
      {"DEPTH(1)", 8.0},
      {"DEPTH(1.5)", 5.5},
      {"DEPTH(2)", 0.0},
      {"DEPTH(2.75)", -3.0},
      {"DEPTH(3)", -4.0},  // the bottom of the lowest aquifer
      // w = -G (H0 - H1) / C1 - (1 - G) (H1 - H2) / C2
      {"FLUXW(1)", -0.5 * (1.0 - 2.1) / 100 - 0.5 * (2.1 - 3.1) / 201},
      {"FLUXW(2)", -0.5 * (2.1 - 3.1) / 201},
      // top = (h(s) - h(s-1)) / |c(s)|, bottom = (h(s+1) - h(s)) / |c(s+1)|
      {"FLUXZ(1)", (2.1 - 1.0) / 100},
      {"FLUXZ(1.75)", 0.25 * (2.1 - 1.0) / 100 + 0.75 * (3.1 - 2.1) / 201},
      {"FLUXZ(2)", (3.1 - 2.1) / 201},
      {"FLUXZ(3)", 0.0},
  };
  TFormulaContext firstNode;
  firstNode.Nodes = TFormulaNodes::Current;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Formula);
    EXPECT_NEAR(Assign(model, c.Formula, firstNode)[0], c.Expected, 1e-12);
  }

  // The precipitation enters the vertical flux of aquifer 1.
  const double w = -0.5 * (1.0 - 2.1) / 100 - 0.5 * (2.1 - 3.1) / 201;
  model.TopSystem.CreatePrecipitation(model.NodeCount());
  model.SetValue(*model.Node(1), 0, 0.002, ParamKind::Precipitation);
  EXPECT_NEAR(Assign(model, "FLUXW(1)", firstNode)[0], w - 0.5 * 0.002, 1e-12);
  EXPECT_NEAR(Assign(model, "FLUXZ(1)", firstNode)[0], (2.1 - 1.0) / 100 - 0.002, 1e-12);
}

TEST(FormulaValues, FluxOfLinearHeadsPerUnitThicknessWithTheVerticalPart) {
  // The fixture's heads rise by (0.01, 0.04) per metre in both aquifers: with T1 = 10 and T2 = 5
  // the vectors of the interior node 6 are (0.1, 0.4) and (0.05, 0.2) m2/d, per unit thickness
  // (MT1 = 5, MT2 = 4) and with the vertical part w at node 6 (H0 = 1, H1 = 2.6, H2 = 3.6,
  // C1 = 100, C2 = 206).
  TModel model;
  BuildFormulaModel(model);
  test::AddThickness(model);
  for (Tnode* node : model.Nodes) node->Layers[1].T = 10.0;
  model.CurrentNode = 6;
  TFormulaContext node6;
  node6.Nodes = TFormulaNodes::Current;
  const double w15 = -0.5 * (1.0 - 2.6) / 100 - 0.5 * (2.6 - 3.6) / 206;  // G = 0.5 in aquifer 1
  const double w2 = -(2.6 - 3.6) / 206;                                   // G = 1 in aquifer 2, the lowest
  EXPECT_NEAR(Assign(model, "FLUX(1.5)", node6)[5], std::sqrt(std::pow(0.1 / 5, 2) + std::pow(0.4 / 5, 2) + w15 * w15),
              1e-12);
  EXPECT_NEAR(Assign(model, "FLUX(2)", node6)[5], std::sqrt(std::pow(0.05 / 4, 2) + std::pow(0.2 / 4, 2) + w2 * w2),
              1e-12);
}

TEST(FormulaValues, VerticalFluxOfTheTopSystemsByTheRulesOfTheEquations) {
  // Node 1 without leakage (C1 = 0), h1 = 2.1, h2 = 3.1. The wadi's resistance acts with its
  // magnitude: level 3 lowered by 2.5 - 2.1, (2.1 - 2.6) / 40. With VELUWE river 2 is driven by
  // h2, (3.1 - 3) / 20, and counts at the top of aquifer 1; river 1 has no resistance (off).
  TModel model;
  BuildFormulaModel(model);
  model.Node(1)->Layers[1].C = 0.0;
  model.ModelOption = true;
  TTopSystem& top = model.TopSystem;
  top.CreateWadiRecharge(model.NodeCount());
  top.SetTop(1, 1, 2.5, ParamKind::WadiL);
  top.SetTop(1, 1, 3.0, ParamKind::WadiH);
  top.SetTop(1, 1, -40.0, ParamKind::WadiC);
  top.AddRiverSystem(model.NodeCount());
  top.AddRiverSystem(model.NodeCount());
  top.SetTop(1, 2, 3.0, ParamKind::RiverLevel);
  top.SetTop(1, 2, 20.0, ParamKind::RiverResistance);
  top.SetTop(1, 2, 30.0, ParamKind::RiverInfiltration);
  TFormulaContext firstNode;
  firstNode.Nodes = TFormulaNodes::Current;
  EXPECT_NEAR(Assign(model, "FLUXZ(1)", firstNode)[0], (2.1 - 2.6) / 40 + (3.1 - 3.0) / 20, 1e-12);
}

TEST(FormulaValues, HorizontalFlow) {
  // Linear heads: at the interior node 6 every function has its closed form (up to rounding).
  TModel model;
  BuildFormulaModel(model);
  test::SetLinearFlow(model, 1, 10.0, 3.0, 4.0);
  test::SetLinearFlow(model, 2, 5.0, 6.0, 8.0);
  model.CurrentNode = 6;
  TFormulaContext context;
  context.Nodes = TFormulaNodes::Current;
  const auto at6 = [&](const std::string& formula) { return Assign(model, formula, context)[5]; };

  EXPECT_NEAR(at6("FLUXL(1)"), 5.0, 1e-12);
  EXPECT_NEAR(at6("FLUXL(2)"), 10.0, 1e-12);
  EXPECT_NEAR(at6("FLUXX(2)"), 6.0, 1e-12);
  EXPECT_NEAR(at6("FLUXY(1)"), 4.0, 1e-12);
  EXPECT_EQ(at6("FLUXU(1)"), 0.0);  // no thickness data: mean thickness 0

  test::AddThickness(model);  // MT1 5, MT2 4 everywhere
  EXPECT_NEAR(at6("FLUXU(1)"), 3.0 / 5, 1e-12);
  EXPECT_NEAR(at6("FLUXV(2)"), 8.0 / 4, 1e-12);

  struct TDirection {
    double Qx, Qy, Degrees;
  };
  for (const TDirection& d : std::vector<TDirection>{{0, 1, 0},
                                                     {1, 0, 90},
                                                     {0, -1, 180},
                                                     {-1, 0, 270},
                                                     {-1, 1, 315},
                                                     {1, -1, 135},
                                                     {-1, -1, 225},
                                                     {0, 0, 270},
                                                     {3, 4, std::atan(0.75) * 180 / std::numbers::pi}}) {
    SCOPED_TRACE(testing::Message() << d.Qx << ", " << d.Qy);
    test::SetLinearFlow(model, 1, 10.0, d.Qx, d.Qy);
    EXPECT_NEAR(at6("FLUXA(1)"), d.Degrees, 1e-9);
  }
}

TEST(FormulaValues, MeanThicknessWeighsTheNodeAndItsNeighbours) {
  // Node 6 (interior) has MT1 = 18, every other node 0: each triangle counts 11/18 of it. The
  // flow is 11 m2/d towards +x at nodes 1 (fixed) and 6.
  TModel model;
  BuildFormulaModel(model);
  test::AddThickness(model);
  for (Tnode* node : model.Nodes) node->Thickness[2] = node->Number == 6 ? 18.0 : 0.0;
  test::SetLinearFlow(model, 1, 10.0, 11.0, 0.0);
  const std::vector<double> values = Assign(model, "FLUXU(1)");
  EXPECT_NEAR(values[5], 11.0 / 11.0, 1e-12);
  // Node 1 sees node 6 as a corner of both its triangles (areas 50): 7/36 * 18 = 3.5.
  EXPECT_NEAR(values[0], 11.0 / 3.5, 1e-12);
  EXPECT_EQ(values[3], 0.0);  // node 4 is not next to node 6: mean 0 gives 0
}

TEST(FormulaValues, BoundaryFlowFromTheWaterBalance) {
  // Flow (0.1, -0.2) m2/d in aquifer 1 (T1 = 10) and (0.05, -0.1) in aquifer 2 (T2 = 5), no
  // leakage; the corner node 1 is fixed in both. Its triangles give off
  // T / 2 (gx (y_first - y_last) + gy (x_last - x_first)) = 5 (0.1 - 0.2) = -0.5 m3/d in aquifer
  // 1 (half that in aquifer 2), so its fixed heads take that much out of the aquifers and FLUXB,
  // the inflow there, is negative; in aquifer 2 the fixed head also feeds the node's well of
  // Q2 = 1 m3/d. A free node takes in nothing.
  TModel model;
  BuildFormulaModel(model);
  test::SetLinearFlow(model, 1, 10.0, 0.1, -0.2);
  test::SetLinearFlow(model, 2, 5.0, 0.05, -0.1);
  for (Tnode* node : model.Nodes) node->Layers[1].C = node->Layers[2].C = 0.0;
  model.Node(1)->SetFixed(2, true);
  TFormulaContext context;
  context.Nodes = TFormulaNodes::Current;
  EXPECT_NEAR(Assign(model, "FLUXB(1)", context)[0], -0.5, 1e-12);
  EXPECT_NEAR(Assign(model, "FLUXB(2.9)", context)[0], -0.25 + 1.0, 1e-12);
  model.CurrentNode = 6;
  EXPECT_NEAR(Assign(model, "FLUXB(1)", context)[5], 0.0, 1e-12);
  // Outside aquifers 1 .. 20 the argument itself.
  EXPECT_EQ(Assign(model, "FLUXB(25)", context)[5], 25.0);
  EXPECT_EQ(Assign(model, "FLUXB(0.5)", context)[5], 0.5);
  EXPECT_EQ(Assign(model, "FLUXB(-3)", context)[5], -3.0);
}

}  // namespace
}  // namespace aquarond
