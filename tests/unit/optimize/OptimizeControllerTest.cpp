// The fit of parameters to observed heads: sensitivities against the closed form, recovery of
// known parameters, statuses, workers, discarding and accepting.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "../model/RecordingRegistry.h"
#include "CalcModels.h"
#include "ExactSolutions.h"
#include "OptimizeModels.h"
#include "model/TModel.h"
#include "optimize/COptimizeController.h"
#include "optimize/OptimizeParameters.h"

namespace aquarond {
namespace {

using namespace test;
namespace K = ParamKind;

/// Every head, every quantity the fit can change and every top-system value of two models are
/// bit-identical.
void ExpectSameValues(const TModel& a, const TModel& b) {
  ASSERT_EQ(a.NodeCount(), b.NodeCount());
  for (int j = 1; j <= a.NodeCount(); ++j) {
    SCOPED_TRACE(testing::Message() << "node " << j);
    EXPECT_EQ(a.Node(j)->Layers, b.Node(j)->Layers);
    EXPECT_EQ(a.Node(j)->FixedHeads, b.Node(j)->FixedHeads);
    EXPECT_EQ(a.Node(j)->Anisotropy, b.Node(j)->Anisotropy);
    for (int kind = K::Precipitation; kind <= K::Xtra; ++kind)
      for (int index = 0; index <= 3; ++index)
        EXPECT_EQ(a.GetValue(*a.Node(j), index, kind), b.GetValue(*b.Node(j), index, kind));
  }
}

/// Raises Terminate at the first sweep of a sensitivity run.
class TStopAtSensitivity : public TOptimizeProgress {
public:
  explicit TStopAtSensitivity(TRunControl& control) : control_(control) {}
  void RunStarted(const std::vector<std::string>&, const std::vector<std::string>&) override {}
  void HistoryRowChanged(int, const THistoryRow&) override {}
  void ActivityChanged(const std::string& text) override { sensitivity_ = text.rfind("Sensitivity for ", 0) == 0; }
  void SweepDone(int, double) override {
    if (sensitivity_) control_.RequestTerminate();
  }

private:
  TRunControl& control_;
  bool sensitivity_ = false;
};

TEST(OptimizeController, SensitivitiesOfAWellFollowTheClosedForm) {
  // Thiem: s(r) = Q / (2 pi T) ln(R / r) with the head fixed on the ring R. Forward differences
  // in the variables: T1 (logarithmic) p 100 -> 105 multiplies T by e^0.05; Q1 (linear) p 100 ->
  // 105 multiplies Q by 1.05; H1 (a shift of the fixed ring) moves every head by the shift. The
  // network's drawdown is Thiem's within RadialRelativeError of the verification suite (1.1 (dphi^2
  // + ln^2 q) / 12 = 1.2 % here); the solver's error (ERROR 1e-10) divided by the step 5 adds
  // little, 1e-7 covers it.
  constexpr double q = 1000.0, t = 500.0, ratio = 1.2;
  constexpr int sectors = 20, rings = 20;
  const std::vector<double> radii = GeometricRadii(1.0, ratio, rings);
  TModel model;
  BuildRingNetwork(model, radii, sectors, 1);
  SetAquifer(model, 1, t, 0.0);
  for (int s = 0; s < sectors; ++s) model.Node(RingNode(sectors, rings, s))->SetFixed(1, true);
  model.Node(1)->Layers[1].Q = q;
  // Observed: the heads of the model itself, so the first step keeps the vector (S = 0) and the
  // run ends with the sensitivities of the start vector.
  TModel solved;
  solved.CopyForCalculation(model);
  ASSERT_EQ(SolveClosely(solved).Status, TSolveStatus::Converged);
  model.TopSystem.SetXtraCount(model.NodeCount(), 1);
  for (int ring = 1; ring < rings; ++ring) {
    const int node = RingNode(sectors, ring, 3);
    model.TopSystem.SetTop(node, 1, solved.Node(node)->Layers[1].H, K::Xtra);
  }

  DtoOptimization data =
      CloseFit({Row("T1", "All Nodes", 100.0), Row("Q1", "All Nodes", 100.0), Row("H1", "All Nodes", 0.0)});
  COptimizeController controller(model, data);
  controller.Run();
  // The vector never moved (a trial of S = 0 cannot gain), so J belongs to the start vector.
  EXPECT_EQ(data.FinalVector, (std::vector<double>{100.0, 100.0, 0.0}));
  ASSERT_EQ(data.Observations.size(), static_cast<std::size_t>(rings - 1));
  EXPECT_EQ(data.Rows[1].NodeCount, 1);
  EXPECT_EQ(data.Rows[2].NodeCount, sectors);

  const double dphi = 2.0 * std::numbers::pi / sectors;
  const double relative = 1.1 * (dphi * dphi + std::log(ratio) * std::log(ratio)) / 12.0;
  const std::vector<double>& j = controller.Jacobian();
  const std::size_t m = data.Observations.size();
  for (std::size_t k = 0; k < m; ++k) {
    SCOPED_TRACE(testing::Message() << "ring " << k + 1);
    const double r = radii[k];
    const double s = ThiemDrawdown(q, t, radii.back(), r);
    const double byT = (-ThiemDrawdown(q, t * std::exp(0.05), radii.back(), r) + s) / 5.0;
    const double byQ = (-ThiemDrawdown(1.05 * q, t, radii.back(), r) + s) / 5.0;
    EXPECT_NEAR(j[k], byT, relative * std::fabs(byT) + 1e-7);
    EXPECT_NEAR(j[m + k], byQ, relative * std::fabs(byQ) + 1e-7);
    EXPECT_NEAR(j[2 * m + k], 1.0, 1e-7);
  }
}

TEST(OptimizeController, KnownParametersAreFoundFromBothSides) {
  // Heads of the true T1 in two label zones, C1 and DC1; the model starts at 50 % or 200 % of
  // them, so the relative values found are the inverse ratios.
  struct Case {
    const char* name;
    double start;  // the model's values as a fraction of the truth
  };
  for (const Case c : {Case{"from 50 %", 0.5}, Case{"from 200 %", 2.0}}) {
    SCOPED_TRACE(c.name);
    TModel model;
    CalibrationModel(model, true);
    ASSERT_EQ(SolveClosely(model).Status, TSolveStatus::Converged);
    HeadsToRegister1(model);
    int drained = 0;
    for (Tnode* node : model.Nodes) {
      node->Layers[1].T *= c.start;
      node->Layers[1].C *= c.start;
      if (!node->IsFixed(1)) node->Layers[1].H = 0.5;
      const double dc = model.TopSystem.GetTop(node->Number, 1, K::DrainResistance);
      model.TopSystem.SetTop(node->Number, 1, dc * c.start, K::DrainResistance);
      if (dc != 0.0 && model.TopSystem.GetTop(node->Number, 1, K::Xtra) > 0.3) ++drained;
    }
    ASSERT_GT(drained, 5);  // the drains act where the fit can see them
    DtoOptimization data = CloseFit({Row("T1", "west", 100.0), Row("T1", "east", 100.0), Row("C1", "All Nodes", 100.0),
                                     Row("DC1", "All Nodes", 100.0)});
    COptimizeController controller(model, data);
    EXPECT_EQ(controller.Run(), OptimizeStatus::Found);
    for (const TOptimizeRow& row : data.Rows) {
      SCOPED_TRACE(row.Code + " " + row.Label);
      EXPECT_NEAR(row.RelativeValue, 100.0 / c.start, 0.1 / c.start);
    }
    EXPECT_LT(data.FinalSumOfSquares, 1e-10);
    EXPECT_GT(data.InitialSumOfSquares, 1e-2);
  }
}

TEST(OptimizeController, ALinearProblemEndsInAFewIterations) {
  // Heads are linear in the discharge and in a shift of the fixed heads. Truth: Q 150 m3/d, fixed
  // heads 0.2 m; the model has 112.5 and 0. With one parameter the damping (1 % of s^2, halved
  // after each accepted first trial) leaves 1 % of the error after the first step, 0.005 % after
  // the second. Both together: the head shift is some 400 times as sensitive as a percent of Q,
  // so the damping of the first iteration holds Q back until it has been halved enough; the
  // answer is the same, in more iterations.
  struct Case {
    const char* name;
    bool q, h;
    int iterations;  // at most
  };
  for (const Case c : {Case{"Q1", true, false, 4}, Case{"H1", false, true, 4}, Case{"Q1 and H1", true, true, 25}}) {
    SCOPED_TRACE(c.name);
    TModel model;
    CalibrationModel(model, false);
    ASSERT_EQ(SolveClosely(model).Status, TSolveStatus::Converged);
    HeadsToRegister1(model);
    for (Tnode* node : model.Nodes) {
      if (c.q) node->Layers[1].Q *= 0.75;
      if (c.h && node->IsFixed(1)) node->Layers[1].H = 0.0;
    }
    DtoOptimization data = CloseFit({Row("Q1", "All Nodes", 100.0, c.q), Row("H1", "All Nodes", 0.0, c.h)});
    COptimizeController controller(model, data);
    EXPECT_EQ(controller.Run(), OptimizeStatus::Found);
    EXPECT_LE(data.Iteration, c.iterations);
    if (c.q) {
      EXPECT_NEAR(data.Rows[0].RelativeValue, 400.0 / 3.0, 1e-3);
    }
    if (c.h) {
      EXPECT_NEAR(data.Rows[1].RelativeValue, 0.2, 1e-5);
    }
  }
}

TEST(OptimizeController, StatusesAndWhatEachLeaves) {
  struct Case {
    const char* name;
    int status;
    bool results;
    std::size_t historyRows;  // 99: not checked
  };
  const Case cases[] = {
      {"more parameters than observations", OptimizeStatus::TooFewData, false, 0},
      {"nothing to optimize", OptimizeStatus::HeadsOnly, true, 1},
      {"maximum iterations 2", OptimizeStatus::IterationLimit, true, 1},
      {"stopped by the user", OptimizeStatus::Stopped, false, 1},
      {"heads become infinite", OptimizeStatus::Unstable, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    TModel model;
    CalibrationModel(model, false);
    ASSERT_EQ(SolveClosely(model).Status, TSolveStatus::Converged);
    HeadsToRegister1(model);
    for (Tnode* node : model.Nodes) node->Layers[1].T *= 0.5;
    if (name == "more parameters than observations")
      for (Tnode* node : model.Nodes)
        if (node->Number > 1) model.TopSystem.SetTop(node->Number, 1, 0.0, K::Xtra);
    if (name == "heads become infinite")
      model.Node(RectangleNode(CalibrationColumns, 6, 4))->Layers[1].Q = std::numeric_limits<double>::infinity();
    TModel before;
    before.CopyForCalculation(model);

    DtoOptimization data = CloseFit({Row("T1", "All Nodes", 100.0, name != "nothing to optimize"),
                                     Row("C1", "All Nodes", 100.0, name == "more parameters than observations")});
    if (name == "maximum iterations 2") data.MaxIterations = 2;
    COptimizeController controller(model, data);
    TStopAtSensitivity stopper(controller.RunControl());
    if (name == "stopped by the user") controller.SetProgress(&stopper);
    EXPECT_EQ(controller.Run(), c.status);
    EXPECT_EQ(data.Status, c.status);
    EXPECT_EQ(data.HasResults, c.results);
    EXPECT_EQ(data.History.size(), c.historyRows);
    if (c.status == OptimizeStatus::TooFewData || c.status == OptimizeStatus::Unstable) {
      ExpectSameValues(model, before);
    }
    if (c.status == OptimizeStatus::Unstable) {
      EXPECT_EQ(data.ErrorMessage, UnstableRunText);
    }
    if (c.status == OptimizeStatus::HeadsOnly) {
      // The heads of the model as it is.
      SolveClosely(before);
      for (int j = 1; j <= model.NodeCount(); ++j)
        EXPECT_NEAR(model.Node(j)->Layers[1].H, before.Node(j)->Layers[1].H, 1e-7);
      EXPECT_EQ(data.MeanSumOfSquares, data.FinalSumOfSquares / 80.0);
    }
    if (c.status == OptimizeStatus::IterationLimit) {
      EXPECT_EQ(data.Iteration, 1);
      EXPECT_EQ(data.StandardErrors.size(), 1u);
      EXPECT_GT(data.StandardErrors[0], 0.0);
    }
    EXPECT_EQ(OptimizeStatusText(c.status, 2).empty(), false);
  }
}

TEST(OptimizeController, AGridErrorEndsTheRunWithItsMessageAndNoResults) {
  TModel model;
  model.CreateAquifers(1);
  for (double x : {0.0, 1.0, 2.0}) model.AppendNode().X = x;
  for (auto [a, b] : {std::pair{1, 2}, std::pair{2, 3}, std::pair{1, 3}}) {
    model.AddConnection(*model.Node(a), *model.Node(b));
    model.AddConnection(*model.Node(b), *model.Node(a));
  }
  model.OrderAllNeighbours();
  for (Tnode* node : model.Nodes) node->Layers[1].T = 10.0;
  model.Node(1)->SetFixed(1, true);
  model.TopSystem.SetXtraCount(3, 1);
  model.TopSystem.SetTop(2, 1, 1.0, K::Xtra);
  DtoOptimization data = CloseFit({Row("T1", "All Nodes", 100.0, false)});
  COptimizeController controller(model, data);
  EXPECT_EQ(controller.Run(), OptimizeStatus::AssemblyFailed);
  EXPECT_EQ(data.ErrorMessage, "Griderror : element = 1 2 3");
  EXPECT_FALSE(data.HasResults);
  EXPECT_EQ(OptimizeStatusText(data.Status, 5000), "");
}

TEST(OptimizeController, TheModelEndsWithTheHeadsOfTheFinalVector) {
  // Broken off (status 1) after the sensitivities, after one trial and after two: the heads,
  // "Value" and the residuals are those of the final vector's run, not of the last sensitivity
  // run or of a rejected trial. (The maximum also limits the solver's sweeps, so these heads are
  // far from converged: what matters is that they all come from one run.)
  for (int maxIterations : {2, 3, 4}) {
    SCOPED_TRACE(maxIterations);
    TModel model;
    CalibrationModel(model, true);
    ASSERT_EQ(SolveClosely(model).Status, TSolveStatus::Converged);
    HeadsToRegister1(model);
    for (Tnode* node : model.Nodes) node->Layers[1].T *= 0.5;
    DtoOptimization data = CloseFit({Row("T1", "west", 100.0), Row("DC1", "All Nodes", 100.0)});
    data.MaxIterations = maxIterations;
    data.MinIterations = 1;
    COptimizeController controller(model, data);
    ASSERT_EQ(controller.Run(), OptimizeStatus::IterationLimit);
    EXPECT_EQ(data.History.size(), static_cast<std::size_t>(maxIterations - 1));

    const auto accepted = std::find_if(data.History.rbegin(), data.History.rend(), [&](const THistoryRow& row) {
      return row.Evaluated && row.SumOfSquares == data.FinalSumOfSquares;
    });
    ASSERT_NE(accepted, data.History.rend());
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(data.Rows[i].RelativeValue, DisplayValueOf(data.Rows[i].Kind, data.FinalVector[i]));
      EXPECT_EQ(data.Rows[i].RelativeValue, accepted->Values[i]);
    }
    double sum = 0.0;
    for (const TObservation& o : data.Observations) {
      const double head = model.Node(o.Node)->Layers[1].H;
      EXPECT_EQ(head - o.Observed, o.Residual) << "node " << o.Node;
      sum += o.Residual * o.Residual;
    }
    EXPECT_EQ(sum, data.FinalSumOfSquares);
  }
}

TEST(OptimizeController, AfterAFitTheHeadsAreThoseOfAFreshSolveWithTheFinalVector) {
  TModel model;
  CalibrationModel(model, true);
  ASSERT_EQ(SolveClosely(model).Status, TSolveStatus::Converged);
  HeadsToRegister1(model);
  for (Tnode* node : model.Nodes) node->Layers[1].T *= 0.7;
  TModel original;
  original.CopyForCalculation(model);
  DtoOptimization data = CloseFit({Row("T1", "All Nodes", 100.0), Row("H0", "east", 0.0)});
  data.AbsoluteCriterion = 0.01;  // stops early, away from the truth
  COptimizeController controller(model, data);
  ASSERT_EQ(controller.Run(), OptimizeStatus::Found);
  TModel fresh;
  fresh.CopyForCalculation(original);
  AcceptOptimization(fresh, data);
  SolveClosely(fresh);
  for (int j = 1; j <= model.NodeCount(); ++j)
    EXPECT_NEAR(model.Node(j)->Layers[1].H, fresh.Node(j)->Layers[1].H, 1e-7) << "node " << j;
}

TEST(OptimizeController, WorkersGiveBitIdenticalResults) {
  TModel model;
  CalibrationModel(model, true);
  ASSERT_EQ(SolveClosely(model).Status, TSolveStatus::Converged);
  HeadsToRegister1(model);
  for (Tnode* node : model.Nodes) node->Layers[1].T *= 0.6;
  TModel original;
  original.CopyForCalculation(model);
  const std::vector<TOptimizeRow> rows{Row("T1", "west", 100.0), Row("T1", "east", 100.0),
                                       Row("C1", "All Nodes", 100.0), Row("DC1", "All Nodes", 100.0)};

  std::vector<DtoOptimization> results;
  std::vector<std::vector<double>> jacobians;
  for (int workers : {1, 2, 4}) {
    TModel copy;
    copy.CopyForCalculation(original);
    DtoOptimization data = CloseFit(rows);
    data.MaxIterations = 12;  // a few iterations, ending with status 1 or 0
    COptimizeController controller(copy, data);
    controller.SetWorkerCount(workers);
    controller.Run();
    EXPECT_EQ(controller.WorkersUsed(), workers);
    results.push_back(data);
    jacobians.push_back(controller.Jacobian());
  }
  for (std::size_t k = 1; k < results.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "run " << k);
    const DtoOptimization& a = results[0];
    const DtoOptimization& b = results[k];
    EXPECT_EQ(a.Status, b.Status);
    EXPECT_EQ(a.History, b.History);
    EXPECT_EQ(jacobians[0], jacobians[k]);
    EXPECT_EQ(a.FinalVector, b.FinalVector);
    EXPECT_EQ(a.FinalSumOfSquares, b.FinalSumOfSquares);
    EXPECT_EQ(a.StandardErrors, b.StandardErrors);
    EXPECT_EQ(a.Covariance, b.Covariance);
    EXPECT_EQ(a.SingularValues, b.SingularValues);
    EXPECT_EQ(a.Observations, b.Observations);
  }
  EXPECT_GE(results[0].History.size(), 3u);
}

TEST(OptimizeController, DiscardingPutsBackEveryQuantityAndLeavesTheUndoSnapshot) {
  TModel model;
  CalibrationModel(model, true);
  ASSERT_EQ(SolveClosely(model).Status, TSolveStatus::Converged);
  HeadsToRegister1(model);
  for (Tnode* node : model.Nodes) node->Layers[1].T *= 0.5;
  ASSERT_TRUE(model.SaveUndo());
  const double saved = model.Node(20)->Layers[1].H;
  for (Tnode* node : model.Nodes) node->Layers[1].H += 0.25;  // heads after a calculation
  TModel before;
  before.CopyForCalculation(model);

  DtoOptimization data =
      CloseFit({Row("T1", "All Nodes", 100.0), Row("DC1", "All Nodes", 100.0), Row("H0", "west", 0.0)});
  COptimizeController controller(model, data);
  ASSERT_EQ(controller.Run(), OptimizeStatus::Found);
  EXPECT_NE(model.Node(20)->Layers[1].H, before.Node(20)->Layers[1].H);
  EXPECT_TRUE(controller.RestoreHeads());
  ExpectSameValues(model, before);

  // The calculation's undo still puts back the heads it saved.
  ASSERT_TRUE(model.UndoValid());
  model.RestoreUndo();
  EXPECT_EQ(model.Node(20)->Layers[1].H, saved);
}

TEST(OptimizeController, AcceptMarksTheFileOfEveryQuantityChanged) {
  struct Case {
    const char* code;
    double relative;
    std::vector<std::string> marked;
  };
  const Case cases[] = {
      {"T1", 150.0, {"modified Model 0 0"}},
      {"AF1", 80.0, {"modified Anisotropy 0 0", "modified Model 0 0"}},
      {"PPN", 90.0, {"modified Precipitation 0 0", "modified Model 0 0"}},
      {"DC1", 120.0, {"modified Drain 1 20", "modified Model 0 0"}},
      {"RH1", 0.3, {"modified River 1 21", "modified Model 0 0"}},
      {"EM1", 50.0, {"modified Evaporation 0 26", "modified Model 0 0"}},
      {"WC1", 200.0, {"modified Wadi 0 29", "modified Model 0 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TRecordingRegistry registry;
    TModel model;
    TwoAquiferTopSystemModel(model, 1.0, 0.7, true);
    model.SetRegistryLink(&registry);
    TModel before;
    before.CopyForCalculation(model);
    DtoOptimization data;
    data.Rows = {Row(c.code, "All Nodes", 100.0)};
    const auto code = ParseOptimizeCode(c.code, model);
    ASSERT_TRUE(code.has_value());
    data.Rows[0].Kind = code->Kind;
    data.HasResults = true;
    data.RowOfParameter = {0};
    data.FinalVector = {VariableOf(TransformOf(code->Kind), c.relative)};
    registry.Take();
    const std::vector<TParamLaag> changed = AcceptOptimization(model, data);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].Kind, code->Kind);
    EXPECT_EQ(registry.Take(), c.marked);
    // The value changed at some node.
    bool anyChanged = false;
    for (int j = 1; j <= model.NodeCount(); ++j)
      anyChanged |= model.GetValue(*model.Node(j), code->Index, code->Kind) !=
                    before.GetValue(*before.Node(j), code->Index, code->Kind);
    EXPECT_TRUE(anyChanged);
  }
}

}  // namespace
}  // namespace aquarond
