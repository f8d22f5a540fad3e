/*
 * Tests of the phreatic top aquifer option on the four-node square that PhreaticSquare builds:
 * which models let it be enabled, how a requested value becomes the option, how top, thickness and
 * kD of aquifer 1 follow the head after a step, and what Disable and Finish leave behind. The
 * update tests first assemble the equations, call LoadState and then CopyStartHeads, so the start
 * heads of the step exist before StartRun and UpdateAfterStep. TRegistryRecord captures which
 * files the model reports as modified.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CalcModels.h"
#include "calc/TEquations.h"
#include "calc/TPhreaticTopAquifer.h"
#include "calc/TSolver.h"
#include "model/TModel.h"
#include "model/TParamLaag.h"
#include "model/TRegistryLink.h"

namespace aquarond::test {
namespace {

/// Four nodes: 1 .. 3 phreatic (C1 = 0, TOP 10, MT1 8, kD 80), node 4 under an aquitard.
void PhreaticSquare(TModel& model) {
  BuildRectangle(model, 2, 2, 10.0, 10.0, 1);
  model.CreateThickness();
  for (Tnode* node : model.Nodes) {
    // Head 10 m, kD 80 and no well everywhere; only node 4 gets a resistance of 50, so nodes 1 to
    // 3 are the phreatic ones.
    node->Layers[1] = {10.0, 80.0, node->Number == 4 ? 50.0 : 0.0, 0.0};
    node->SetValue(ParamKind::Top, 0, 10.0);
    node->SetValue(ParamKind::AquiferThickness, 1, 8.0);
  }
}

// Helpers that read the top of layer 0 and the thickness of aquifer 1 of node j.
double Top(const TModel& m, int j) { return m.Node(j)->GetValue(ParamKind::Top, 0); }
double Mt1(const TModel& m, int j) { return m.Node(j)->GetValue(ParamKind::AquiferThickness, 1); }

// Keeps only the MarkFileModified calls, so a test can count the files that were marked.
class TRegistryRecord : public TRegistryLink {
public:
  void MarkFileModified(const TFileRef& file) override { Modified.push_back(file); }
  void RegisterUntitled(const TFileRef&) override {}
  void UnregisterDataSet(TFileKind, int) override {}
  void CloseModelFiles() override {}
  std::vector<TFileRef> Modified;
};

}  // namespace

TEST(PhreaticTopAquifer, EnablingNeedsAPhreaticNodeAndNoEmptyOne) {
  constexpr const char* CanNot = "\tPhreatic top aquifer can not be enabled";
  struct Row {
    const char* name;
    void (*change)(TModel&);
    bool possible;
  };
  // Each row changes the fresh square in one way; enabling must succeed only on the unchanged
  // model, which has phreatic nodes with kD and thickness.
  const Row rows[] = {
      {"a phreatic model", [](TModel&) {}, true},
      {"no thickness data", [](TModel& m) { m.DropThickness(); }, false},
      {"a node without aquitard and thickness",
       [](TModel& m) { m.Node(2)->SetValue(ParamKind::AquiferThickness, 1, 0.0); }, false},
      {"every node under an aquitard", [](TModel& m) { SetAquifer(m, 1, 80.0, 20.0); }, false},
      {"phreatic nodes without kD", [](TModel& m) { SetAquifer(m, 1, 0.0, 0.0); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TModel model;
    PhreaticSquare(model);
    row.change(model);
    EXPECT_EQ(TPhreaticTopAquifer::CanEnable(model), row.possible);

    TLogLines log;
    TPhreaticTopAquifer atStart;
    // StartRun with option 1 logs nothing when the option can be enabled, and only the CanNot line
    // when it cannot.
    atStart.StartRun(model, 1, &log);
    EXPECT_EQ(atStart.Enabled(), row.possible);
    EXPECT_EQ(log.Lines, row.possible ? std::vector<std::string>{} : std::vector<std::string>{CanNot});

    log.Lines.clear();
    TPhreaticTopAquifer byCommand;
    // Request always logs its outcome as the first line, whether or not the option could be
    // enabled.
    byCommand.Request(model, 1.0, &log);
    EXPECT_EQ(log.Lines.at(0), row.possible ? "\tPhreatic top aquifer is enabled" : CanNot);
  }
}

TEST(PhreaticTopAquifer, RequestRoundsItsValue) {
  struct Row {
    double value;
    int option;
    const char* line;
  };
  // The option is the requested value rounded half to even: 2.5 gives 2, 3.5 gives 4, 0.5 gives 0;
  // 0 and negative values disable it.
  const Row rows[] = {
      {1.0, 1, "\tPhreatic top aquifer is enabled"},   {2.5, 2, "\tPhreatic top aquifer is enabled"},  // halves to even
      {3.5, 4, "\tPhreatic top aquifer is enabled"},   {0.5, 0, "\tPhreatic top aquifer is disabled"},  // rounds to 0
      {-2.0, 0, "\tPhreatic top aquifer is disabled"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    TModel model;
    PhreaticSquare(model);
    TLogLines log;
    TPhreaticTopAquifer phreatic;
    phreatic.Request(model, row.value, &log);
    EXPECT_EQ(phreatic.Option(), row.option);
    EXPECT_EQ(log.Lines, std::vector<std::string>{row.line});
  }
  // Once on, a further request changes nothing and logs nothing.
  TModel model;
  PhreaticSquare(model);
  TLogLines log;
  TPhreaticTopAquifer phreatic;
  phreatic.Request(model, 1.0, &log);
  // The option stays 1 and the log keeps its single line from the first request.
  phreatic.Request(model, 3.0, &log);
  EXPECT_EQ(phreatic.Option(), 1);
  EXPECT_EQ(log.Lines.size(), 1u);
}

TEST(PhreaticTopAquifer, ThicknessAndKdFollowTheHead) {
  TModel model;
  PhreaticSquare(model);
  TEquations equations;
  AssembleEquations(model, equations);
  TSolver solver(model, equations);
  solver.LoadState();
  solver.CopyStartHeads();  // start of the step: every head 10 m
  TPhreaticTopAquifer phreatic;
  phreatic.StartRun(model, 1, nullptr);
  ASSERT_TRUE(phreatic.Enabled());

  model.Node(1)->Layers[1].H = 8.0;   // falls 2 m
  model.Node(2)->Layers[1].H = 11.0;  // rises 1 m
  model.Node(3)->Layers[1].H = 1.0;   // falls 9 m, more than its thickness
  model.Node(4)->Layers[1].H = 5.0;   // under an aquitard: never changed
  // Node 1 falls from 10 to 8 m: its top becomes 8, its thickness 8 - 2 = 6, and kD scales to 80 *
  // 6 / 8 = 60. Node 2 rises to 9 m of thickness and kD 90.
  phreatic.UpdateAfterStep(model, solver);
  EXPECT_DOUBLE_EQ(Top(model, 1), 8.0);
  EXPECT_DOUBLE_EQ(Mt1(model, 1), 6.0);
  EXPECT_DOUBLE_EQ(model.Node(1)->Layers[1].T, 60.0);  // kD 80 for 8 m
  EXPECT_DOUBLE_EQ(Mt1(model, 2), 9.0);
  EXPECT_DOUBLE_EQ(model.Node(2)->Layers[1].T, 90.0);
  EXPECT_DOUBLE_EQ(Top(model, 3), 1.0);
  // Node 3 keeps the negative thickness of its head below the bottom at 2 m, while its kD drops to
  // 0.
  EXPECT_DOUBLE_EQ(Mt1(model, 3), -1.0);
  EXPECT_EQ(model.Node(3)->Layers[1].T, 0.0);
  EXPECT_DOUBLE_EQ(Top(model, 4), 10.0);
  EXPECT_DOUBLE_EQ(Mt1(model, 4), 8.0);
  EXPECT_EQ(model.Node(4)->Layers[1].T, 80.0);

  // Disabling lifts the top of the dry node to the bottom of aquifer 1.
  TLogLines log;
  // Only the dry node is changed: its top rises to the bottom at 10 - 8 = 2 m with zero thickness.
  phreatic.Disable(model, &log);
  EXPECT_FALSE(phreatic.Enabled());
  EXPECT_DOUBLE_EQ(Top(model, 3), 2.0);
  EXPECT_EQ(Mt1(model, 3), 0.0);
  EXPECT_DOUBLE_EQ(Top(model, 1), 8.0);
  EXPECT_EQ(log.Lines, std::vector<std::string>{"\tPhreatic top aquifer is disabled"});
}

TEST(PhreaticTopAquifer, FinishKeepsACompletedRunAndUndoesAnIncompleteOne) {
  for (bool completed : {true, false}) {
    SCOPED_TRACE(completed ? "completed" : "not completed");
    TModel model;
    PhreaticSquare(model);
    TRegistryRecord registry;
    model.SetRegistryLink(&registry);
    TEquations equations;
    AssembleEquations(model, equations);
    TSolver solver(model, equations);
    solver.LoadState();
    solver.CopyStartHeads();
    TPhreaticTopAquifer phreatic;
    phreatic.StartRun(model, 1, nullptr);
    model.Node(1)->Layers[1].H = 7.0;
    model.Node(3)->Layers[1].H = 0.0;
    phreatic.UpdateAfterStep(model, solver);
    // Cleared so that only the files marked by Finish are counted.
    registry.Modified.clear();

    phreatic.Finish(model, completed);
    EXPECT_FALSE(phreatic.Enabled());
    if (completed) {
      EXPECT_DOUBLE_EQ(Mt1(model, 1), 5.0);
      EXPECT_DOUBLE_EQ(Top(model, 1), 7.0);
      EXPECT_DOUBLE_EQ(model.Node(1)->Layers[1].T, 50.0);
      // Node 3 at 0 m is dry, so its top returns to the bottom of aquifer 1 at 2 m.
      EXPECT_EQ(Mt1(model, 3), 0.0);  // dry: top back at the bottom, 2 m
      EXPECT_DOUBLE_EQ(Top(model, 3), 2.0);
      ASSERT_EQ(registry.Modified.size(), 1u);
      EXPECT_EQ(registry.Modified[0].Kind, TFileKind::Thickness);
    } else {
      // An incomplete run restores every node's top, thickness and kD to their values before
      // StartRun.
      for (int j = 1; j <= 4; ++j) {
        SCOPED_TRACE(j);
        EXPECT_DOUBLE_EQ(Mt1(model, j), 8.0);
        EXPECT_DOUBLE_EQ(Top(model, j), 10.0);
        EXPECT_DOUBLE_EQ(model.Node(j)->Layers[1].T, 80.0);
      }
      EXPECT_TRUE(registry.Modified.empty());
    }
    // Detached because the registry record is destroyed before the model at the end of each pass.
    model.SetRegistryLink(nullptr);
  }
}

}  // namespace aquarond::test
